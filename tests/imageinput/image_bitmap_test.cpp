/*
 * Tests the in-memory bitmap: row sizes per pixel format, allocation limits, copying with and
 * without the alpha plane, compositing over white and conversion between formats. Pixels in 24-bit
 * format are stored blue, green, red, so byte 2 of a pixel is red. Bgr builds such bitmaps from a
 * byte list. The alpha plane is a separate bitmap, created by EnsureAlphaChannel and read back
 * through AlphaChannel. It reads 255 wherever nothing else was written, and 0 marks a fully
 * transparent pixel.
 */
#include "imageinput/image_bitmap.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>

namespace zembrask::image {
namespace {

// Copies Pixels().size() bytes from the list, so the list must hold at least that many, for
// example 3 for one pixel.
TImageBitmap Bgr(int w, int h, std::initializer_list<std::uint8_t> bytes) {
    TImageBitmap b;
    b.Allocate(w, h, pf24RGB);
    std::memcpy(b.Pixels().data(), bytes.begin(), b.Pixels().size());
    return b;
}

// Each case gives the row size for 9 pixels: the 1-bit format rounds 9 bits up to 2 bytes, and the
// 48-bit format takes 6 × 9 = 54. The distance between rows must equal RowBytes, and a new bitmap
// must be zeroed.
TEST(ImageBitmap, RowBytesPerFormat) {
    struct Case {
        TImagePixelFormat format;
        std::size_t bytesFor9;
    } cases[] = {{pf1g, 2},   {pf8p, 9},    {pf8g, 9},     {pf16g, 18},    {pf24RGB, 27},
                 {pf32f, 36}, {pfCMYK, 36}, {pf48RGB, 54}, {pfCIELab, 27}, {pf32RGB, 36}};
    for (const Case& c : cases) {
        TImageBitmap b;
        b.Allocate(9, 2, c.format);
        EXPECT_EQ(b.RowBytes(), c.bytesFor9) << int(c.format);
        EXPECT_EQ(b.Scanline(1) - b.Scanline(0), std::ptrdiff_t(c.bytesFor9));
        for (std::uint8_t v : b.Pixels()) {
            ASSERT_EQ(v, 0);
        }
    }
}

TEST(ImageBitmap, AllocationRefusesBadSizesAndKeepsTheOldImage) {
    TImageBitmap b = Bgr(1, 1, {1, 2, 3});
    EXPECT_EQ(b.TryAllocate(-1, 5, pf24RGB), TAllocStatus::BadSize);
    EXPECT_EQ(b.TryAllocate(5, 5, pfNull), TAllocStatus::BadSize);
    // The limit counts pixels: 1000 × 1000 is one more than 999,999 and is refused, but exactly
    // 1,000,000 is allowed below.
    EXPECT_EQ(b.TryAllocate(1000, 1000, pf24RGB, 999'999), TAllocStatus::OverLimit);
    // Far beyond the address space: must fail on arithmetic, not wrap around.
    EXPECT_EQ(b.TryAllocate(INT_MAX, INT_MAX, pf48RGB), TAllocStatus::BadSize);
    ASSERT_EQ(b.Width(), 1);
    EXPECT_EQ(b.Scanline(0)[2], 3);
    // Allocate reports the same failure by throwing std::length_error.
    EXPECT_THROW(b.Allocate(INT_MAX, INT_MAX, pf48RGB), std::length_error);

    EXPECT_EQ(b.TryAllocate(1000, 1000, pf24RGB, 1'000'000), TAllocStatus::Ok);
    // A zero dimension succeeds but leaves a 0 × 0 bitmap, not a 0 × 7 one.
    EXPECT_EQ(b.TryAllocate(0, 7, pf24RGB), TAllocStatus::Ok);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
}

TEST(ImageBitmap, AssignCopiesAlphaAndPaletteAssignImageDropsAlpha) {
    TImageBitmap source;
    source.Allocate(3, 2, pf8p);
    source.SetPalette({{10, 20, 30}, {40, 50, 60}});
    source.Scanline(1)[2] = 1;
    source.EnsureAlphaChannel().Scanline(0)[0] = 7;

    TImageBitmap full;
    full.Assign(source);
    ASSERT_TRUE(full.HasAlphaChannel());
    EXPECT_EQ(full.AlphaChannel()->Scanline(0)[0], 7);
    // Only pixel (0,0) of the alpha plane was set, so any other alpha pixel reads opaque (255)
    // after the copy.
    EXPECT_EQ(full.AlphaChannel()->Scanline(1)[2], 255);
    EXPECT_EQ(full.Palette(), source.Palette());
    EXPECT_EQ(full.Scanline(1)[2], 1);

    TImageBitmap plain = Bgr(1, 1, {0, 0, 0});
    plain.EnsureAlphaChannel();
    plain.AssignImage(source);
    EXPECT_FALSE(plain.HasAlphaChannel());
    EXPECT_EQ(plain.PixelFormat(), pf8p);
    EXPECT_EQ(plain.Palette(), source.Palette());
    EXPECT_EQ(plain.Scanline(1)[2], 1);

    // An empty source: AssignImage keeps the target, Assign empties it.
    TImageBitmap empty;
    // AssignImage ignores an empty source and leaves the target's 3-pixel width, while Assign
    // takes the emptiness over.
    plain.AssignImage(empty);
    EXPECT_EQ(plain.Width(), 3);
    plain.Assign(empty);
    EXPECT_TRUE(plain.IsEmpty());
}

TEST(ImageBitmap, CompositesOntoWhite) {
    struct Case {
        std::uint8_t colour, alpha, expected;
    } cases[] = {{0, 0, 255},   {0, 255, 0},     {0, 128, 127},
                 {200, 0, 255}, {200, 255, 200}, {100, 51, 224}};
    for (const Case& c : cases) {
        TImageBitmap source = Bgr(1, 1, {c.colour, c.colour, c.colour});
        source.EnsureAlphaChannel().Scanline(0)[0] = c.alpha;
        TImageBitmap target;
        target.AssignImageOnWhite(source);
        EXPECT_FALSE(target.HasAlphaChannel());
        EXPECT_EQ(target.Scanline(0)[1], c.expected) << int(c.colour) << "/" << int(c.alpha);
        EXPECT_TRUE(source.HasAlphaChannel()); // the source keeps its transparency
    }
}

TEST(ImageBitmap, CompositingKeepsBilevelWhenAlphaIsOnOrOff) {
    TImageBitmap bits;
    bits.Allocate(2, 1, pf1g); // both black
    // Pixel 0 keeps alpha 255 and pixel 1 becomes transparent. With only 0 and 255, flattening can
    // stay 1-bit, and the transparent pixel turns white (true).
    bits.EnsureAlphaChannel().Scanline(0)[1] = 0;
    FlattenAlphaOntoWhite(bits);
    ASSERT_EQ(bits.PixelFormat(), pf1g);
    EXPECT_FALSE(bits.BitPixel(0, 0));
    EXPECT_TRUE(bits.BitPixel(1, 0));

    // A partial alpha of 128 forces 24-bit output: black at 128 gives 127, and the transparent
    // white pixel gives 255.
    bits.EnsureAlphaChannel().Scanline(0)[0] = 128;
    FlattenAlphaOntoWhite(bits);
    ASSERT_EQ(bits.PixelFormat(), pf24RGB);
    EXPECT_EQ(bits.Scanline(0)[0], 127);
    EXPECT_EQ(bits.Scanline(0)[3], 255);

    TImageBitmap palette;
    palette.Allocate(1, 1, pf8p);
    palette.SetPalette({{255, 0, 0}});
    // The alpha plane is fully opaque, yet a palette image is still converted to 24-bit. The red
    // entry lands in byte 2 and blue (byte 0) stays 0.
    palette.EnsureAlphaChannel();
    FlattenAlphaOntoWhite(palette);
    ASSERT_EQ(palette.PixelFormat(), pf24RGB);
    EXPECT_EQ(palette.Scanline(0)[2], 255);
    EXPECT_EQ(palette.Scanline(0)[0], 0);
}

TEST(ImageBitmap, ConvertsEveryFormatThroughColour) {
    // Blue-green-red pixels: gray levels survive every format, colours the colour formats.
    const TImageBitmap source = Bgr(4, 1, {0, 0, 0, 255, 255, 255, 90, 90, 90, 30, 160, 220});
    struct Case {
        TImagePixelFormat format;
        bool keepsColour;
        int tolerance;
    } cases[] = {{pf8p, false, 0},  {pf8g, false, 0},   {pf16g, false, 0},   {pf32f, false, 0},
                 {pfCMYK, true, 1}, {pf48RGB, true, 0}, {pfCIELab, true, 2}, {pf32RGB, true, 0}};
    for (const Case& c : cases) {
        const TImageBitmap back = ConvertPixelFormat(ConvertPixelFormat(source, c.format), pf24RGB);
        ASSERT_EQ(back.PixelFormat(), pf24RGB);
        // Gray formats are only expected to round-trip the three gray pixels, while colour formats
        // must also bring back the fourth, coloured pixel.
        const int pixels = c.keepsColour ? 4 : 3;
        for (int i = 0; i < pixels * 3; ++i) {
            EXPECT_NEAR(back.Scanline(0)[i], source.Scanline(0)[i], c.tolerance)
                << "format " << int(c.format) << " byte " << i;
        }
    }
    // In the 1-bit form, black and the 90 gray come out false, and white comes out true.
    const TImageBitmap bits = ConvertPixelFormat(source, pf1g);
    EXPECT_FALSE(bits.BitPixel(0, 0));
    EXPECT_TRUE(bits.BitPixel(1, 0));
    EXPECT_FALSE(bits.BitPixel(2, 0));
}

} // namespace
} // namespace zembrask::image
