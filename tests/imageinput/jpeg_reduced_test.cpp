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
    int scale;          // eighths of the full size
    TImageSize decoded;
    bool warns = false;
};

TEST(JpegReducedDecoding, PicksTheSmallestScaleStillLargeEnough) {
    const ReducedCase cases[] = {
        // 1200 x 1800 stored, orientation 5: the caller sees and asks in turned terms.
        {"jpeg/twelvemonkeys__Landscape_5.jpg", true, {400, 200}, {1800, 1200}, 2, {450, 300}},
        {"jpeg/twelvemonkeys__Landscape_5.jpg", false, {400, 200}, {1200, 1800}, 3, {450, 675}},
        {"jpeg/twelvemonkeys__Landscape_5.jpg", true, {451, 300}, {1800, 1200}, 3, {675, 450}},
        {"jpeg/twelvemonkeys__Landscape_5.jpg", true, {1400, 300}, {1800, 1200}, 7, {1575, 1050}},
        // Progressive; sides round up.
        {"jpeg/image-rs__3.jpg", false, {100, 100}, {650, 470}, 2, {163, 118}},
        {"jpeg/image-rs__3.jpg", false, {400, 100}, {650, 470}, 5, {407, 294}},
        {"jpeg/pillow__pil_sample_cmyk.jpg", false, {50, 50}, {100, 100}, 4, {50, 50}},
        {"jpeg/pillow__hopper.jpg", false, {200, 10}, {128, 128}, 8, {128, 128}},
        {"jpeg/pillow__hopper.jpg", false, {0, 0}, {128, 128}, 1, {16, 16}},
        {"jpeg/pillow__truncated_jpeg.jpg", false, {10, 10}, {100, 100}, 1, {13, 13}, true},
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
    EXPECT_EQ(io.Params.JPEG_Scale, 8);
    EXPECT_EQ(io.Bitmap()->Width(), 650);
}

// Reduced decodings, turned, against ImageMagick's reduction of the full image, and against
// our own full decoding resampled to the same size. A quarter averages like a box filter; the
// scales whose inverse DCT is not a power of two keep the sharpness of a Lanczos filter.
TEST(JpegReducedDecoding, PixelsMatchAFullDecodingReduced) {
    const auto path = DataPath("jpeg/twelvemonkeys__Landscape_5.jpg");
    TImageIO full;
    full.Params.JPEG_EnableAdjustOrientation = true;
    full.LoadFromFile(path);
    ASSERT_FALSE(full.Aborting);
    struct Case {
        TImageSize size;
        const char* filter;
        std::size_t perMille; // pixels off by more than 12 from ImageMagick's, at most
        double meanToOurs;    // mean difference to our full decoding resampled
    } cases[] = {{{450, 300}, "box", 1, 3.0},
                 {{675, 450}, "lanczos", 10, 3.0},
                 {{1575, 1050}, "lanczos", 10, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.Width);
        TImageIO reduced;
        reduced.Params.JPEG_EnableAdjustOrientation = true;
        reduced.Params.JPEG_MinimumSize = [&c](int, int) { return c.size; };
        reduced.LoadFromFile(path);
        ASSERT_FALSE(reduced.Aborting) << reduced.Params.FailureReason;
        ASSERT_EQ(reduced.Bitmap()->Width(), c.size.Width);
        ASSERT_EQ(reduced.Bitmap()->Height(), c.size.Height);

        const std::string resize =
            std::to_string(c.size.Width) + "x" + std::to_string(c.size.Height) + "!";
        const auto magick = test::MagickRgb(
            path, "", std::string("-auto-orient -filter ") + c.filter + " -resize " + resize);
        ASSERT_EQ(magick.width, c.size.Width);
        ASSERT_EQ(magick.height, c.size.Height);
        test::RasterDiff vsMagick = test::CompareRgb(BitmapToRgb(*reduced.Bitmap()), magick, 12);
        EXPECT_LE(vsMagick.pixelsOver,
                  std::size_t(c.size.Width) * c.size.Height * c.perMille / 1000)
            << "worst " << vsMagick.maxDifference;

        // Our full-size route places its averaging windows a fraction of a pixel differently,
        // so edges move a little; on average the two are the same picture.
        TImageBitmap resampled;
        resampled.Assign(*full.Bitmap());
        TImageProc(&resampled).Resample(c.size.Width, c.size.Height, rfFastLinear, false);
        const double mean = MeanDifference(BitmapToRgb(*reduced.Bitmap()), BitmapToRgb(resampled));
        EXPECT_LT(mean, c.meanToOurs);
    }
}

} // namespace
} // namespace zembrask::image
