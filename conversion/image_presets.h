#pragma once
// Shortcuts that set the image resolution, the JPEG quality and full resolution at once.
// Profiles keep the values, never which preset set them.

#include "conversion/settings_model.h"

#include <optional>
#include <span>

namespace zembrask::conversion {

struct TImagePreset {
    const char* name;
    bool resolutionForImages; // else images get 96 pixels per inch
    int resolution;           // applied only with resolutionForImages
    int jpegQuality;          // 0: automatic
    bool fullResolution;
};

std::span<const TImagePreset> ImagePresets();

void ApplyImagePreset(const TImagePreset& preset, TSettingsModel& model);

// The preset whose values the settings hold, if any.
std::optional<int> MatchingImagePreset(const TConversionSettings& settings);

} // namespace zembrask::conversion
