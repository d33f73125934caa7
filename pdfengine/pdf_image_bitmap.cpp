// BMP and GIF: decoded to raw samples.
#include "codecs/bmp_decode.h"
#include "codecs/gif_decode.h"
#include "pdfengine/pdf_filters.h"
#include "pdfengine/pdf_image_source.h"

#include <cmath>

namespace zembrask::pdf {
namespace {

// Pixels per metre divided by 1000 gives pixels per millimetre, and times 25.4 gives pixels per
// inch. For example, 3780 becomes 96.
int PerMetreToDpi(std::int32_t perMetre) {
    return int(std::lround(double(perMetre) / 1000.0 * 25.4));
}

// An empty palette counts as grey.
bool IsGreyPalette(const std::vector<codecs::PaletteEntry>& palette) {
    for (const auto& e : palette)
        if (e.r != e.g || e.g != e.b)
            return false;
    return true;
}

// 1-bit rows, each padded to a whole byte; a set bit is palette index 1.
std::string PackBits(const codecs::BmpImage& bmp) {
    const std::size_t w = std::size_t(bmp.info.width), h = std::size_t(bmp.info.height);
    // A width of 10 needs 2 bytes per row, and the last 6 bits stay 0.
    const std::size_t rowBytes = (w + 7) / 8;
    std::string out(rowBytes * h, '\0');
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            if (bmp.samples[y * w + x] & 1)
                out[y * rowBytes + x / 8] |= char(0x80 >> (x % 8));
    return out;
}

std::string ToRgb(const codecs::BmpImage& bmp) {
    const std::size_t pixels = std::size_t(bmp.info.width) * std::size_t(bmp.info.height);
    std::string out(pixels * 3, '\0');
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint8_t r, g, b;
        if (bmp.layout == codecs::BmpLayout::Indexed) {
            const auto& e = bmp.palette[bmp.samples[i]];
            r = e.r, g = e.g, b = e.b;
        } else {
            // Samples without a palette are interleaved at 3 or 4 bytes per pixel. The fourth byte
            // is skipped.
            const std::size_t step = bmp.layout == codecs::BmpLayout::Rgb ? 3 : 4;
            r = bmp.samples[i * step], g = bmp.samples[i * step + 1], b = bmp.samples[i * step + 2];
        }
        out[i * 3] = char(r), out[i * 3 + 1] = char(g), out[i * 3 + 2] = char(b);
    }
    return out;
}

void SetSamples(const codecs::BmpImage& bmp, TPDFImageSource& s) {
    const bool indexed = bmp.layout == codecs::BmpLayout::Indexed;
    if (indexed && bmp.info.bitsPerPixel == 1 && bmp.palette.size() >= 2) {
        s.colorSpace = "DeviceGray";
        s.bitsPerComponent = 1;
        const auto& first = bmp.palette[0];
        // Only the first entry is checked. A black first entry keeps [0 1]. Any other first entry
        // gives [1 0], which shows index 0 as white and index 1 as black.
        const bool firstBlack = first.r == 0 && first.g == 0 && first.b == 0;
        s.decode = firstBlack ? std::vector<int>{0, 1} : std::vector<int>{1, 0};
        s.data = PackBits(bmp);
    } else if (indexed && bmp.info.bitsPerPixel == 8 && IsGreyPalette(bmp.palette)) {
        s.colorSpace = "DeviceGray";
        s.data.resize(bmp.samples.size());
        for (std::size_t i = 0; i < bmp.samples.size(); ++i)
            s.data[i] = char(bmp.palette[bmp.samples[i]].r);
    } else {
        s.colorSpace = "DeviceRGB";
        s.data = ToRgb(bmp);
    }
}

} // namespace

std::optional<TPDFImageSource> BmpImageSource(std::span<const std::uint8_t> data, bool compress,
                                              std::uint64_t maxPixels) {
    codecs::BmpImage bmp;
    std::string reason;
    if (!codecs::DecodeBmp(data, bmp, reason, maxPixels))
        return std::nullopt;
    TPDFImageSource s;
    s.type = TPDFImageType::itBMP;
    s.width = bmp.info.width;
    s.height = bmp.info.height;
    s.withName = true;
    s.hdpi = PerMetreToDpi(bmp.info.xPelsPerMeter);
    s.vdpi = PerMetreToDpi(bmp.info.yPelsPerMeter);
    // The units are 2 when either resolution is known, and 0 otherwise.
    s.dpiUnits = (s.hdpi || s.vdpi) ? 2 : 0;
    SetSamples(bmp, s);
    // BMP samples are compressed only when asked. GIF samples are always compressed.
    if (compress) {
        s.data = FlateCompress(s.data);
        s.filter = "FlateDecode";
    }
    return s;
}

std::optional<TPDFImageSource> GifImageSource(std::span<const std::uint8_t> data,
                                              std::uint64_t maxPixels) {
    codecs::GifImage gif;
    std::string reason;
    if (!codecs::DecodeGifFrame(data, 0, gif, reason, maxPixels))
        return std::nullopt;
    const int w = gif.screen.width, h = gif.screen.height;
    // Empty screens, and screens over maxPixels, are rejected before the w × h × 3 buffer is
    // allocated.
    if (w <= 0 || h <= 0 || std::uint64_t(w) * std::uint64_t(h) > maxPixels)
        return std::nullopt;
    // The first frame on a white screen; its transparent pixels stay white.
    std::string rgb(std::size_t(w) * std::size_t(h) * 3, char(0xFF));
    const auto& palette = codecs::ActivePalette(gif.screen, gif.frame);
    const auto& f = gif.frame;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            // The frame is drawn at its offset on the screen. Pixels outside the screen,
            // transparent pixels and indices past the palette keep the white fill.
            const int sx = f.left + x, sy = f.top + y;
            const int index = gif.indices[std::size_t(y) * std::size_t(f.width) + std::size_t(x)];
            if (sx >= w || sy >= h || index == f.transparentIndex ||
                std::size_t(index) >= palette.size())
                continue;
            const std::size_t at = (std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 3;
            rgb[at] = char(palette[index].r);
            rgb[at + 1] = char(palette[index].g);
            rgb[at + 2] = char(palette[index].b);
        }
    }
    TPDFImageSource s;
    s.type = TPDFImageType::itGIF;
    s.width = w;
    s.height = h;
    s.withName = true;
    s.data = FlateCompress(rgb);
    s.filter = "FlateDecode";
    return s;
}

} // namespace zembrask::pdf
