#include "codecs/jpeg_header.h"
#include "conversion/jpeg_encoder.h"
#include "imageinput/jpeg_writer.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

// The page image decodes with an independent reader to the size and colour drawn.
TEST(JpegEncoder, PageImagesDecodeElsewhere) {
    if (!test::HaveTool("djpeg"))
        GTEST_SKIP() << "djpeg missing";
    image::TImageBitmap bitmap;
    bitmap.Allocate(64, 48, image::pf24RGB);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = bitmap.Scanline(y) + x * 3;
            p[0] = 40, p[1] = 120, p[2] = 200; // blue, green, red
        }
    TJpegEncoder encoder;
    std::vector<std::uint8_t> jpeg = encoder.Encode(bitmap, 90);
    test::RgbImage img = test::DecodeWithDjpeg(jpeg);
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 48);
    const std::uint8_t* px = img.at(32, 24);
    EXPECT_NEAR(px[0], 200, 4);
    EXPECT_NEAR(px[1], 120, 4);
    EXPECT_NEAR(px[2], 40, 4);

    image::TImageBitmap empty;
    EXPECT_THROW(encoder.Encode(empty, 90), TConversionError);
}

// Pixels within one level of grey are grey: one component. One pixel further off is colour.
TEST(JpegEncoder, GreyPixelsMakeOneComponent) {
    struct Case {
        int blue, green, red;
        int components;
    };
    for (const Case c : {Case{100, 100, 100, 1}, Case{101, 100, 99, 1}, Case{100, 100, 102, 3}}) {
        SCOPED_TRACE(c.red);
        image::TImageBitmap bitmap;
        bitmap.Allocate(16, 16, image::pf24RGB);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                std::uint8_t* p = bitmap.Scanline(y) + x * 3;
                p[0] = 90, p[1] = 90, p[2] = 90;
            }
        std::uint8_t* p = bitmap.Scanline(8) + 8 * 3;
        p[0] = std::uint8_t(c.blue), p[1] = std::uint8_t(c.green), p[2] = std::uint8_t(c.red);
        TJpegEncoder encoder;
        const std::vector<std::uint8_t> jpeg = encoder.Encode(bitmap, 90);
        EXPECT_EQ(codecs::ScanJpegHeader(jpeg).components, c.components);
    }
}

// Huffman tables fitted to the image change only the entropy coding: a real photograph,
// encoded at each quality the conversion uses, decodes with djpeg to exactly the pixels of
// the writer's standard tables, from fewer bytes.
TEST(JpegEncoder, OptimisedTablesKeepThePixels) {
    if (!test::HaveTool("djpeg"))
        GTEST_SKIP() << "djpeg missing";
    const test::RgbImage photo =
        test::DecodeWithDjpeg(test::ReadBytes(test::DataPath("jpeg/image-rs__3.jpg")));
    auto bitmapOfPhoto = [&] {
        image::TImageBitmap bitmap;
        bitmap.Allocate(photo.width, photo.height, image::pf24RGB);
        for (int y = 0; y < photo.height; ++y)
            for (int x = 0; x < photo.width; ++x) {
                std::uint8_t* p = bitmap.Scanline(y) + x * 3;
                const std::uint8_t* rgb = photo.at(x, y);
                p[0] = rgb[2], p[1] = rgb[1], p[2] = rgb[0];
            }
        return bitmap;
    };
    for (int quality : {100, 95, 90, 75}) {
        SCOPED_TRACE(quality);
        image::TImageBitmap a = bitmapOfPhoto(), b = bitmapOfPhoto();
        const std::vector<std::uint8_t> optimised = TJpegEncoder().Encode(a, quality);
        image::TJpegWriteParams params;
        params.JPEG_Quality = quality;
        std::vector<std::uint8_t> standard;
        bool aborting = false;
        image::SaveToStreamJpeg(b, params, standard, aborting);
        ASSERT_FALSE(aborting);
        EXPECT_LT(optimised.size(), standard.size());
        const test::RgbImage x = test::DecodeWithDjpeg(optimised),
                             y = test::DecodeWithDjpeg(standard);
        ASSERT_EQ(x.width, photo.width);
        EXPECT_EQ(x.pixels, y.pixels);
    }
}

} // namespace
} // namespace zembrask::conversion
