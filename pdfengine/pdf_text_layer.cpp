/*
 * Maps each word's box from image fractions into page points and picks a font size so the
 * glyphless font's ascent reaches the word's top. Horizontal scaling then stretches the word's
 * codes to the box width.
 */
#include "pdfengine/pdf_text_layer.h"

#include "pdfengine/pdf_glyphless_font.h"
#include "pdfengine/pdf_text.h"

#include <algorithm>

namespace zembrask::pdf {
namespace {

constexpr int kDigits = 3;

std::string Num(double v) {
    return FormatPDFNumber(v, kDigits);
}

// Identity-H codes of the text; characters beyond the 16-bit codes are left out.
std::string HexCodes(std::u16string_view text, int& count) {
    // Each 16-bit unit becomes four uppercase hex digits, matching two-byte Identity-H codes.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex = "<";
    count = 0;
    for (char16_t c : text) {
        // Both halves of a surrogate pair are skipped, so count holds only the codes actually
        // written.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += kHex[(c >> shift) & 0xF];
        ++count;
    }
    return hex + ">";
}

} // namespace

std::string TextLayerOperators(std::span<const TPDFTextWord> words, std::string_view fontName,
                               const TPDFTextBox& box) {
    std::string out;
    const double ascent = kGlyphlessAscent / 1000.0;
    const double advance = kGlyphlessAdvance / 1000.0;
    for (const TPDFTextWord& w : words) {
        int count = 0;
        const std::string codes = HexCodes(w.text, count);
        const double x = box.left + w.left * box.width;
        const double width = (w.right - w.left) * box.width;
        // The fractions run down from the top while PDF y runs up, hence 1 minus the fraction; for
        // example, baseline 0.25 in an 800-point box at bottom 0 gives 600.
        const double baseline = box.bottom + (1 - w.baseline) * box.height;
        const double top = box.bottom + (1 - w.top) * box.height;
        // The font's ascent reaches the top of the word's box.
        const double size =
            std::max(top - baseline, 0.05 * (w.bottom - w.top) * box.height) / ascent;
        // Words with nothing to show or a degenerate box are skipped.
        if (count == 0 || width <= 0 || size <= 0)
            continue;
        // Tz is a percentage that stretches codes of natural width count*advance*size to width;
        // for example, 5 codes of 10 points each in a 100-point box give 200.
        const double scaling = 100 * width / (count * advance * size);
        out += "/" + std::string(fontName) + " " + Num(size) + " Tf " + Num(scaling) +
               " Tz 1 0 0 1 " + Num(x) + " " + Num(baseline) + " Tm " + codes + " Tj\n";
    }
    if (out.empty())
        return out;
    return "q BT 3 Tr\n" + out + "ET Q";
}

} // namespace zembrask::pdf
