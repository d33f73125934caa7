#pragma once
// Page images encoded as baseline JPEG by the image input's writer.

#include "conversion/conversion_ports.h"

namespace zembrask::conversion {

class TJpegEncoder : public TJpegEncoderPort {
public:
    std::vector<std::uint8_t> Encode(image::TImageBitmap& bitmap, int quality) override;
};

} // namespace zembrask::conversion
