#pragma once
// The watermark picture as the conversion draws it: the chosen file read with the general
// loader and encoded again as a JPEG of quality 90. The window makes it when a picture is
// chosen or a profile naming one is loaded; the batch command when it starts.

#include "conversion/conversion_ports.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zembrask::conversion {

inline constexpr int kWatermarkJpegQuality = 90;

struct TWatermarkPicture {
    std::vector<std::uint8_t> jpeg; // empty when the picture could not be made
    std::string error;              // why, naming the file; empty on success
    bool Ok() const { return !jpeg.empty(); }
};

// A file whose content is of no format we read is refused as such, before any reader tries it.
TWatermarkPicture MakeWatermarkPicture(const std::filesystem::path& file);
// The same through the given reader and encoder.
TWatermarkPicture MakeWatermarkPicture(const std::filesystem::path& file, TImageReaderPort& reader,
                                       TJpegEncoderPort& encoder);

} // namespace zembrask::conversion
