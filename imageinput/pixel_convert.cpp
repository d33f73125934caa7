/*
 * Converts single rows between the handled pixel formats and 24-bit blue-green-red bytes, so two
 * formats are bridged by RowToBgr followed by RowFromBgr through a width * 3 buffer. Each case
 * reads or writes at its format's own stride in the scanline (2, 3, 4 or 6 bytes, or one byte for
 * pf8p and pf8g), while pf1g goes through the bitmap's bit accessors. CIELab is converted to and
 * from sRGB through XYZ under D65 white, with the sRGB transfer curve applied on each side.
 * Colour-to-one-channel targets all take GrayOf's luma.
 */
#include "imageinput/pixel_convert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zembrask::image {
namespace {

// Rounds to nearest, then clamps: 255 * 1.02 = 260.1 gives 255, and -0.4 gives 0.
std::uint8_t ClampByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Arguments come red first but land in blue, green, red order, which keeps every case of both row
// functions on one byte order.
void Put(std::uint8_t* bgr, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    bgr[0] = b;
    bgr[1] = g;
    bgr[2] = r;
}

// Clamping first keeps pow off negative values that the XYZ matrix can produce for out-of-gamut
// colours. For example, 0.5 encodes to 1.055 * 0.5^(1/2.4) - 0.055, about 0.735.
double SrgbEncode(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// Inputs are byte / 255, so always within 0..1 and not clamped. For example, 0.5 decodes to about
// 0.214.
double SrgbDecode(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// D65 white, the white of sRGB.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

// L is stored as 0..255 for 0..100, and a and b as signed bytes. Lab goes to XYZ through the
// inverse f, then to linear sRGB by matrix, then is encoded and clamped. For example, bytes 255,
// 0, 0 give l = 100, fy = 1, so XYZ is the white point and each channel comes to about 1.0, giving
// 255.
void LabToBgr(const std::uint8_t* lab, std::uint8_t* bgr) {
    const double l = lab[0] * 100.0 / 255.0;
    const double a = static_cast<std::int8_t>(lab[1]);
    const double b = static_cast<std::int8_t>(lab[2]);
    const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    // Below 6/29 the cube is replaced by its linear segment, so very dark values stay finite and
    // continuous.
    auto inv = [](double t) {
        return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29);
    };
    const double x = kXn * inv(fx), y = kYn * inv(fy), z = kZn * inv(fz);
    const double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    const double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    const double bl = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    Put(bgr, ClampByte(255 * SrgbEncode(r)), ClampByte(255 * SrgbEncode(g)),
        ClampByte(255 * SrgbEncode(bl)));
}

// Uses the same byte layout as LabToBgr, with L scaled to 0..255 and a and b rounded and clamped
// to -128..127 before being stored as signed bytes. White gives L = 100, stored as 255.
void BgrToLab(const std::uint8_t* bgr, std::uint8_t* lab) {
    const double r = SrgbDecode(bgr[2] / 255.0), g = SrgbDecode(bgr[1] / 255.0),
                 b = SrgbDecode(bgr[0] / 255.0);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / kXn;
    const double y = (0.2126 * r + 0.7152 * g + 0.0722 * b) / kYn;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / kZn;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    const double l = 116 * f(y) - 16, a = 500 * (f(x) - f(y)), bb = 200 * (f(y) - f(z));
    lab[0] = ClampByte(l * 255.0 / 100.0);
    lab[1] = static_cast<std::uint8_t>(
        static_cast<std::int8_t>(std::clamp(std::lround(a), -128L, 127L)));
    lab[2] = static_cast<std::uint8_t>(
        static_cast<std::int8_t>(std::clamp(std::lround(bb), -128L, 127L)));
}

// memcpy reads in host byte order without assuming the row pointer is 2-byte aligned; Store16
// mirrors it.
std::uint16_t Load16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void Store16(std::uint8_t* p, std::uint16_t v) {
    std::memcpy(p, &v, 2);
}

} // namespace

// Entry i is gray level i, which matches RowFromBgr storing the gray level as a pf8p index.
std::vector<TPaletteColor> GrayPalette() {
    std::vector<TPaletteColor> colors(256);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        colors[i] = {v, v, v};
    }
    return colors;
}

// The caller provides bgr with room for width * 3 bytes. The format switch runs per pixel.
void RowToBgr(const TImageBitmap& source, int y, std::uint8_t* bgr) {
    const std::uint8_t* row = source.Scanline(y);
    const int w = source.Width();
    const auto& palette = source.Palette();
    for (int x = 0; x < w; ++x, bgr += 3) {
        switch (source.PixelFormat()) {
        case pfNull:
            Put(bgr, 0, 0, 0);
            break;
        case pf1g: {
            const std::uint8_t v = source.BitPixel(x, y) ? 255 : 0;
            Put(bgr, v, v, v);
            break;
        }
        case pf8p: {
            const TPaletteColor c = row[x] < palette.size() ? palette[row[x]] : TPaletteColor{};
            Put(bgr, c.R, c.G, c.B);
            break;
        }
        case pf8g:
            Put(bgr, row[x], row[x], row[x]);
            break;
        case pf16g: {
            // Keeps the high byte: 0xABCD becomes 0xAB.
            const auto v = static_cast<std::uint8_t>(Load16(row + 2 * x) >> 8);
            Put(bgr, v, v, v);
            break;
        }
        case pf24RGB:
            std::memcpy(bgr, row + 3 * x, 3);
            break;
        case pf32f: {
            float f;
            std::memcpy(&f, row + 4 * x, 4);
            // Floats are taken as 0..1 with NaN as 0, so 0.5 gives lround(127.5) = 128.
            const std::uint8_t v = std::isnan(f) ? 0 : ClampByte(double(f) * 255.0);
            Put(bgr, v, v, v);
            break;
        }
        case pfCMYK: {
            const std::uint8_t* p = row + 4 * x;
            // k is the inverse of black and scales each inverted ink: C = 0 and K = 128 give k =
            // 127, so red = 255 * 127 / 255 = 127.
            const unsigned k = 255u - p[3];
            Put(bgr, static_cast<std::uint8_t>((255u - p[0]) * k / 255u),
                static_cast<std::uint8_t>((255u - p[1]) * k / 255u),
                static_cast<std::uint8_t>((255u - p[2]) * k / 255u));
            break;
        }
        case pf48RGB:
            // The three 16-bit channels are in the same order as the output bytes, and each is cut
            // to its high byte.
            for (int c = 0; c < 3; ++c) {
                bgr[c] = static_cast<std::uint8_t>(Load16(row + 6 * x + 2 * c) >> 8);
            }
            break;
        case pfCIELab:
            LabToBgr(row + 3 * x, bgr);
            break;
        case pf32RGB:
            // Only the first three of the four bytes are used; the fourth is ignored here and set
            // to 255 by RowFromBgr.
            std::memcpy(bgr, row + 4 * x, 3);
            break;
        }
    }
}

void RowFromBgr(const std::uint8_t* bgr, TImageBitmap& target, int y) {
    std::uint8_t* row = target.Scanline(y);
    const int w = target.Width();
    for (int x = 0; x < w; ++x, bgr += 3) {
        // Gray is computed for every pixel, including targets that keep colour.
        const std::uint8_t gray = GrayOf(bgr[0], bgr[1], bgr[2]);
        switch (target.PixelFormat()) {
        case pfNull:
            break;
        case pf1g:
            target.SetBitPixel(x, y, gray >= 128);
            break;
        case pf8p:
        case pf8g:
            row[x] = gray;
            break;
        case pf16g:
            // Multiplying by 257 maps 255 to 65535 exactly, and its high byte gives back the
            // original gray when the row is read again.
            Store16(row + 2 * x, static_cast<std::uint16_t>(gray * 257));
            break;
        case pf24RGB:
            std::memcpy(row + 3 * x, bgr, 3);
            break;
        case pf32f: {
            const float f = gray / 255.0f;
            std::memcpy(row + 4 * x, &f, 4);
            break;
        }
        case pfCMYK: {
            // K is 255 minus the largest channel, and each ink is 255 - s * 255 / maxc, rounded.
            // For example, red 128 with green and blue 0 gives maxc = 128 and K = 127, cyan 0,
            // magenta 255 and yellow 255; RowToBgr turns this back into red 128. A black pixel
            // skips the division and gives K = 255.
            const unsigned maxc = std::max({bgr[0], bgr[1], bgr[2]});
            std::uint8_t* p = row + 4 * x;
            p[3] = static_cast<std::uint8_t>(255u - maxc);
            for (int c = 0; c < 3; ++c) {
                // bgr order in, cmy order out: cyan is the absence of red.
                const unsigned s = bgr[2 - c];
                p[c] =
                    maxc == 0 ? 0 : static_cast<std::uint8_t>(255u - (s * 255u + maxc / 2) / maxc);
            }
            break;
        }
        case pf48RGB:
            for (int c = 0; c < 3; ++c) {
                Store16(row + 6 * x + 2 * c, static_cast<std::uint16_t>(bgr[c] * 257));
            }
            break;
        case pfCIELab:
            BgrToLab(bgr, row + 3 * x);
            break;
        case pf32RGB:
            std::memcpy(row + 4 * x, bgr, 3);
            row[4 * x + 3] = 255;
            break;
        }
    }
}

} // namespace zembrask::image
