// Every orientation of every pixel size, on a bitmap wider and taller than the tiles the
// copy works in, against the orientation tag's definitions.
#include "imageinput/image_orientation.h"

#include <gtest/gtest.h>

namespace zembrask::image {
namespace {

// Stored pixel for upright pixel (x, y) of an image stored w x h.
void Stored(int orientation, int w, int h, int x, int y, int& sx, int& sy) {
    // Row n maps upright (x, y) to stored (sx, sy) for tag value n. Row 0 repeats row 1, so the
    // tag indexes the table directly. For orientation 6, sx = y and sy = h - 1 - x, so with h = 70
    // upright (0, 0) comes from stored (0, 69).
    const int table[9][2][3] = {
        // sx = a*x + b*y + c, sy = d*x + e*y + f
        {{1, 0, 0}, {0, 1, 0}},      {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, w - 1}, {0, 1, 0}}, {{-1, 0, w - 1}, {0, -1, h - 1}},
        {{1, 0, 0}, {0, -1, h - 1}}, {{0, 1, 0}, {1, 0, 0}},
        {{0, 1, 0}, {-1, 0, h - 1}}, {{0, -1, w - 1}, {-1, 0, h - 1}},
        {{0, -1, w - 1}, {1, 0, 0}},
    };
    const auto& t = table[orientation];
    sx = t[0][0] * x + t[0][1] * y + t[0][2];
    sy = t[1][0] * x + t[1][1] * y + t[1][2];
}

// A position-dependent pattern, so a pixel moved to the wrong place usually reads a different
// value.
bool Bit(int x, int y) {
    return (x * 3 + y) % 5 == 0;
}

// Varies with the byte index as well, so swapped channels or bytes are caught too. The uint8_t
// cast wraps modulo 256.
std::uint8_t Byte(int x, int y, int b) {
    return std::uint8_t(x * 7 + y * 13 + b * 5);
}

TEST(ApplyOrientation, EveryOrientationOfEveryPixelSizePutsEachPixelWhereTheTagSays) {
    // 131 bits is 16.375 bytes, so 1-bit rows do not end on a byte boundary.
    constexpr int w = 131, h = 70;
    for (TImagePixelFormat format : {pf1g, pf8g, pf16g, pf24RGB}) {
        TImageBitmap stored;
        stored.Allocate(w, h, format);
        // Bytes per pixel for the byte-sized formats. pf1g goes through SetBitPixel and BitPixel
        // instead.
        const std::size_t bytes = RowBytesOf(format, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (format == pf1g)
                    stored.SetBitPixel(x, y, Bit(x, y));
                else
                    for (std::size_t b = 0; b < bytes; ++b)
                        stored.Scanline(y)[x * bytes + b] = Byte(x, y, int(b));
            }
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE("format " + std::to_string(int(format)) + ", orientation " +
                         std::to_string(orientation));
            TImageBitmap upright;
            upright.Allocate(w, h, format);
            // ApplyOrientation works in place and may swap the sides, so each orientation starts
            // from a fresh copy and stored stays the reference.
            std::copy(stored.Pixels().begin(), stored.Pixels().end(), upright.Pixels().begin());
            ApplyOrientation(upright, orientation);
            // Orientations 5 to 8 exchange width and height, matching the table rows whose x term
            // depends on y.
            const bool swap = OrientationSwapsSides(orientation);
            ASSERT_EQ(upright.Width(), swap ? h : w);
            ASSERT_EQ(upright.Height(), swap ? w : h);
            // Mismatches are counted rather than each asserted, so a failure reports one number
            // instead of thousands of messages.
            int wrong = 0;
            for (int y = 0; y < upright.Height(); ++y)
                for (int x = 0; x < upright.Width(); ++x) {
                    int sx = 0, sy = 0;
                    Stored(orientation, w, h, x, y, sx, sy);
                    if (format == pf1g)
                        wrong += upright.BitPixel(x, y) != Bit(sx, sy);
                    else
                        for (std::size_t b = 0; b < bytes; ++b)
                            wrong += upright.Scanline(y)[x * bytes + b] != Byte(sx, sy, int(b));
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

} // namespace
} // namespace zembrask::image
