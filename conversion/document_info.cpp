#include "conversion/document_info.h"

#include "conversion/utf8.h"

namespace zembrask::conversion {

void ApplyDocumentInfo(TPdfWriterPort& pdf, const TGeneralSettings& g) {
    if (!g.addInfo)
        return;
    pdf.SetInformation(Utf8ToUtf16(g.title), Utf8ToUtf16(g.subject), Utf8ToUtf16(g.author),
                       Utf8ToUtf16(g.keywords));
}

} // namespace zembrask::conversion
