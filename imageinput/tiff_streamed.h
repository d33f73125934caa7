#pragma once
// TIFF pages kept at their own resolution without ever holding their pixels
// (imageinput/streamed_page.h).

#include "imageinput/streamed_page.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace zembrask::image {

// The pixel count of page `page` (from 0) as its tags state it; 0 when it cannot be read.
std::uint64_t TiffPagePixels(std::span<const std::uint8_t> data, int page);

// Page `page` of a TIFF (from 0) within the limits. False with the reason when it cannot be
// read or the decode is cancelled (decode_cancel.h); `withOrientation` reads its orientation.
// `readOnward`, when set, is called after every few tens of megabytes of decoded rows (a
// mapped file gives back its pages read so far).
bool ReadTiffStreamed(std::span<const std::uint8_t> data, int page, bool withOrientation,
                      TStreamedPage& out, std::string& reason,
                      const std::function<void()>& readOnward = {}, TStreamedLimits limits = {});

} // namespace zembrask::image
