// The API's text operations: the painter's text state and drawing on the selected page.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_page_drawing.h"
#include "pdfengine/pdf_painter.h"

#include <cmath>

namespace zembrask::pdf {

int TOrvenPDF::SetTextSize(double size) {
    // A font is ensured first because the painter sets the size together with the current font.
    EnsureFont();
    DocumentPainter(*FSelDoc).SelectFont(FSelFont, size);
    return 1;
}

double TOrvenPDF::GetTextSize() {
    return DocumentPainter(*FSelDoc).FTextSize;
}

int TOrvenPDF::SetTextColor(double red, double green, double blue) {
    DocumentPainter(*FSelDoc).SetTextColor(red, green, blue);
    return 1;
}

int TOrvenPDF::SetTextUnderline(int underline) {
    auto style = TPDFUnderlineStyle::usNone;
    // The numbers 1 to 4 are cast directly to the enum; anything else means no underline.
    if (underline >= 1 && underline <= 4)
        style = static_cast<TPDFUnderlineStyle>(underline);
    DocumentPainter(*FSelDoc).FTextUnderline = style;
    return 1;
}

int TOrvenPDF::DrawText(double xPos, double yPos, std::u16string_view text) {
    // Empty text counts as success without touching the font. DrawRotatedText instead rejects
    // empty text.
    if (text.empty())
        return 1;
    EnsureFont();
    if (!FSelFont)
        return 0;
    const std::u16string shown = FSelFont->FixWideText(text);
    // Both coordinates go through the unit scale and the origin flip.
    DocumentPainter(*FSelDoc).DrawWideText(shown, ToPDFX(xPos), ToPDFY(yPos));
    return 1;
}

int TOrvenPDF::DrawRotatedText(double xPos, double yPos, double angle, std::u16string_view text) {
    // An angle outside 0 to 360 is rejected. The negated form also rejects NaN, since every
    // comparison with NaN is false.
    if (text.empty() || !(angle >= 0 && angle <= 360))
        return 0;
    EnsureFont();
    if (!FSelFont)
        return 0;
    const std::u16string shown = FSelFont->FixWideText(text);
    DocumentPainter(*FSelDoc).DrawRotatedWideText(shown, angle, ToPDFX(xPos), ToPDFY(yPos));
    return 1;
}

int TOrvenPDF::SetTextAlign(int align) {
    // Alignments outside 0 to 5 fall back to 0.
    DocumentPainter(*FSelDoc).FTextAlign = align >= 0 && align <= 5 ? align : 0;
    return 1;
}

int TOrvenPDF::SetTextMode(int mode) {
    DocumentPainter(*FSelDoc).SetTextMode(mode);
    return 1;
}

int TOrvenPDF::SetTextScaling(double percent) {
    DocumentPainter(*FSelDoc).SetTextScaling(percent);
    return 1;
}

int TOrvenPDF::SetTextRise(double rise) {
    // The rise is converted from caller units to points.
    DocumentPainter(*FSelDoc).SetTextRise(ToPDFLength(rise));
    return 1;
}

int TOrvenPDF::SetTextWordSpacing(double spacing) {
    TPDFPainter& p = DocumentPainter(*FSelDoc);
    // SetTextSpacing sets both spacings, so the current character spacing is passed back
    // unchanged.
    p.SetTextSpacing(ToPDFLength(spacing), p.FTextCharSpacing);
    return 1;
}

int TOrvenPDF::SetTextCharSpacing(double spacing) {
    TPDFPainter& p = DocumentPainter(*FSelDoc);
    p.SetTextSpacing(p.FTextWordSpacing, ToPDFLength(spacing));
    return 1;
}

int TOrvenPDF::SetTextHighlight(int highlight) {
    auto style = TPDFHighlightStyle::hsNone;
    // Only 1 and 2 map to highlight styles; any other value clears it.
    if (highlight == 1 || highlight == 2)
        style = static_cast<TPDFHighlightStyle>(highlight);
    DocumentPainter(*FSelDoc).FTextHighlight = style;
    return 1;
}

int TOrvenPDF::SetKerning(std::u16string_view charPair, int adjustment) {
    // Requires a selected font, but does not call EnsureFont.
    if (!FSelFont || charPair.size() != 2)
        return 0;
    // The first UTF-16 unit goes in the high 16 bits: "AV" gives 0x00410056.
    const auto match = static_cast<std::int32_t>((static_cast<std::uint32_t>(charPair[0]) << 16) |
                                                 static_cast<std::uint32_t>(charPair[1]));
    auto& pairs = FSelFont->KernPairs;
    // Pairs stay sorted by Match, so lower_bound finds an existing pair to overwrite or the place
    // to insert. A duplicate therefore replaces the old adjustment.
    auto it = std::lower_bound(pairs.begin(), pairs.end(), match,
                               [](const TPDFKernPair& p, std::int32_t m) { return p.Match < m; });
    if (it != pairs.end() && it->Match == match)
        it->Adjust = adjustment;
    else
        pairs.insert(it, {match, adjustment});
    return 1;
}

int TOrvenPDF::SetUseKerning(int use) {
    DocumentPainter(*FSelDoc).FUseKerning = use != 0;
    return 1;
}

int TOrvenPDF::ClearTextFormatting() {
    DocumentPainter(*FSelDoc).ClearTextFormatting();
    return 1;
}

double TOrvenPDF::GetTextWidth(std::u16string_view text) {
    EnsureFont();
    if (!FSelFont)
        return 0;
    // The width is measured in points and multiplied by FScale to give caller units. It returns 0
    // when no font can be ensured.
    return DocumentPainter(*FSelDoc).WideTextWidth(FSelFont->FixWideText(text)) * FSelDoc->FScale;
}

} // namespace zembrask::pdf
