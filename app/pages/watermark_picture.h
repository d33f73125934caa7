#pragma once
// The watermark picture chosen on the Watermark page: read once, kept as the JPEG data that
// documents carry.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zembrask::app {

struct TWatermarkPictureResult {
    std::vector<std::uint8_t> jpeg; // empty when the picture could not be read
    std::string error;              // why, in the user's words
};

// Reads `file` (a format this program reads, by content and name) and encodes it as JPEG.
TWatermarkPictureResult ReadWatermarkPicture(const std::filesystem::path& file);

} // namespace zembrask::app
