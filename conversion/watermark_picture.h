#pragma once
// The watermark picture as the conversion draws it: the chosen file read with the general
// loader and encoded again as a JPEG of quality 90. The window makes it when a picture is
// chosen or a profile naming one is loaded; the batch command when it starts.

#include "conversion/conversion_ports.h"
#include "conversion/settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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

// Whether a conversion of these settings draws a picture.
bool DrawsWatermarkPicture(const TWatermarkSettings& watermark);

// The picture of one path, made once and kept for every conversion until the path changes:
// what the window and the batch command hand to the conversion.
class TWatermarkPictureStore {
public:
    using Maker = std::function<TWatermarkPicture(const std::filesystem::path&)>;
    // Made with the general loader unless told otherwise.
    explicit TWatermarkPictureStore(Maker make = {});

    // The picture of `path` (UTF-8), made again when it is not the path held or could not
    // be made before. No path gives no picture and no error.
    const TWatermarkPicture& Of(const std::string& path);
    // The picture of `path`, made but not held, for a choice that may be refused.
    TWatermarkPicture Make(const std::string& path) const;
    void Hold(const std::string& path, TWatermarkPicture picture);

    const std::string& HeldPath() const { return path_; }
    const TWatermarkPicture& Held() const { return picture_; }
    // Changes with every picture held, so that a view knows when to show it again.
    unsigned Version() const { return version_; }

private:
    Maker make_;
    std::string path_;
    TWatermarkPicture picture_;
    unsigned version_ = 0;
};

} // namespace zembrask::conversion
