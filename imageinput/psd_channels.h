#pragma once
// Pixel data of PSD and PSB files shared by the merged picture and the layers: rows packed
// with PackBits, and samples of 1, 8, 16 or 32 bits.

#include <cstddef>
#include <cstdint>
#include <span>

namespace zembrask::image {

// Unpacks PackBits into out; false when the input ends early or would overrun out.
bool UnpackBits(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

// Bytes of one stored row of width samples.
std::size_t PsdRowBytes(std::size_t width, int depth);

// Sample x of a stored row as 8 bits: 16-bit samples by their high byte rounded, 32-bit
// floating-point samples clamped to 0..1.
std::uint8_t PsdSample8(const std::uint8_t* row, int depth, int x);

} // namespace zembrask::image
