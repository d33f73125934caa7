#pragma once
// Camera RAW recognition by LibRaw's identification step (no unpacking, no decoding), in the
// camera RAW codec module: false when the module is not there.

#include "imageinput/byte_source.h"

namespace zembrask::image {

bool IdentifyCameraRaw(ByteSource& source);

} // namespace zembrask::image
