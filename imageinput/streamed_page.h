#pragma once
// Pages kept at their own resolution without ever holding their pixels: the rows are coded as
// they are decoded, 1-bit pages as Group 4, others deflated with PNG predictors, so a page
// costs its coded size (on disk beyond a limit) and a few rows, whatever its pixel count.

#include "codecs/decode_limits.h"
#include "imageinput/ccitt_image.h"
#include "imageinput/reader_support.h"
#include "platform/spooled_bytes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zembrask::codecs {
class CcittG4Writer;
class PngRowDeflater;
} // namespace zembrask::codecs

namespace zembrask::image {

// Grey or red, green, blue samples of 8 or 16 bits (most significant byte first), as one
// zlib stream of PNG-filtered rows (a PDF's FlateDecode with Predictor 15).
struct TFlateImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colours = 3; // 1 grey, 3 RGB
    int bitsPerComponent = 8;
    platform::TSpooledBytes data;
};

struct TStreamedPage {
    std::optional<TCcittImage> ccitt; // a 1-bit page
    std::optional<TFlateImage> flate; // any other, alpha laid onto white
    TDpiPair dpi;                     // as stored, before any turn
    int orientation = 1;              // 1..8; 1 when the file has none or none was asked for
    std::vector<std::string> warnings;
};

struct TStreamedLimits {
    std::uint64_t maxPixels = codecs::kStreamedMaxPixels;
    std::uint64_t spoolMemory = platform::kSpoolMemoryLimit; // deflated data beyond waits on disk
};

enum class TCodedRows {
    Bilevel, // (width + 7) / 8 bytes, most significant bit first, 1 = white
    Grey,    // width samples
    Rgb,     // width red, green, blue triples
};

// Codes a page's rows in order; asks whether the read is cancelled every few rows. Each call
// gives false with `reason` set when the page cannot be coded.
class TPageCoder {
public:
    explicit TPageCoder(std::uint64_t spoolMemory);
    ~TPageCoder();
    TPageCoder(const TPageCoder&) = delete;
    TPageCoder& operator=(const TPageCoder&) = delete;

    // `bits` 8 or 16 for grey and RGB rows.
    bool Start(std::uint32_t width, std::uint32_t height, TCodedRows rows, int bits);
    bool Row(const std::uint8_t* row);
    bool Finish(TStreamedPage& out);

    std::string reason;

private:
    template <typename Step>
    bool Deflated(Step step);
    bool Fail(std::string why);

    std::uint32_t width_ = 0, height_ = 0, y_ = 0;
    TCodedRows rows_ = TCodedRows::Rgb;
    int bits_ = 8;
    std::size_t rowBytes_ = 0;
    platform::TSpooledBytes spooled_;
    std::unique_ptr<codecs::CcittG4Writer> g4_;
    std::unique_ptr<codecs::PngRowDeflater> deflater_;
};

} // namespace zembrask::image
