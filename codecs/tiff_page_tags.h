#pragma once
// The tags of the TIFF directory libtiff has selected, for the codecs that read pages.

#include "codecs/tiff_decode.h"

#include <tiffio.h>

namespace zembrask::codecs {

void ReadTiffPageTags(TIFF* tif, TiffPageInfo& info);

} // namespace zembrask::codecs
