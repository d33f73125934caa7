/*
 * Decides whether an in-memory JPEG can be embedded unchanged, and gathers its size, density and
 * orientation. Cheap byte checks on the start and end markers run first. A marker scan follows,
 * and its frame must pass FrameFits. Then libjpeg's own header read must agree with that scan on
 * width, height and components, and any failure along the way yields nullopt.
 */
#include "imageinput/jpeg_as_is.h"

#include "codecs/exif_tags.h"
#include "codecs/jpeg_decode.h"
#include "codecs/jpeg_header.h"
#include "imageinput/jpeg_resolution.h"

#include <string>

namespace zembrask::image {
namespace {

// Cameras pad files with zero bytes after the image; data cut short ends anywhere else.
bool EndsWithEndOfImage(std::span<const std::uint8_t> data) {
    std::size_t n = data.size();
    // Example: a file ending FF D9 00 00 drops the two zeros and passes, while one cut off
    // mid-scan fails.
    while (n > 0 && data[n - 1] == 0)
        --n;
    return n >= 4 && data[n - 2] == 0xFF && data[n - 1] == 0xD9;
}

bool FrameFits(const codecs::JpegHeaderInfo& h, std::uint64_t maxPixels) {
    // Only SOF0, SOF1 and SOF2 frames pass, so lossless, differential and arithmetic-coded frames
    // are refused.
    const bool dct = h.frameMarker == 0xC0 || h.frameMarker == 0xC1 || h.frameMarker == 0xC2;
    const bool colours = h.components == 1 || h.components == 3 || h.components == 4;
    return dct && colours && h.precision == 8 && h.width > 0 && h.height > 0 &&
           std::uint64_t(h.width) * std::uint64_t(h.height) <= maxPixels;
}

} // namespace

std::optional<TJpegAsIs> InspectJpegAsIs(std::span<const std::uint8_t> data, bool withOrientation,
                                         std::uint64_t maxPixels) {
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8 || !EndsWithEndOfImage(data))
        return std::nullopt;
    const codecs::JpegHeaderInfo header = codecs::ScanJpegHeader(data);
    if (!FrameFits(header, maxPixels))
        return std::nullopt;
    // libjpeg reads the same markers the reader would, tables included.
    codecs::JpegDecoder decoder;
    codecs::JpegInfo info;
    std::string reason;
    if (!decoder.ReadHeader(data, info, reason) || info.width != header.width ||
        info.height != header.height || info.components != header.components)
        return std::nullopt;
    TJpegAsIs r;
    r.width = info.width;
    r.height = info.height;
    const TJpegResolution dpi = JpegResolution(info);
    r.dpiX = dpi.dpiX;
    r.dpiY = dpi.dpiY;
    r.dpiFromFile = dpi.fromFile;
    if (withOrientation && !info.exif.empty()) {
        const int o = codecs::ParseExifTags(info.exif).orientation;
        // Values outside the EXIF range 1..8 fall back to 1, the unturned placement.
        r.orientation = o >= 1 && o <= 8 ? o : 1;
    }
    return r;
}

} // namespace zembrask::image
