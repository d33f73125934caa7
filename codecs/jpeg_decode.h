#pragma once
// JPEG decoding through libjpeg (6b API) over a byte span. libjpeg reports errors by
// longjmp; that stays inside a small C-style shim, so no C++ object lives across it and
// every failure comes back as false with a short reason.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zembrask::codecs {

struct JpegInfo {
    int width = 0;
    int height = 0;
    int components = 0; // as stored: 1 gray, 3 YCbCr/RGB, 4 CMYK/YCCK
    bool progressive = false;
    // What a buffer of every DCT coefficient of the image takes, as libjpeg keeps one while
    // decoding a progressive file.
    std::uint64_t coefficientBytes = 0;
    bool hasJfif = false;
    int densityUnit = 0; // JFIF: 0 aspect ratio only, 1 per inch, 2 per centimetre
    int xDensity = 1;
    int yDensity = 1;
    bool hasAdobe = false;
    int adobeTransform = 0;
    std::vector<std::uint8_t> exif; // the TIFF structure of an APP1 "Exif" segment, if any
};

enum class JpegOutput {
    Rgb,  // three samples red, green, blue (gray replicated)
    Bgr,  // three samples blue, green, red (gray replicated)
    Cmyk, // four samples as stored (YCCK converted to CMYK); only for 4-component files
};

struct JpegLimits {
    std::uint64_t maxPixels = 500'000'000;
    long maxMemory = 2'000'000'000; // libjpeg's own working memory
    int maxScans = 1000;            // progressive files with more scans are refused
};

struct JpegShim;

// The smallest decoding scale, in eighths (1 to 7; else 8 for full size), whose output is at
// least minWidth x minHeight for an image of width x height.
int JpegScaleEighths(int width, int height, int minWidth, int minHeight);

class JpegDecoder {
public:
    explicit JpegDecoder(JpegLimits limits = {});
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Reads the markers up to the first scan. The data must outlive the decoder.
    bool ReadHeader(std::span<const std::uint8_t> data, JpegInfo& info, std::string& reason);
    // Starts decoding with the accurate integer DCT, at eighths/8 of the full size (1 to 8;
    // sides round up). The size limit applies to the full size.
    bool Start(JpegOutput output, std::string& reason, int eighths = 8);
    // The decoded size, once started.
    int outputWidth() const;
    int outputHeight() const;
    // Decodes the next rows into rows[0..count); returns how many, or -1 on error. Each row
    // holds width * (3 or 4) bytes.
    int ReadRows(std::uint8_t* const* rows, int count, std::string& reason);
    // Finishes decoding (reads to the end of the image). False on a late error.
    bool Finish(std::string& reason);

    // What libjpeg warned about: "truncated JPEG data" when the data ended early, else its
    // own text of the last warning.
    int warningCount() const;
    int lastWarningCode() const; // libjpeg's message code of the last warning
    std::string lastWarning() const;

private:
    std::unique_ptr<JpegShim> shim_;
    JpegLimits limits_;
};

} // namespace zembrask::codecs
