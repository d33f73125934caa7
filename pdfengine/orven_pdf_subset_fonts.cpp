// The API's subsetted and Asian fonts on the selected document.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_text.h"

namespace zembrask::pdf {

std::int32_t TOrvenPDF::AddTrueTypeSubsettedFont(std::u16string_view fontName,
                                                 std::u16string_view subsetChars, int options) {
    if (options < 0 || options > 5)
        return 0;
    // As for whole TrueType fonts, the font service takes the name as UTF-8.
    const std::string name = Utf16ToUtf8(fontName);
    return AddFont(
        [&](TPDFFont& f) { return f.NewSubsettedTrueTypeFont(name, subsetChars, options); }, true);
}

std::int32_t TOrvenPDF::AddCJKFont(int cjkFontID) {
    if (cjkFontID < 1 || cjkFontID > 8)
        return 0;
    return AddFont([&](TPDFFont& f) { return f.NewCJKFont(cjkFontID); }, true);
}

} // namespace zembrask::pdf
