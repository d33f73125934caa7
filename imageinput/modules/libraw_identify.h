#pragma once
// Camera RAW recognition by LibRaw's identification step (no unpacking, no decoding).

#include "imageinput/byte_source.h"

namespace zembrask::image {

bool IdentifyWithLibRaw(ByteSource& source);

} // namespace zembrask::image
