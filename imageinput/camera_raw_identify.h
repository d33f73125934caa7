#pragma once
// Camera RAW recognition by LibRaw's identification step (no unpacking, no decoding).

#include "imageinput/byte_source.h"

namespace zembrask::image {

bool IdentifyCameraRaw(ByteSource& source);

} // namespace zembrask::image
