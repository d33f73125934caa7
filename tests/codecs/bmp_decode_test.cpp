/*
 * Checks the BMP decoder against ImageMagick's reading of real sample files, and checks its
 * failure messages. Each parameterised case decodes one file with DecodeBmp and checks the header
 * fields and layout. ToRgb then flattens the result to three bytes per pixel, and it is compared
 * with ImageMagick's pixels for the same file, or for a substitute file when the case names one.
 * The standalone tests cover exact rejection reasons, a 2-bit palette, alpha from bit fields, the
 * size limit, and how cut-short input is either kept whole or refused with a reason.
 */
#include "codecs/bmp_decode.h"
#include "support/magick_reference.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <set>

namespace zembrask::codecs {
namespace {

using test::DataPath;
using test::ReadBytes;

// Builds the RGB view that CompareRgb needs. Indexed samples hold one palette index per pixel,
// which is looked up in the palette. Rgb samples hold 3 bytes per pixel and Rgba samples hold 4,
// so pixel 5 of an Rgba image starts at sample 20 and its fourth byte, alpha, is never copied.
test::RgbImage ToRgb(const BmpImage& image) {
    test::RgbImage out;
    out.width = image.info.width;
    out.height = image.info.height;
    // Casting the width to size_t makes the multiplication happen in size_t, so the pixel count is
    // not computed in the width's own type.
    const std::size_t n = std::size_t(out.width) * out.height;
    out.pixels.resize(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* s = nullptr;
        // Holds the looked-up colour so that both branches end in the single copy through s below.
        std::uint8_t fromPalette[3];
        if (image.layout == BmpLayout::Indexed) {
            const PaletteEntry& e = image.palette[image.samples[i]];
            fromPalette[0] = e.r, fromPalette[1] = e.g, fromPalette[2] = e.b;
            s = fromPalette;
        } else {
            s = &image.samples[i * (image.layout == BmpLayout::Rgba ? 4 : 3)];
        }
        std::copy(s, s + 3, &out.pixels[i * 3]);
    }
    return out;
}

// Expected decoder results for one sample file; the optional reference is read only by
// ImageMagick, never by the decoder.
struct BmpCase {
    const char* file;
    int width, height, bits;
    BmpLayout layout;
    // Where ImageMagick misreads the file, the same picture in a form it reads right.
    const char* reference = nullptr;
};

class BmpAgainstMagick : public testing::TestWithParam<BmpCase> {};

TEST_P(BmpAgainstMagick, PixelsMatch) {
    const BmpCase& c = GetParam();
    auto path = DataPath(std::string("bmp/") + c.file);
    auto bytes = ReadBytes(path);
    BmpImage image;
    std::string reason;
    // ASSERT stops the case here, because everything below reads the decoded image.
    ASSERT_TRUE(DecodeBmp(bytes, image, reason)) << reason;
    EXPECT_EQ(image.info.width, c.width);
    EXPECT_EQ(image.info.height, c.height);
    EXPECT_EQ(image.info.bitsPerPixel, c.bits);
    EXPECT_EQ(image.layout, c.layout);
    // Every file in this suite is complete, so a truncation flag would mean the decoder misjudged
    // the data size.
    EXPECT_FALSE(image.truncated);
    // With no substitute named, the reference is ImageMagick's reading of the very bytes decoded
    // above.
    auto ref = test::MagickRgb(c.reference ? DataPath(std::string("bmp/") + c.reference) : path);
    ASSERT_EQ(ref.width, c.width);
    ASSERT_EQ(ref.height, c.height);
    // The 2 is the tolerance handed to CompareRgb, and the case passes only when no pixel is
    // counted over it.
    auto diff = test::CompareRgb(ToRgb(image), ref, 2);
    EXPECT_EQ(diff.pixelsOver, 0u) << "max difference " << diff.maxDifference;
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, BmpAgainstMagick,
    testing::Values(BmpCase{"image-rs__Core_1_Bit.bmp", 435, 353, 1, BmpLayout::Indexed},
                    BmpCase{"image-rs__Info_1_Bit_Top_Down.bmp", 6, 6, 1, BmpLayout::Indexed},
                    BmpCase{"pillow__1.bmp", 100, 67, 1, BmpLayout::Indexed},
                    BmpCase{"pillow__pal4.bmp", 127, 64, 4, BmpLayout::Indexed},
                    BmpCase{"commons-imaging__rle4.bmp", 5, 5, 4, BmpLayout::Indexed},
                    BmpCase{"twelvemonkeys__pal8.bmp", 127, 64, 8, BmpLayout::Indexed},
                    BmpCase{"twelvemonkeys__pal8topdown.bmp", 127, 64, 8, BmpLayout::Indexed},
                    BmpCase{"twelvemonkeys__pal8rle.bmp", 127, 64, 8, BmpLayout::Indexed},
                    BmpCase{"twelvemonkeys__pal8os2.bmp", 127, 64, 8, BmpLayout::Indexed},
                    // OS/2 1.x with 252 palette entries: the pixels start right after them.
                    BmpCase{"twelvemonkeys__pal8os2sp.bmp", 127, 64, 8, BmpLayout::Indexed,
                            "twelvemonkeys__pal8.bmp"},
                    BmpCase{"twelvemonkeys__pal8os2v2.bmp", 127, 64, 8, BmpLayout::Indexed,
                            "twelvemonkeys__pal8.bmp"},
                    BmpCase{"twelvemonkeys__pal8os2v2-16.bmp", 127, 64, 8, BmpLayout::Indexed},
                    BmpCase{"image-rs__pal8v4.bmp", 127, 64, 8, BmpLayout::Indexed},
                    BmpCase{"image-rs__pal8v5.bmp", 127, 64, 8, BmpLayout::Indexed},
                    BmpCase{"pillow__rgb16.bmp", 127, 64, 16, BmpLayout::Rgb},
                    BmpCase{"pillow__rgb16-565pal.bmp", 127, 64, 16, BmpLayout::Rgb},
                    BmpCase{"image-rs__V4_R5_G6_B5.bmp", 16, 16, 16, BmpLayout::Rgb},
                    BmpCase{"image-rs__Info_X1_R5_G5_B5_Top_Down.bmp", 6, 6, 16, BmpLayout::Rgb},
                    BmpCase{"image-rs__V3_X4_R4_G4_B4_Top_Down.bmp", 6, 6, 16, BmpLayout::Rgb,
                            "image-rs__Info_X1_R5_G5_B5_Top_Down.bmp"},
                    BmpCase{"image-rs__rgb24.bmp", 127, 64, 24, BmpLayout::Rgb},
                    // Masks in the header (an alpha one too) over plain rows, as ImageMagick
                    // writes them: they do not apply.
                    BmpCase{"derived__rgb24-v5-magick.bmp", 31, 16, 24, BmpLayout::Rgb},
                    BmpCase{"image-rs__V3_X8_R8_G8_B8.bmp", 6, 6, 32, BmpLayout::Rgb},
                    BmpCase{"image-rs__rgb32-111110.bmp", 127, 64, 32, BmpLayout::Rgb},
                    BmpCase{"pillow__rgb32h52.bmp", 127, 64, 32, BmpLayout::Rgb},
                    BmpCase{"image-rs__V4_A8_R8_G8_B8.bmp", 16, 16, 32, BmpLayout::Rgba},
                    BmpCase{"image-rs__V5_A8_R8_G8_B8_Rgb.bmp", 32, 32, 32, BmpLayout::Rgb}),
    [](const testing::TestParamInfo<BmpCase>& testInfo) {
        // Turns the file name into the gtest case name, so each sample reports under its own name.
        return test::CaseName(testInfo.param.file);
    });

// The reasons are compared as whole strings, so any change to the decoder's wording for these
// errors must be made here too.
TEST(BmpDecode, RejectsWithReason) {
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"pillow__badbitcount.bmp", "unsupported BMP bit depth 30000"},
        {"twelvemonkeys__rgb24jpeg.bmp", "unsupported BMP compression 4"},
        {"image-rs__rgb24rle24.bmp", "unsupported OS/2 BMP compression 4"},
    };
    for (const auto& c : cases) {
        BmpImage image;
        std::string reason;
        EXPECT_FALSE(DecodeBmp(ReadBytes(DataPath(std::string("bmp/") + c.file)), image, reason))
            << c.file;
        EXPECT_EQ(reason, c.reason) << c.file;
    }
}

TEST(BmpDecode, TwoBitsPerPixel) {
    // ImageMagick cannot read 2-bit bitmaps; this one holds four shades of grey.
    BmpImage image;
    std::string reason;
    ASSERT_TRUE(DecodeBmp(ReadBytes(DataPath("bmp/pillow__pal2.bmp")), image, reason)) << reason;
    ASSERT_EQ(image.layout, BmpLayout::Indexed);
    // Gathers the distinct palette indices the picture uses: exactly four, and each must map to an
    // entry with equal red, green and blue.
    std::set<std::uint8_t> used(image.samples.begin(), image.samples.end());
    EXPECT_EQ(used.size(), 4u);
    for (auto index : used) {
        const PaletteEntry& e = image.palette[index];
        EXPECT_TRUE(e.r == e.g && e.g == e.b);
    }
}

TEST(BmpDecode, AlphaBitFieldsGiveAlpha) {
    BmpImage image;
    std::string reason;
    ASSERT_TRUE(DecodeBmp(ReadBytes(DataPath("bmp/twelvemonkeys__rgba32abf.bmp")), image, reason))
        << reason;
    ASSERT_EQ(image.layout, BmpLayout::Rgba);
    int clear = 0, opaque = 0;
    // In Rgba layout every fourth sample, starting at index 3, is alpha. The test needs at least
    // one pixel at 255 and at least one below it, so alpha is really being read from the mask.
    for (std::size_t i = 3; i < image.samples.size(); i += 4)
        (image.samples[i] == 255 ? opaque : clear) += 1;
    EXPECT_GT(clear, 0);
    EXPECT_GT(opaque, 0);
}

TEST(BmpDecode, RefusesHugeImageBeforeAllocating) {
    // 6 x 2147483647 pixels claimed by a 128-byte file.
    BmpImage image;
    std::string reason;
    auto bytes = ReadBytes(DataPath("bmp/image-rs__Bad_height.bmp"));
    EXPECT_FALSE(DecodeBmp(bytes, image, reason));
    // rfind with position 0 only matches at the start, so this is a prefix check that leaves the
    // dimensions in the message free to vary.
    EXPECT_EQ(reason.rfind("image too large", 0), 0u) << reason;
    BmpInfo info;
    // Reading only the header still succeeds and reports the claimed height, so the refusal comes
    // from DecodeBmp's size check and not from header parsing.
    ASSERT_TRUE(ReadBmpInfo(bytes, info, reason));
    EXPECT_EQ(info.height, 2147483647);
}

TEST(BmpDecode, ShortFileKeepsRowsPresentAndSaysSo) {
    BmpImage image;
    std::string reason;
    ASSERT_TRUE(DecodeBmp(ReadBytes(DataPath("bmp/twelvemonkeys__shortfile.bmp")), image, reason));
    EXPECT_TRUE(image.truncated);
    EXPECT_EQ(image.info.width, 127);
    // Even when truncated, the sample buffer keeps its full 127 by 64 size at one byte per pixel,
    // rather than being cut to the rows actually present.
    EXPECT_EQ(image.samples.size(), 127u * 64u);
}

TEST(BmpDecode, EveryTruncationOfAFileFailsOrDecodesCleanly) {
    auto bytes = ReadBytes(DataPath("bmp/twelvemonkeys__pal8rle.bmp"));
    // Steps through cut lengths 0, 97, 194 and so on, so the empty input is tried as well. Each
    // result must be a full-size image or a failure that gives a non-empty reason.
    for (std::size_t n = 0; n < bytes.size(); n += 97) {
        BmpImage image;
        std::string reason;
        if (DecodeBmp(std::span(bytes.data(), n), image, reason))
            EXPECT_EQ(image.samples.size(), 127u * 64u);
        else
            EXPECT_FALSE(reason.empty());
    }
}

} // namespace
} // namespace zembrask::codecs
