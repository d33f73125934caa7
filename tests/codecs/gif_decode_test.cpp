/*
 * Tests the GIF decoder's frame walk, single-frame decoding and error reporting. GifFrames opens a
 * file, checks the logical screen size, then calls NextFrame until it stops returning Frame. Each
 * frame's placement and disposal is compared with the table, and only odd-numbered frames are
 * decoded with DecodeFrame, so both skipping a frame and decoding one must leave the decoder at
 * the next. The other tests use DecodeGifFrame, which picks a frame by index, and compare its
 * pixels with ImageMagick's or check the exact failure reason and the pixel limit.
 */
#include "codecs/gif_decode.h"
#include "support/magick_reference.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::codecs {
namespace {

using test::DataPath;
using test::ReadBytes;

// One frame's expected descriptor; disposal is the raw method number, compared as is with the
// decoder's value.
struct Frame {
    int left, top, width, height, disposal;
};

struct GifCase {
    const char* file;
    int screenWidth, screenHeight;
    std::vector<Frame> frames;
};

class GifFrames : public testing::TestWithParam<GifCase> {};

TEST_P(GifFrames, DescriptorsAndCount) {
    const GifCase& c = GetParam();
    auto bytes = ReadBytes(DataPath(std::string("gif/") + c.file));
    GifDecoder decoder;
    std::string reason;
    ASSERT_TRUE(decoder.Open(bytes, reason)) << reason;
    EXPECT_EQ(decoder.screen().width, c.screenWidth);
    EXPECT_EQ(decoder.screen().height, c.screenHeight);
    GifFrameInfo info;
    std::size_t k = 0;
    // The loop ends at the first step that is not a Frame, and k is then the number of frames
    // seen.
    for (; decoder.NextFrame(info, reason) == GifDecoder::Step::Frame; ++k) {
        // Stops before indexing past the table if the decoder reports more frames than expected.
        ASSERT_LT(k, c.frames.size());
        const Frame& f = c.frames[k];
        EXPECT_EQ(info.left, f.left) << k;
        EXPECT_EQ(info.top, f.top) << k;
        EXPECT_EQ(info.width, f.width) << k;
        EXPECT_EQ(info.height, f.height) << k;
        EXPECT_EQ(info.disposal, f.disposal) << k;
        if (k % 2 == 1) { // decode every other frame, pass over the rest
            std::vector<std::uint8_t> indices;
            ASSERT_TRUE(decoder.DecodeFrame(indices, reason)) << reason;
            // One index per pixel of the frame's own rectangle, not of the whole screen: 32 by 32
            // gives 1024.
            EXPECT_EQ(indices.size(), std::size_t(f.width) * f.height);
        }
    }
    // Catches a walk that ends early, which the loop alone would not notice.
    EXPECT_EQ(k, c.frames.size());
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, GifFrames,
    testing::Values(GifCase{"pillow__dispose_bgnd.gif",
                            100,
                            100,
                            {{0, 0, 100, 100, 1},
                             {5, 10, 32, 32, 2},
                             {35, 30, 32, 32, 2},
                             {62, 50, 32, 32, 2},
                             {10, 55, 32, 32, 2}}},
                    GifCase{"pillow__dispose_prev.gif",
                            100,
                            100,
                            {{0, 0, 100, 100, 1},
                             {5, 10, 32, 32, 3},
                             {35, 30, 32, 32, 3},
                             {62, 50, 32, 32, 3},
                             {10, 55, 32, 32, 3}}},
                    GifCase{"commons-imaging__no_disposal.gif",
                            11,
                            29,
                            {{0, 0, 11, 29, 1}, {2, 11, 7, 16, 1}, {2, 2, 7, 16, 1}}},
                    GifCase{"image-rs__border_touching_layers.gif",
                            100,
                            100,
                            {{0, 25, 100, 50, 1}, {25, 0, 50, 100, 1}}}),
    [](const testing::TestParamInfo<GifCase>& testInfo) {
        return test::CaseName(testInfo.param.file);
    });

// Turns one decoded frame into RGB through the palette that ActivePalette picks for it. An index
// past the end of that palette becomes a value-initialised PaletteEntry, so the lookup stays
// inside the palette.
test::RgbImage FrameToRgb(const GifImage& image) {
    test::RgbImage out;
    out.width = image.frame.width;
    out.height = image.frame.height;
    const auto& palette = ActivePalette(image.screen, image.frame);
    for (auto index : image.indices) {
        PaletteEntry e = index < palette.size() ? palette[index] : PaletteEntry{};
        out.pixels.insert(out.pixels.end(), {e.r, e.g, e.b});
    }
    return out;
}

TEST(GifDecode, InterlacedRowsComeOutInOrder) {
    auto path = DataPath("gif/image-rs__interlaced.gif");
    GifImage image;
    std::string reason;
    ASSERT_TRUE(DecodeGifFrame(ReadBytes(path), 0, image, reason)) << reason;
    EXPECT_TRUE(image.frame.interlaced);
    EXPECT_EQ(image.frameCount, 1);
    auto ref = test::MagickRgb(path);
    ASSERT_EQ(ref.width, 32);
    // Tolerance 0: the rows must already be in display order, since any interlace pass order left
    // in would move whole rows.
    auto diff = test::CompareRgb(FrameToRgb(image), ref, 0);
    EXPECT_EQ(diff.pixelsOver, 0u);
}

TEST(GifDecode, FrameOfAnAnimationMatchesItsOwnPixels) {
    // The first frame covers the whole screen, so ImageMagick's frame 0 is its pixels alone.
    auto path = DataPath("gif/pillow__transparent.gif");
    GifImage image;
    std::string reason;
    ASSERT_TRUE(DecodeGifFrame(ReadBytes(path), 0, image, reason)) << reason;
    EXPECT_GE(image.frame.transparentIndex, 0);
    // The "[0]" suffix asks ImageMagick for the first frame only.
    auto ref = test::MagickRgb(path, "[0]");
    ASSERT_EQ(ref.width, image.frame.width);
    auto ours = FrameToRgb(image);
    std::size_t compared = 0, differing = 0;
    for (std::size_t i = 0; i < image.indices.size(); ++i) {
        // Pixels equal to the transparent index are skipped, so only colours the file itself
        // defines are compared.
        if (image.indices[i] == image.frame.transparentIndex)
            continue; // ImageMagick's colour under a transparent pixel is its own choice
        ++compared;
        // Compares the three colour bytes of pixel i in both images; a false result adds one to
        // differing.
        differing += !std::equal(&ours.pixels[i * 3], &ours.pixels[i * 3 + 3], &ref.pixels[i * 3]);
    }
    // Guards against a frame that is entirely transparent, which would otherwise pass with nothing
    // compared.
    EXPECT_GT(compared, 0u);
    EXPECT_EQ(differing, 0u);
}

TEST(GifDecode, FailuresSayWhy) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        int index;
        const char* reason;
    };
    auto full = ReadBytes(DataPath("gif/pillow__dispose_bgnd.gif"));
    // Dropping the last 30 bytes leaves frame 4, the last of the five, ending inside missing data.
    std::vector<std::uint8_t> cut(full.begin(), full.end() - 30);
    // In order: bytes with no GIF signature, an index one past the five frames, a file with no
    // image in it, and a frame cut short.
    std::vector<Case> cases = {
        {{'P', 'N', 'G'}, 0, "not a GIF file"},
        {full, 5, "GIF frame not found"},
        {ReadBytes(DataPath("gif/image-rs__zero-loop-count.gif")), 0, "GIF file holds no image"},
        {cut, 4, "truncated GIF data"},
    };
    for (const auto& c : cases) {
        GifImage image;
        std::string reason;
        EXPECT_FALSE(DecodeGifFrame(c.bytes, c.index, image, reason));
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(GifDecode, RefusesFrameOverTheLimitBeforeDecoding) {
    GifImage image;
    std::string reason;
    auto bytes = ReadBytes(DataPath("gif/pillow__dispose_bgnd.gif"));
    // The last argument is the pixel limit. Setting it one below the 100 by 100 frame's 10000
    // pixels makes the decoder refuse the frame before decoding it.
    EXPECT_FALSE(DecodeGifFrame(bytes, 0, image, reason, 100 * 100 - 1));
    EXPECT_EQ(reason, "image too large (100x100 pixels)");
}

} // namespace
} // namespace zembrask::codecs
