/*
 * Holds four fixed presets; ApplyImagePreset writes one through the settings model, and
 * MatchingImagePreset finds the first preset whose values the settings already hold.
 */
#include "conversion/image_presets.h"

namespace zembrask::conversion {

namespace {

constexpr TImagePreset kPresets[] = {
    {"Screen (96 ppi)", false, 0, 0, false},
    {"Print (300 ppi, quality 90)", true, 300, 90, false},
    {"Archive (full resolution)", false, 0, 0, true},
    {"Small (150 ppi, quality 75)", true, 150, 75, false},
};

bool Holds(const TImagePreset& p, const TConversionSettings& s) {
    if (s.page.resolutionForImages != p.resolutionForImages ||
        s.layout.jpegQuality != p.jpegQuality || s.layout.fullResolution != p.fullResolution)
        return false;
    // Resolution counts only when the preset sets it: Archive matches at any resolution while the
    // other three values agree.
    return !p.resolutionForImages || s.page.resolution == p.resolution;
}

} // namespace

std::span<const TImagePreset> ImagePresets() {
    return kPresets;
}

void ApplyImagePreset(const TImagePreset& preset, TSettingsModel& model) {
    model.SetFullResolution(preset.fullResolution);
    model.SetJpegQuality(preset.jpegQuality);
    // The resolution is set after the switch that makes it apply to images.
    model.SetResolutionForImages(preset.resolutionForImages);
    // Without it the resolution keeps the value it has for the page.
    if (preset.resolutionForImages)
        model.SetResolution(preset.resolution);
}

// The first match wins, and indices follow kPresets.
std::optional<int> MatchingImagePreset(const TConversionSettings& settings) {
    for (std::size_t i = 0; i < std::size(kPresets); ++i)
        if (Holds(kPresets[i], settings))
            return int(i);
    return std::nullopt;
}

} // namespace zembrask::conversion
