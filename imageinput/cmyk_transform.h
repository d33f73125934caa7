#pragma once
// CMYK to RGB for four-component JPEG data: an ICC transform from the Fogra27L press profile
// (resources/Fogra27L.icm) to sRGB, made once per process on first use, with a plain
// arithmetic fallback when the profile cannot be used.

#include <cstddef>
#include <cstdint>

namespace zembrask::image {

// Converts `count` pixels of stored CMYK samples (as the file holds them, which for most
// files means inverted) into blue, green, red bytes.
void CmykRowToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, std::size_t count);

// The fallback alone: R = S0*S3/255, G = S1*S3/255, B = S2*S3/255 on the stored samples.
void CmykRowToBgrFallback(const std::uint8_t* cmyk, std::uint8_t* bgr, std::size_t count);

} // namespace zembrask::image
