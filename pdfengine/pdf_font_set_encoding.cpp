/*
 * Replaces a font's Encoding entry with a named base encoding and rebuilds its encoding map; an
 * empty name only removes the entry and leaves the map unchanged.
 */
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_font_encoding.h"
#include "pdfengine/pdf_structure.h"

namespace zembrask::pdf {

void TPDFFont::SetEncoding(std::string_view baseEncoding) {
    if (!FFontDict)
        return;
    FFontDict->DeleteEntryByKeyName("Encoding");
    if (baseEncoding.empty())
        return;
    FFontDict->Add("Encoding", FStructure->NewName(std::string(baseEncoding)));
    BuildEncodingMap(FEncodingCMap, baseEncoding, {});
}

} // namespace zembrask::pdf
