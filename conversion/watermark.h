#pragma once
// What the watermark of a conversion is: worked out once from the settings, then drawn on
// every page on top of its images (TPdfWriterPort::DrawWatermark).

#include "conversion/settings.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::conversion {

enum class TWatermarkKind { wkNone, wkText, wkPicture };
enum class TWatermarkLines { wlNone, wlSingle, wlDouble, wlStrikeout };

struct TWatermarkPlan {
    TWatermarkKind kind = TWatermarkKind::wkNone;
    std::u16string text;
    TWatermarkFont font;
    bool subsetFont = false; // text outside the font's single-byte code page
    TWatermarkLines lines = TWatermarkLines::wlNone;
    std::vector<std::uint8_t> pictureJpeg;
    TUnit pageUnit = TUnit::unInches; // of the picture's size
    int transparency = 0;             // 0 opaque .. 100 invisible
    double x = 0, y = 0;              // page unit, from the page's top-left corner
    double angle = 0;                 // 0..360 degrees, counter-clockwise; text only
};

// Negative angles as their turn the other way round: -30 is 330.
double NormalizeAngle(double degrees);
int WatermarkTransparency(double opacity);
struct TOffsets {
    double x = 0, y = 0;
};
// The offsets in the PDF page unit: inches, or millimetres for both metric units.
TOffsets WatermarkOffsets(const TWatermarkSettings& watermark, TUnit pageUnit);
// Whether the text needs a subset of the font (embedded, with Unicode codes) because a
// character is outside the single-byte code page of the font's character set.
bool NeedsSubsetFont(std::u16string_view text, int charset);
TWatermarkLines WatermarkLines(int style);

// The watermark the settings ask for; pictureJpeg is the JPEG made when the picture was
// chosen (MakeWatermarkPicture). wkNone when there is nothing to draw.
TWatermarkPlan PlanWatermark(const TConversionSettings& settings,
                             std::span<const std::uint8_t> pictureJpeg);

} // namespace zembrask::conversion
