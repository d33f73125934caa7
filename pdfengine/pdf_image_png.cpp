/*
 * Builds PDF image sources from PNG data. Non-interlaced images without alpha or a grey/RGB tRNS
 * colour keep the file's own IDAT stream under FlateDecode with PNG predictors, once a streaming
 * inflate confirms it holds exactly the expected rows. Other images go through libpng, which turns
 * tRNS colours into alpha and resolves interlacing into a PngDecodeState. Alpha is then blended
 * onto white and dropped, and the plain rows are deflated again. Palette images keep their
 * indices, with tRNS entries blended onto white inside the palette.
 */
#include "codecs/png_chunks.h"
#include "codecs/png_read.h"
#include "pdfengine/pdf_filters.h"
#include "pdfengine/pdf_image_source.h"

#include <cmath>
#include <cstring>
#include <png.h>
#include <zlib.h>

namespace zembrask::pdf {
namespace {

// Rounds the row up to whole bytes; e.g. width 10, 1 channel, depth 1 gives (10 + 7) / 8 = 2.
std::uint64_t RowBytes(std::uint64_t width, int channels, int depth) {
    return (width * std::uint64_t(channels) * std::uint64_t(depth) + 7) / 8;
}

// True when idat inflates to exactly `rows` rows of a filter byte (0..4) and rowBytes bytes,
// so the data can go into the file as it is. Inflates in small pieces; keeps nothing.
bool IdatFitsRows(const std::vector<std::uint8_t>& idat, std::uint64_t rows,
                  std::uint64_t rowBytes) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(idat.data());
    // zlib's input count is 32-bit, so at most UINT32_MAX bytes are offered.
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(idat.size(), UINT32_MAX));
    // Each row is one filter byte plus rowBytes of samples. For example, 4 rows of 3 bytes expect
    // 16 bytes, with filter bytes at offsets 0, 4, 8 and 12.
    const std::uint64_t stride = rowBytes + 1;
    const std::uint64_t expected = rows * stride;
    std::uint64_t produced = 0;
    bool ok = true;
    int rc = Z_OK;
    std::uint8_t buffer[16384];
    while (ok && rc != Z_STREAM_END) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            ok = false;
            break;
        }
        const std::size_t got = sizeof buffer - z.avail_out;
        for (std::size_t i = 0; i < got && ok; ++i) {
            const std::uint64_t at = produced + i;
            // Fails as soon as a byte lands past the expected total, or a row's filter byte is
            // above 4.
            if (at >= expected || (at % stride == 0 && buffer[i] > 4))
                ok = false;
        }
        produced += got;
        if (got == 0 && rc == Z_OK && z.avail_in == 0)
            ok = false; // the data ends before the stream does
    }
    inflateEnd(&z);
    // A stream that ends early leaves produced below expected, so it fails here too.
    return ok && produced == expected;
}

struct PngDecodeState {
    std::vector<std::uint8_t> samples;
    std::vector<png_bytep> rows;
    std::size_t rowBytes = 0;
    int channels = 0;
    int depth = 0;
    bool alpha = false; // the last channel is alpha (or a tRNS colour made into alpha)
    // The pass count from png_set_interlace_handling: 7 for Adam7, 1 otherwise. Every pass reads
    // all rows.
    int passes = 1;
};

// A tRNS colour becomes alpha too, so both kinds of transparency go onto white alike.
void SetTransforms(png_structp png, png_infop info, void* context) {
    auto* s = static_cast<PngDecodeState*>(context);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE &&
        png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // Must come before png_read_update_info so that rowBytes, channels, depth and the alpha flag
    // describe the transformed rows.
    s->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    s->rowBytes = png_get_rowbytes(png, info);
    s->channels = png_get_channels(png, info);
    s->depth = png_get_bit_depth(png, info);
    s->alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0;
}

// Each pixel's colour over white by its alpha, alpha dropped: transparent areas print as
// blank paper, as for the other formats. Alpha comes with 8- or 16-bit samples only.
std::vector<std::uint8_t> CompositeOnWhite(const PngDecodeState& s) {
    const int colours = s.channels - 1;
    const unsigned max = s.depth == 16 ? 65535u : 255u;
    const std::size_t bytes = s.depth == 16 ? 2 : 1;
    const std::size_t pixelBytes = bytes * std::size_t(s.channels);
    // With 8- or 16-bit samples a row has no padding bits, so rowBytes / pixelBytes is the width.
    const std::size_t pixels = s.rowBytes / pixelBytes * s.rows.size();
    std::vector<std::uint8_t> out(pixels * bytes * std::size_t(colours));
    auto read = [&](const std::uint8_t* p) {
        return bytes == 2 ? unsigned(p[0]) << 8 | p[1] : unsigned(p[0]);
    };
    std::uint8_t* to = out.data();
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* from = s.samples.data() + i * pixelBytes;
        const std::uint64_t a = read(from + bytes * std::size_t(colours));
        for (int c = 0; c < colours; ++c) {
            const std::uint64_t v = read(from + bytes * std::size_t(c));
            // A rounded blend (v*a + max*(max - a) + max/2) / max. For example, with 8 bits, v = 0
            // and a = 128 give (0 + 255*127 + 127) / 255 = 127.
            const auto mixed = unsigned((v * a + std::uint64_t(max) * (max - a) + max / 2) / max);
            // 16-bit results go out high byte first, as PDF samples are big-endian.
            if (bytes == 2)
                *to++ = std::uint8_t(mixed >> 8);
            *to++ = std::uint8_t(mixed);
        }
    }
    return out;
}

// Palette entries made transparent by tRNS, over white like transparent pixels elsewhere.
void CompositePaletteOnWhite(const codecs::PngChunks& png, std::string& palette) {
    // Only entries that have both a tRNS value and a full RGB triple are blended. Entries past the
    // tRNS list stay as they are.
    for (std::size_t i = 0; i < png.transparency.size() && i * 3 + 2 < palette.size(); ++i) {
        const unsigned a = png.transparency[i];
        for (std::size_t c = 0; c < 3; ++c) {
            const unsigned v = std::uint8_t(palette[i * 3 + c]);
            palette[i * 3 + c] = char((v * a + 255 * (255 - a) + 127) / 255);
        }
    }
}

// Samples without alpha, rows in order, packed as PNG packs them (which is what PDF expects).
bool DecodePngSamples(std::span<const std::uint8_t> data, PngDecodeState& state,
                      std::uint64_t maxPixels) {
    codecs::PngReadState png(data);
    codecs::PngShim& shim = png.shim();
    if (!png.created() || codecs::PngReadInfo(&shim) != 0)
        return false;
    const auto width = png_get_image_width(shim.png, shim.info);
    const auto height = png_get_image_height(shim.png, shim.info);
    // The pixel cap is checked before any sample buffer is allocated.
    if (std::uint64_t(width) * height > maxPixels ||
        codecs::PngCall(&shim, SetTransforms, &state) != 0)
        return false;
    state.samples.resize(state.rowBytes * height);
    state.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        state.rows[y] = state.samples.data() + std::size_t(y) * state.rowBytes;
    // For interlaced images each pass reads into the same row pointers, and libpng merges the pass
    // into the rows already filled.
    for (int pass = 0; pass < state.passes; ++pass)
        if (codecs::PngReadRows(&shim, state.rows.data(), height) != 0)
            return false;
    return codecs::PngCall(
               &shim, [](png_structp p, png_infop, void*) { png_read_end(p, nullptr); }, nullptr) ==
           0;
}

void SetColourSpace(const codecs::PngChunks& png, TPDFImageSource& s) {
    if (png.colorType == 3) {
        s.colorSpace = "Indexed";
        s.palette.assign(png.palette.begin(), png.palette.end());
        CompositePaletteOnWhite(png, s.palette);
    } else if (png.colorType == 0 || png.colorType == 4) {
        s.colorSpace = "DeviceGray";
    } else {
        s.colorSpace = "DeviceRGB";
    }
}

int MetresToInches(std::uint32_t perMetre) {
    return int(std::lround(double(perMetre) * 0.0254));
}

} // namespace

std::optional<TPDFImageSource> PngImageSource(std::span<const std::uint8_t> data,
                                              std::uint64_t maxPixels) {
    const auto png = codecs::ReadPngChunks(data);
    if (!png || png->idat.empty())
        return std::nullopt;
    TPDFImageSource s;
    s.type = TPDFImageType::itPNG;
    s.width = int(png->width);
    s.height = int(png->height);
    s.bitsPerComponent = png->bitDepth;
    s.contains16Bit = png->bitDepth == 16;
    s.filter = "FlateDecode";
    s.dpiUnits = 2;
    // pHYs unit 1 is per metre; e.g. 3780 per metre gives lround(96.01) = 96 dpi. Without it the
    // resolution stays 0.
    if (png->hasPhysical && png->physicalUnit == 1) {
        s.hdpi = MetresToInches(png->pixelsPerUnitX);
        s.vdpi = MetresToInches(png->pixelsPerUnitY);
    }
    SetColourSpace(*png, s);
    const int channels = codecs::PngChannels(png->colorType);
    // A grey or RGB tRNS colour needs per-pixel transparency, so those images must be decoded.
    // Palette tRNS is handled in the palette, so such IDAT data can still be kept.
    const bool alpha = png->colorType == 4 || png->colorType == 6 ||
                       (png->colorType != 3 && !png->transparency.empty());
    if (!png->interlaced && !alpha) {
        if (!IdatFitsRows(png->idat, png->height, RowBytes(png->width, channels, png->bitDepth)))
            return std::nullopt;
        s.pngPredictors = true;
        // The channel count, together with bitsPerComponent, gives the PDF predictor the same row
        // and pixel widths the PNG filters used.
        s.predictorColors = channels;
        s.data.assign(png->idat.begin(), png->idat.end());
        return s;
    }
    // PDF has no interlacing and no alpha inside the samples: decode and store plain rows.
    PngDecodeState state;
    if (!DecodePngSamples(data, state, maxPixels))
        return std::nullopt;
    if (state.alpha) {
        // CompositeOnWhite needs a colour channel besides alpha, and 8- or 16-bit samples.
        if (state.channels < 2 || (state.depth != 8 && state.depth != 16))
            return std::nullopt;
        state.samples = CompositeOnWhite(state);
        // Turning tRNS into alpha expands low-depth grey to 8 bits, so the depth comes from the
        // decoded state.
        s.bitsPerComponent = state.depth;
    }
    s.data = FlateCompress(std::string_view(reinterpret_cast<const char*>(state.samples.data()),
                                            state.samples.size()));
    return s;
}

} // namespace zembrask::pdf
