#pragma once
// TIFF pages whose samples are wider than libtiff's RGBA interface takes (16-bit floating
// point or signed, 32- and 64-bit integer or floating point): gray or RGB, with or without
// alpha, in strips or tiles, planes together or apart. They come out as 8 bits per sample,
// scaled from their range: the whole range of an integer type; for floating point 0 to 1,
// or the lowest to highest value the page holds when it goes outside that.

#include <cstdint>
#include <functional>
#include <string>
#include <tiffio.h>
#include <vector>

namespace zembrask::codecs {

struct TiffPageInfo;

// True when the page has such samples in a layout DecodeWideSamples reads.
bool HasWideSamples(TIFF* tif, const TiffPageInfo& info);

// Red, green, blue (and alpha when withAlpha) per pixel, handed to `use` row by row, top to
// bottom as stored; `use` returning false stops the decode. Floating-point pages are read
// twice: first for their range.
bool DecodeWideSamples(TIFF* tif, const TiffPageInfo& info, bool withAlpha,
                       const std::function<bool(const std::uint8_t* row)>& use);

} // namespace zembrask::codecs
