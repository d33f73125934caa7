#pragma once
// The coded data of a TIFF's first page when it is one strip of CCITT Group 3 or Group 4
// fax data that a PDF can carry as it is.

#include "codecs/ccitt_data.h"
#include "codecs/decode_limits.h"
#include "codecs/tiff_decode.h"

#include <cstdint>
#include <functional>
#include <span>

namespace zembrask::codecs {

// True for a first page of one 1-bit sample (white or black is zero), not tiled, in a single
// strip of Group 4 or Group 3 data without uncompressed mode, that libtiff decodes without a
// complaint; out then holds that strip with the bits of each byte in the order a PDF reads
// them, and info the page's tags. False as soon as `stop` (asked while the rows are checked)
// answers true.
bool ReadTiffCcittPage(std::span<const std::uint8_t> data, std::uint64_t maxPixels,
                       TiffPageInfo& info, CcittData& out, const std::function<bool()>& stop = {});

} // namespace zembrask::codecs
