#pragma once
// The content tests of format detection that need more than a fixed signature. Each reads
// from offset 0 of the source and answers false when the bytes it needs are not there.

#include "imageinput/byte_source.h"

#include <cstdint>
#include <optional>

namespace zembrask::image {

enum class TIFFFamily { tfNone, tfHDPhoto, tfTIFF, tfCameraRawTIFF };

// The TIFF-structured tests: HD Photo first, then plain TIFF unless it is a camera raw.
TIFFFamily ClassifyTIFFStructure(ByteSource& source);

bool IsIconDirectory(ByteSource& source, std::uint16_t type); // 1 icon, 2 cursor
bool IsTarga(ByteSource& source);
bool IsPortableAnymap(ByteSource& source);
bool IsMultipagePCX(ByteSource& source);
bool IsWindowsMetafile(ByteSource& source);
bool IsPhotoshop(ByteSource& source);
bool HasJPEGMarkerNearStart(ByteSource& source);
// Where the start-of-image marker is when it lies within the first 150 bytes (a JPEG may
// be wrapped in a short prefix).
std::optional<std::uint64_t> JPEGStartOffset(ByteSource& source);

} // namespace zembrask::image
