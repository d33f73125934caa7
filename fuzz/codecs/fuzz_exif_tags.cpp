// The EXIF tags the readers use, from the TIFF structure of an arbitrary APP1 payload.
#include "codecs/exif_tags.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto tags = zembrask::codecs::ParseExifTags({data, size});
    return tags.orientation > 8 ? 1 : 0;
}
