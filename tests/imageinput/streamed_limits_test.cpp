// Images read as a stream of rows are held whole only when read at their own size: shrunk on
// the way, they pass a pixel limit that refuses them whole; what must still be held whole
// (interlaced PNGs, the reduce level JPEG 2000 decodes at) keeps the limit and its message.
#include "imageinput/image_io.h"
#include "support/test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace zembrask::image {
namespace {

using test::DataPath;

struct LimitCase {
    const char* file;
    int width;
    int height;
    bool reducedFits; // read shrunk to a tenth within the limit
};

// A limit of a third of each image's pixels.
TEST(StreamedLimits, ShrunkReadsPassTheLimitForWholeImages) {
    const LimitCase cases[] = {
        {"png/pngsuite__basn4a08.png", 32, 32, true},
        {"png/image-rs__basn2c16.png", 32, 32, true},
        {"png/pngsuite__basi2c08.png", 32, 32, false}, // interlaced: read whole
        {"bmp/image-rs__rgb24.bmp", 127, 64, true},
        {"bmp/twelvemonkeys__pal8rle.bmp", 127, 64, true},
        {"bmp/image-rs__rletopdown.bmp", 127, 64, true},
        {"pnm/pillow__hopper_8bit.ppm", 128, 128, true},
        {"pnm/twelvemonkeys__feep16.pgm", 24, 7, true},
        {"pnm/commons-imaging__5x5-rgb-alpha.pam", 5, 5, true},
        {"psd/pillow__hopper.psd", 128, 128, true},
        {"psd/layered-no-merged.psd", 64, 48, false}, // layers composed whole
        {"jpeg2000/pillow__test-card-lossless.jp2", 640, 480, true},
        {"jpeg2000/pillow__9bit.j2k", 128, 128, true},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::uint64_t limit = std::uint64_t(c.width) * std::uint64_t(c.height) / 3;
        const std::string refusal = "image too large (" + std::to_string(c.width) + "x" +
                                    std::to_string(c.height) + " pixels)";
        TImageIO whole;
        whole.Params.MaxPixels = limit;
        whole.LoadFromFile(DataPath(c.file));
        EXPECT_TRUE(whole.Aborting);
        EXPECT_EQ(whole.Params.FailureReason, refusal);

        TImageIO reduced;
        reduced.Params.MaxPixels = limit;
        reduced.Params.JPEG_MinimumSize = [](int w, int h) {
            return TImageSize{std::max(1, w / 10), std::max(1, h / 10)};
        };
        reduced.LoadFromFile(DataPath(c.file));
        if (!c.reducedFits) {
            EXPECT_TRUE(reduced.Aborting);
            EXPECT_EQ(reduced.Params.FailureReason, refusal);
            continue;
        }
        ASSERT_FALSE(reduced.Aborting) << reduced.Params.FailureReason;
        EXPECT_EQ(reduced.Bitmap()->Width(), std::max(1, c.width / 10));
        EXPECT_EQ(reduced.Bitmap()->Height(), std::max(1, c.height / 10));
        EXPECT_EQ(reduced.Params.OriginalWidth, c.width);
        EXPECT_EQ(reduced.Params.OriginalHeight, c.height);
    }
}

} // namespace
} // namespace zembrask::image
