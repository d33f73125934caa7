#pragma once
// The resolution a TIFF page states, as its reader reports it.

#include "codecs/tiff_decode.h"
#include "imageinput/reader_support.h"

namespace zembrask::image {

// Both axes in dots per inch, or the default on both when either is missing or unusable.
TDpiPair TiffResolution(const codecs::TiffPageInfo& info);

} // namespace zembrask::image
