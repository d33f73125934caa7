/*
 * Renders an indirect object as its numbered obj...endobj block and makes sure endobj starts on
 * its own line.
 */
#include "pdfengine/pdf_ind_obj.h"

namespace zembrask::pdf {

std::string TPDFIndObj::Output() const {
    if (!FObj)
        return {};
    std::string body = FObj->Output();
    std::string out = std::to_string(FObjNum) + " " + std::to_string(FGenNum) + " obj\n";
    out.reserve(out.size() + body.size() + 10);
    out += body;
    if (body.empty() || body.back() != '\n')
        out.push_back('\n');
    out += "endobj\n";
    return out;
}

} // namespace zembrask::pdf
