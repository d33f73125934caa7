// Decoding JPEGs at a reduced scale when the caller needs less than the full size.
#include "imageinput/image_io.h"
#include "imageinput/image_proc.h"
#include "support/test_support.h"
#include "tests/imageinput/bitmap_compare.h"

#include <gtest/gtest.h>

namespace zembrask::image {
namespace {

using test::DataPath;

double MeanDifference(const test::RgbImage& a, const test::RgbImage& b) {
    double total = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        total += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return total / double(a.pixels.size());
}

struct ReducedCase {
    const char* file;
    bool turn;          // by the orientation tag
    TImageSize needed;  // what the caller asks for, as turned
    TImageSize offered; // the full size as turned, which the caller is shown
    int scale;          // 1, 2, 4 or 8
    TImageSize decoded;
    bool warns = false;
};

TEST(JpegReducedDecoding, PicksTheSmallestScaleStillLargeEnough) {
    const ReducedCase cases[] = {
        // 1200 x 1800 stored, orientation 5: the caller sees and asks in turned terms.
        {"jpeg/twelvemonkeys__Landscape_5.jpg", true, {400, 200}, {1800, 1200}, 4, {450, 300}},
        {"jpeg/twelvemonkeys__Landscape_5.jpg", false, {400, 200}, {1200, 1800}, 2, {600, 900}},
        {"jpeg/twelvemonkeys__Landscape_5.jpg", true, {451, 300}, {1800, 1200}, 2, {900, 600}},
        // Progressive; sides round up.
        {"jpeg/image-rs__3.jpg", false, {100, 100}, {650, 470}, 4, {163, 118}},
        {"jpeg/pillow__pil_sample_cmyk.jpg", false, {50, 50}, {100, 100}, 2, {50, 50}},
        {"jpeg/pillow__hopper.jpg", false, {200, 10}, {128, 128}, 1, {128, 128}},
        {"jpeg/pillow__hopper.jpg", false, {0, 0}, {128, 128}, 8, {16, 16}},
        {"jpeg/pillow__truncated_jpeg.jpg", false, {10, 10}, {100, 100}, 8, {13, 13}, true},
    };
    for (const ReducedCase& c : cases) {
        SCOPED_TRACE(c.file);
        TImageIO io;
        io.Params.JPEG_EnableAdjustOrientation = c.turn;
        TImageSize offered;
        io.Params.JPEG_MinimumSize = [&](int w, int h) {
            offered = {w, h};
            return c.needed;
        };
        io.LoadFromFile(DataPath(c.file));
        ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
        EXPECT_EQ(offered.Width, c.offered.Width);
        EXPECT_EQ(offered.Height, c.offered.Height);
        EXPECT_EQ(io.Params.JPEG_Scale, c.scale);
        EXPECT_EQ(io.Bitmap()->Width(), c.decoded.Width);
        EXPECT_EQ(io.Bitmap()->Height(), c.decoded.Height);
        EXPECT_EQ(io.Params.OriginalWidth, c.offered.Width);
        EXPECT_EQ(io.Params.OriginalHeight, c.offered.Height);
        EXPECT_EQ(!io.Params.Warnings.empty(), c.warns);
    }
    // Without a request every read is at full size.
    TImageIO io;
    io.LoadFromFile(DataPath("jpeg/image-rs__3.jpg"));
    EXPECT_EQ(io.Params.JPEG_Scale, 1);
    EXPECT_EQ(io.Bitmap()->Width(), 650);
}

// A quarter-scale decoding, turned, against ImageMagick's box-filtered reduction of the full
// image, and against our own full decoding resampled to the same size.
TEST(JpegReducedDecoding, PixelsMatchAFullDecodingReduced) {
    const auto path = DataPath("jpeg/twelvemonkeys__Landscape_5.jpg");
    TImageIO reduced;
    reduced.Params.JPEG_EnableAdjustOrientation = true;
    reduced.Params.JPEG_MinimumSize = [](int, int) { return TImageSize{450, 300}; };
    reduced.LoadFromFile(path);
    ASSERT_FALSE(reduced.Aborting) << reduced.Params.FailureReason;
    ASSERT_EQ(reduced.Bitmap()->Width(), 450);
    ASSERT_EQ(reduced.Bitmap()->Height(), 300);

    const auto magick = test::MagickRgb(path, "", "-auto-orient -filter box -resize 450x300!");
    ASSERT_EQ(magick.width, 450);
    ASSERT_EQ(magick.height, 300);
    test::RasterDiff vsMagick = test::CompareRgb(BitmapToRgb(*reduced.Bitmap()), magick, 12);
    EXPECT_LE(vsMagick.pixelsOver, 450u * 300 / 1000) << "worst " << vsMagick.maxDifference;

    // Our full-size route places its averaging windows a fraction of a pixel differently, so
    // edges move a little; on average the two are the same picture.
    TImageIO full;
    full.Params.JPEG_EnableAdjustOrientation = true;
    full.LoadFromFile(path);
    ASSERT_FALSE(full.Aborting);
    TImageProc(full.Bitmap()).Resample(450, 300, rfFastLinear, false);
    EXPECT_LT(MeanDifference(BitmapToRgb(*reduced.Bitmap()), BitmapToRgb(*full.Bitmap())), 3.0);
}

} // namespace
} // namespace zembrask::image
