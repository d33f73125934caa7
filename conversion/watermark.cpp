/*
 * Turns the watermark settings into a plan for drawing. Text mode gives the UTF-16 text, font,
 * line style, angle and whether a font subset is needed. Picture mode copies the prepared JPEG.
 * Both then get the page unit, a 0..100 transparency and offsets. Disabled settings, empty text or
 * no JPEG leave wkNone.
 */
#include "conversion/watermark.h"

#include "conversion/units.h"
#include "pdflib/pdf_library_font_names.h"
#include "platform/code_page.h"
#include "platform/unicode_text.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace zembrask::conversion {

using platform::Utf8ToUtf16;

namespace {

// The code page a whole (single-byte) font of this character set is written in.
int WholeFontCodePage(int charset) {
    std::u16string name = pdflib::CharsetToName(charset);
    std::u16string tag = name.empty() ? u"{1252}" : pdflib::CodePageTag(name);
    int codePage = 0;
    // The digits of the tag are read in order, so a tag {1250} gives 1250. An unknown charset, or
    // a tag with no digits, ends at 1252.
    for (char16_t c : tag)
        if (c >= u'0' && c <= u'9')
            codePage = codePage * 10 + (c - u'0');
    return codePage > 0 ? codePage : 1252;
}

} // namespace

double NormalizeAngle(double degrees) {
    // Only one turn is added, so values of 0 and above, including those over 360, pass unchanged.
    return degrees >= 0 ? degrees : degrees + 360;
}

int WatermarkTransparency(double opacity) {
    // Opacity 75.6 gives trunc(24.4) = 24. Opacity over 100 clamps to 0, and below 0 clamps to
    // 100.
    return std::clamp(static_cast<int>(std::trunc(100 - opacity)), 0, 100);
}

TOffsets WatermarkOffsets(const TWatermarkSettings& w, TUnit pageUnit) {
    if (pageUnit == TUnit::unInches)
        return {w.offsetLeftOfInch, w.offsetTopOfInch};
    // The settings hold offsets in inches, so centimetres and millimetres alike get millimetres: 2
    // inches become 50.78.
    return {w.offsetLeftOfInch * kMillimetresPerInch, w.offsetTopOfInch * kMillimetresPerInch};
}

bool NeedsSubsetFont(std::u16string_view text, int charset) {
    const int codePage = WholeFontCodePage(charset);
    std::bitset<0x10000> inCodePage;
    bool looked = false;
    for (char16_t c : text) {
        if (c < 0x80)
            continue;
        // A surrogate half means a character beyond U+FFFF, which no single-byte code page holds.
        if (c >= 0xD800 && c <= 0xDFFF)
            return true;
        // The upper half of the code page is mapped only at the first non-ASCII character, so
        // ASCII text never maps it. Bytes with no Unicode mapping stay unset and so count as
        // outside.
        if (!looked) {
            for (int byte = 0x80; byte < 0x100; ++byte)
                if (auto u = platform::CodePageByteToUnicode(codePage, std::uint8_t(byte)))
                    inCodePage.set(*u);
            looked = true;
        }
        if (!inCodePage.test(c))
            return true;
    }
    return false;
}

TWatermarkLines WatermarkLines(int style) {
    const bool under = style & fsUnderline, struck = style & fsStrikeOut;
    if (under && struck)
        return TWatermarkLines::wlDouble;
    if (under)
        return TWatermarkLines::wlSingle;
    if (struck)
        return TWatermarkLines::wlStrikeout;
    return TWatermarkLines::wlNone;
}

TWatermarkPlan PlanWatermark(const TConversionSettings& settings,
                             std::span<const std::uint8_t> pictureJpeg) {
    const TWatermarkSettings& w = settings.watermark;
    TWatermarkPlan plan;
    if (!w.enabled)
        return plan;
    if (w.mode == TWatermarkMode::wmText && !w.text.empty()) {
        plan.kind = TWatermarkKind::wkText;
        plan.text = Utf8ToUtf16(w.text);
        plan.font = w.font;
        // PDF/A embeds every font: only a subset is embedded.
        plan.subsetFont = settings.general.pdfa || NeedsSubsetFont(plan.text, w.font.charset);
        plan.lines = WatermarkLines(w.font.style);
        plan.angle = NormalizeAngle(w.rotation);
    } else if (w.mode == TWatermarkMode::wmImage && !pictureJpeg.empty()) {
        plan.kind = TWatermarkKind::wkPicture;
        plan.pictureJpeg.assign(pictureJpeg.begin(), pictureJpeg.end());
    } else {
        return plan;
    }
    plan.pageUnit = settings.page.unit;
    plan.transparency = WatermarkTransparency(w.opacity);
    const TOffsets at = WatermarkOffsets(w, settings.page.unit);
    plan.x = at.x;
    plan.y = at.y;
    return plan;
}

} // namespace zembrask::conversion
