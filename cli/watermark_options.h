#pragma once
// The watermark options of zembrask-convert, applied after the profile and the other options.

#include "conversion/settings.h"
#include "conversion/settings_model.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zembrask::cli {

struct TWatermarkOptions {
    std::optional<std::string> text;
    std::optional<std::string> font;
    std::optional<int> size;  // points
    std::optional<int> style; // conversion::TFontStyleBits
    std::optional<int> color; // 0x00BBGGRR
    std::optional<std::string> image;
    std::optional<double> opacity;
    std::optional<double> rotation;
    std::optional<double> offsetX, offsetY; // in the offset unit
    std::optional<conversion::TUnit> offsetUnit;
};

// When args[i] is a watermark option: consumes it (and its value, advancing i) and returns
// true; error is set when its value is wrong. Otherwise returns false.
bool ParseWatermarkOption(const std::vector<std::string>& args, std::size_t& i,
                          TWatermarkOptions& options, std::string& error);

// A usage error for options that cannot go together, or empty.
std::string CheckWatermarkOptions(const TWatermarkOptions& options);

// Text, font, size, style, colour or picture turn watermarks on (a picture in picture mode,
// the others in text mode); the offsets are taken in the offset unit given.
void ApplyWatermarkOptions(const TWatermarkOptions& options, conversion::TSettingsModel& model);

// The lines of the usage text for these options.
extern const char* const kWatermarkUsage;

} // namespace zembrask::cli
