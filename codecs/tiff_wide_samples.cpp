/*
 * Converts pages whose samples are 16-bit signed or floating point, or 32 or 64 bits wide, into
 * 8-bit RGB or RGBA rows. HasWideSamples decides whether a page qualifies. DecodeWideSamples then
 * reads its rows through RowReader, which turns strips, tiles and separate planes into one
 * pixel-interleaved row. Each value is scaled into 0..255 by Scale. Integer samples map over their
 * type's whole range, and floating-point pages are read twice: once to find the finite range and
 * once to convert.
 */
#include "codecs/tiff_wide_samples.h"

#include "codecs/tiff_decode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace zembrask::codecs {
namespace {

struct Format {
    int bits = 0;
    int sampleFormat = SAMPLEFORMAT_UINT;
    int perPixel = 0; // samples stored per pixel
    bool separate = false;
};

// Sample format and planar configuration come from the directory, or libtiff's defaults when
// absent.
Format FormatOf(TIFF* tif, const TiffPageInfo& info) {
    Format f;
    f.bits = info.bitsPerSample;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    f.sampleFormat = sampleFormat;
    f.perPixel = info.samplesPerPixel;
    f.separate = planar == PLANARCONFIG_SEPARATE;
    return f;
}

// Decodes an IEEE half: 0x3C00 has exponent 15 and mantissa 0, giving 1024 * 2^(15-25) = 1.0;
// exponent 0 is subnormal, mantissa * 2^-24; exponent 31 is infinity or NaN.
float HalfToFloat(std::uint16_t h) {
    const int exponent = (h >> 10) & 0x1F, mantissa = h & 0x3FF;
    const float sign = (h & 0x8000) ? -1.0f : 1.0f;
    if (exponent == 0)
        return sign * std::ldexp(float(mantissa), -24);
    if (exponent == 31)
        return mantissa ? std::numeric_limits<float>::quiet_NaN()
                        : sign * std::numeric_limits<float>::infinity();
    return sign * std::ldexp(float(mantissa + 1024), exponent - 25);
}

// Sample i of a row of samples in host byte order (libtiff has swapped them).
double SampleAt(const std::uint8_t* row, std::size_t i, const Format& f) {
    // Any width other than 16 or 32 is read as 64 bits; HasWideSamples accepts only 16, 32 and 64.
    switch (f.bits) {
    case 16: {
        std::uint16_t v;
        std::memcpy(&v, row + i * 2, 2);
        if (f.sampleFormat == SAMPLEFORMAT_IEEEFP)
            return HalfToFloat(v);
        return f.sampleFormat == SAMPLEFORMAT_INT ? double(std::int16_t(v)) : double(v);
    }
    case 32: {
        std::uint32_t v;
        std::memcpy(&v, row + i * 4, 4);
        if (f.sampleFormat == SAMPLEFORMAT_IEEEFP) {
            float x;
            std::memcpy(&x, &v, 4);
            return x;
        }
        return f.sampleFormat == SAMPLEFORMAT_INT ? double(std::int32_t(v)) : double(v);
    }
    default: {
        std::uint64_t v;
        std::memcpy(&v, row + i * 8, 8);
        if (f.sampleFormat == SAMPLEFORMAT_IEEEFP) {
            double x;
            std::memcpy(&x, &v, 8);
            return x;
        }
        return f.sampleFormat == SAMPLEFORMAT_INT ? double(std::int64_t(v)) : double(v);
    }
    }
}

// The values that map to 0 and 255 for integer samples: their type's whole range.
void IntegerRange(const Format& f, double& low, double& high) {
    // For 16-bit signed samples the span is 65536, so low is -32768 and high 32767; unsigned gives
    // 0..65535.
    const double span = std::ldexp(1.0, f.bits);
    low = f.sampleFormat == SAMPLEFORMAT_INT ? -span / 2 : 0;
    high = low + span - 1;
}

// Reads the page row by row as contiguous samples, whatever its storage, and hands each row
// to `use`. Separate planes are interleaved; tiles are gathered a band at a time.
class RowReader {
public:
    RowReader(TIFF* tif, const TiffPageInfo& info, const Format& f)
        : tif_(tif), info_(info), f_(f), bytes_(std::size_t(f.bits / 8)) {}

    template <typename Use>
    bool ForEachRow(Use use) {
        const std::size_t rowSamples = std::size_t(info_.width) * f_.perPixel;
        // row_ holds one interleaved row: width times samples per pixel times sample size.
        row_.assign(rowSamples * bytes_, 0);
        return info_.tiled ? Tiles(use) : Strips(use);
    }

private:
    template <typename Use>
    bool Strips(Use use) {
        if (!f_.separate) {
            for (std::uint32_t y = 0; y < info_.height; ++y) {
                if (TIFFReadScanline(tif_, row_.data(), y, 0) < 0)
                    return false;
                if (!use(row_.data()))
                    return false;
            }
            return true;
        }
        std::vector<std::uint8_t> plane(std::size_t(info_.width) * bytes_);
        // Each plane scanline lands in a buffer of one sample per pixel, so any other scanline
        // size is refused.
        if (TIFFScanlineSize64(tif_) != plane.size())
            return false;
        for (std::uint32_t y = 0; y < info_.height; ++y) {
            for (int s = 0; s < f_.perPixel; ++s) {
                if (TIFFReadScanline(tif_, plane.data(), y, std::uint16_t(s)) < 0)
                    return false;
                // Plane s goes to position s of each pixel, so after all planes row_ is
                // interleaved.
                Interleave(plane.data(), 0, info_.width, s);
            }
            if (!use(row_.data()))
                return false;
        }
        return true;
    }

    void Interleave(const std::uint8_t* plane, std::uint32_t x0, std::uint32_t count, int s) {
        for (std::uint32_t x = 0; x < count; ++x)
            std::memcpy(&row_[((std::size_t(x0) + x) * f_.perPixel + s) * bytes_],
                        plane + std::size_t(x) * bytes_, bytes_);
    }

    template <typename Use>
    bool Tiles(Use use) {
        std::uint32_t tw = 0, th = 0;
        TIFFGetField(tif_, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif_, TIFFTAG_TILELENGTH, &th);
        const std::uint64_t tileBytes = TIFFTileSize64(tif_);
        const int planes = f_.separate ? f_.perPixel : 1;
        const std::size_t perTilePixel = f_.separate ? 1 : std::size_t(f_.perPixel);
        // The tile buffer and the strides below assume a tile holds exactly tw * th pixels of
        // perTilePixel samples; any other size is refused.
        if (tw == 0 || th == 0 || tileBytes != std::uint64_t(tw) * th * perTilePixel * bytes_)
            return false;
        std::vector<std::uint8_t> tile(tileBytes);
        // One band of tile rows, gathered contiguously.
        std::vector<std::uint8_t> band(row_.size() * th);
        for (std::uint32_t y0 = 0; y0 < info_.height; y0 += th) {
            // The last band and the last column of tiles can be partial: with height 300 and
            // 256-row tiles, the second band has 44 rows, and only those rows and columns are
            // copied.
            const std::uint32_t rows = std::min(th, info_.height - y0);
            for (std::uint32_t x0 = 0; x0 < info_.width; x0 += tw) {
                const std::uint32_t cols = std::min(tw, info_.width - x0);
                for (int s = 0; s < planes; ++s) {
                    if (TIFFReadTile(tif_, tile.data(), x0, y0, 0, std::uint16_t(s)) < 0)
                        return false;
                    for (std::uint32_t r = 0; r < rows; ++r) {
                        // Tile rows are tw pixels apart even in edge tiles, while band rows are a
                        // whole image row apart.
                        const std::uint8_t* src =
                            &tile[std::size_t(r) * tw * perTilePixel * bytes_];
                        std::uint8_t* dst = &band[r * row_.size()];
                        if (!f_.separate) {
                            std::memcpy(dst + std::size_t(x0) * perTilePixel * bytes_, src,
                                        cols * perTilePixel * bytes_);
                            continue;
                        }
                        for (std::uint32_t x = 0; x < cols; ++x)
                            std::memcpy(dst + ((std::size_t(x0) + x) * f_.perPixel + s) * bytes_,
                                        src + std::size_t(x) * bytes_, bytes_);
                    }
                }
            }
            for (std::uint32_t r = 0; r < rows; ++r)
                if (!use(&band[r * row_.size()]))
                    return false;
        }
        return true;
    }

    TIFF* tif_;
    const TiffPageInfo& info_;
    const Format& f_;
    std::size_t bytes_;
    std::vector<std::uint8_t> row_;
};

std::uint8_t Scale(double v, double low, double high) {
    // NaN fails v == v and maps to 0, and values outside low..high clamp to 0 or 255; with low 0
    // and high 1, 0.5 gives 127.5, which lround makes 128.
    if (!(v == v))
        return 0; // NaN
    // A flat range gives 0 rather than dividing by zero.
    const double t = high > low ? (v - low) / (high - low) : 0.0;
    return std::uint8_t(std::lround(std::clamp(t, 0.0, 1.0) * 255.0));
}

} // namespace

bool HasWideSamples(TIFF* tif, const TiffPageInfo& info) {
    const Format f = FormatOf(tif, info);
    // 16-bit unsigned samples are not taken here; every other 16-bit format and every 32- or
    // 64-bit one is.
    const bool wide =
        f.bits == 32 || f.bits == 64 || (f.bits == 16 && f.sampleFormat != SAMPLEFORMAT_UINT);
    const bool knownFormat = f.sampleFormat == SAMPLEFORMAT_UINT ||
                             f.sampleFormat == SAMPLEFORMAT_INT ||
                             f.sampleFormat == SAMPLEFORMAT_IEEEFP;
    const bool gray =
        info.photometric == PHOTOMETRIC_MINISBLACK || info.photometric == PHOTOMETRIC_MINISWHITE;
    const bool rgb = info.photometric == PHOTOMETRIC_RGB && f.perPixel >= 3;
    return wide && knownFormat && (gray || rgb) && f.perPixel >= 1;
}

bool DecodeWideSamples(TIFF* tif, const TiffPageInfo& info, bool withAlpha,
                       const std::function<bool(const std::uint8_t* row)>& use) {
    const Format f = FormatOf(tif, info);
    // Any photometric other than RGB is treated as gray, matching the two gray kinds
    // HasWideSamples admits.
    const bool gray = info.photometric != PHOTOMETRIC_RGB;
    const int colours = gray ? 1 : 3;
    // Alpha is read only when a sample follows the colour ones, at index colours.
    withAlpha = withAlpha && f.perPixel > colours;
    // The row buffer holds exactly width * samples * sample size bytes and TIFFReadScanline writes
    // a whole scanline into it, so a different scanline size is refused.
    if (!info.tiled && !f.separate &&
        TIFFScanlineSize64(tif) != std::uint64_t(info.width) * f.perPixel * (f.bits / 8))
        return false;
    RowReader reader(tif, info, f);
    const std::size_t width = info.width;
    double low = 0, high = 1;
    if (f.sampleFormat == SAMPLEFORMAT_IEEEFP) {
        double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
        const bool ok = reader.ForEachRow([&](const std::uint8_t* row) {
            for (std::size_t x = 0; x < width; ++x)
                for (int c = 0; c < colours; ++c) {
                    const double v = SampleAt(row, x * f.perPixel + c, f);
                    if (std::isfinite(v))
                        lowest = std::min(lowest, v), highest = std::max(highest, v);
                }
            return true;
        });
        if (!ok)
            return false;
        // If every finite value lies within 0..1, the range stays 0..1; otherwise it spans the
        // lowest to the highest value found. With no finite values at all, the sentinels fail both
        // tests and 0..1 is kept.
        if (lowest < 0 || highest > 1)
            low = lowest, high = highest;
    } else {
        IntegerRange(f, low, high);
    }
    const int n = withAlpha ? 4 : 3;
    std::vector<std::uint8_t> samples(width * n);
    // Alpha of floating-point pages runs from 0 to 1; of integer pages, over the type's range.
    double alphaLow = 0, alphaHigh = 1;
    if (f.sampleFormat != SAMPLEFORMAT_IEEEFP)
        IntegerRange(f, alphaLow, alphaHigh);
    return reader.ForEachRow([&](const std::uint8_t* row) {
        std::uint8_t* out = samples.data();
        for (std::size_t x = 0; x < width; ++x, out += n) {
            const std::size_t i = x * f.perPixel;
            for (int c = 0; c < 3; ++c)
                out[c] = Scale(SampleAt(row, i + (gray ? 0 : c), f), low, high);
            // MinIsWhite is inverted after scaling, so a scaled 0 becomes 255.
            if (info.photometric == PHOTOMETRIC_MINISWHITE)
                for (int c = 0; c < 3; ++c)
                    out[c] = std::uint8_t(255 - out[c]);
            if (withAlpha)
                out[3] = Scale(SampleAt(row, i + colours, f), alphaLow, alphaHigh);
        }
        // The same buffer is reused for every row, so use must copy what it keeps before
        // returning.
        return use(samples.data());
    });
}

} // namespace zembrask::codecs
