#pragma once
// libjpeg compression behind a C-style boundary: libjpeg reports errors by longjmp, so
// everything it may jump over lives here, in plain data, and callers get a result value.

#include <cstddef>
#include <cstdint>

namespace zembrask::image::jpegshim {

struct Settings {
    int width = 0;
    int height = 0;
    int colorSpace = 0; // a J_COLOR_SPACE value for the output (JCS_YCbCr, ...)
    int dctMethod = 0;  // a J_DCT_METHOD value
    bool optimizeCoding = false;
    int smoothing = 0;
    int quality = 75;
    int lumaH = 2; // sampling factors of the first component; the others are 1 x 1
    int lumaV = 2;
    bool progressive = false;
    int densityX = 300; // dots per inch
    int densityY = 300;
};

struct Marker {
    int code = 0; // 0xE0 + n for APPn, 0xFE for COM
    const std::uint8_t* data = nullptr;
    unsigned length = 0;
};

// Callbacks must not throw: they run between libjpeg's frames.
struct Io {
    void* context = nullptr;
    // Row y as width * 3 bytes blue, green, red, valid until the next call; nullptr stops
    // feeding rows.
    const std::uint8_t* (*row)(void* context, int y) noexcept = nullptr;
    // Appends encoded bytes; false fails the write.
    bool (*write)(void* context, const std::uint8_t* data, std::size_t size) noexcept = nullptr;
};

inline constexpr std::size_t kMessageSize = 200;

struct Result {
    bool ok = true;
    int code = 0;                 // libjpeg's message code when !ok
    bool tooFewScanlines = false; // the rows ran out before the image ended
    int warnings = 0;
    // libjpeg's message with its numbers; empty when ok.
    char message[kMessageSize] = {};
};

// Encodes one image into io.write: SOI and JFIF header, the markers in the given order,
// tables, frame, scan, EOI.
Result Compress(const Settings& settings, const Marker* markers, std::size_t markerCount,
                const Io& io) noexcept;

} // namespace zembrask::image::jpegshim
