#pragma once
// PNG images kept at their own resolution without ever holding their pixels
// (imageinput/streamed_page.h): the rows of a non-interlaced file are coded as libpng hands
// them out, 1-bit grey as Group 4, others deflated as 8-bit samples, alpha laid onto white.

#include "imageinput/streamed_page.h"

#include <cstdint>
#include <span>
#include <string>

namespace zembrask::image {

// The pixel count of a PNG whose rows come one by one (not interlaced); 0 for any other or
// when the header cannot be read.
std::uint64_t PngStreamedPixels(std::span<const std::uint8_t> data);

// False with the reason when the file cannot be read, is interlaced, is beyond the limits or
// the decode is cancelled (decode_cancel.h).
bool ReadPngStreamed(std::span<const std::uint8_t> data, TStreamedPage& out, std::string& reason,
                     TStreamedLimits limits = {});

} // namespace zembrask::image
