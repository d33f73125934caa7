#pragma once
// Cuts a font down to the glyphs of some characters (HarfBuzz hb-subset), standing in for the
// Windows font-packaging service.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zembrask::platform {

enum class SubsetCmap {
    cmWindowsUnicode, // platform 3, encoding 1
    cmUnicode,        // platform 0
};

// A complete font holding the glyphs of chars (and the parts of composite glyphs), whose
// character maps, (3,1) among them, map each kept character to its glyph. Nothing when the
// data is no font the subsetter can read or the subset fails.
std::optional<std::vector<std::uint8_t>> SubsetFont(std::span<const std::uint8_t> fontData,
                                                    std::span<const char32_t> chars,
                                                    SubsetCmap cmap = SubsetCmap::cmWindowsUnicode);

} // namespace zembrask::platform
