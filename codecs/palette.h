#pragma once

#include <cstdint>

namespace zembrask::codecs {

// One colour of a colour table, in red, green, blue order.
struct PaletteEntry {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const PaletteEntry&) const = default;
};

} // namespace zembrask::codecs
