#pragma once
// 1-bit rows coded as CCITT Group 4 by libtiff's fax codec.

#include "codecs/ccitt_data.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zembrask::codecs {

// `height` rows `rowStride` bytes apart, `width` pixels each, most significant bit first,
// 1 = white. False when the sizes do not hold together or libtiff fails.
bool EncodeCcittG4(std::span<const std::uint8_t> rows, std::size_t rowStride, std::uint32_t width,
                   std::uint32_t height, CcittData& out);

} // namespace zembrask::codecs
