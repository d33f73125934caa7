#pragma once
// Images read for a conversion by the image input's readers.

#include "conversion/conversion_ports.h"

namespace zembrask::conversion {

class TImageReader : public TImageReaderPort {
public:
    TImageFileInfo Inspect(const std::filesystem::path& file) override;
    TDecodedImage Load(const std::filesystem::path& file, int index, bool autoRotate,
                       const TNeededSize& needed) override;
};

} // namespace zembrask::conversion
