/*
 * Checks the TIFF page decoder against ImageMagick's reading of real files, and checks its failure
 * messages, page counting, pixel limit, threaded strip decoding and the tags it reports. Each
 * parameterised case decodes one page, turns it into RGB with ToRgb, and compares only the pixels
 * ToRgb marks as solid, channel by channel within the case's tolerance. Other tests patch a file's
 * bytes in memory or cut the file short to drive the decoder into named failures.
 */
#include "codecs/tiff_decode.h"
#include "support/magick_reference.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::codecs {
namespace {

using test::DataPath;
using test::ReadBytes;

// Our decoding as RGB; with alpha, `solid` tells which pixels are opaque enough that colour
// rounding through premultiplication stays small.
test::RgbImage ToRgb(const TiffImage& image, std::vector<bool>& solid) {
    test::RgbImage out;
    out.width = int(image.info.width);
    out.height = int(image.info.height);
    const std::size_t n = std::size_t(out.width) * out.height;
    out.pixels.resize(n * 3);
    // Every pixel counts as solid unless the Rgba case below says otherwise.
    solid.assign(n, true);
    // Bilevel samples are packed eight pixels to a byte, and each row is padded to a whole byte,
    // so a 460-pixel row takes (460 + 7) / 8 = 58 bytes.
    const std::size_t rowBytes = (image.info.width + 7) / 8;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* d = &out.pixels[i * 3];
        switch (image.layout) {
        case TiffLayout::Bilevel: {
            std::size_t x = i % out.width, y = i / out.width;
            // The most significant bit is the leftmost pixel and a set bit reads as white; x = 9
            // reads bit 7 - 1 = 6 of the row's second byte.
            bool white = (image.samples[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
            d[0] = d[1] = d[2] = white ? 255 : 0;
            break;
        }
        case TiffLayout::Rgb:
            std::copy(&image.samples[i * 3], &image.samples[i * 3 + 3], d);
            break;
        case TiffLayout::Rgba:
            std::copy(&image.samples[i * 4], &image.samples[i * 4 + 3], d);
            // Alpha itself is dropped from the output and only decides whether the pixel is
            // compared.
            solid[i] = image.samples[i * 4 + 3] >= 64;
            break;
        }
    }
    return out;
}

struct TiffCase {
    const char* file;
    int page;
    int width, height;
    TiffLayout layout;
    // Pages the decoder must report for the whole file, not for the chosen page.
    int pageCount;
    // Largest difference allowed on any channel of any compared pixel; 0 demands exact matches.
    int tolerance;
    // Where our file was made from another by ImageMagick, the original it was made from.
    const char* reference = nullptr;
};

class TiffAgainstMagick : public testing::TestWithParam<TiffCase> {};

TEST_P(TiffAgainstMagick, PixelsMatch) {
    const TiffCase& c = GetParam();
    auto path = DataPath(std::string("tiff/") + c.file);
    TiffImage image;
    std::string reason;
    ASSERT_TRUE(DecodeTiffPage(ReadBytes(path), c.page, image, reason)) << reason;
    EXPECT_EQ(int(image.info.width), c.width);
    EXPECT_EQ(int(image.info.height), c.height);
    EXPECT_EQ(image.layout, c.layout);
    EXPECT_EQ(image.pageCount, c.pageCount);
    // With a reference, ImageMagick reads that other file; otherwise it reads the same file, with
    // a bracketed zero-based index selecting the page.
    auto ref = c.reference ? test::MagickRgb(DataPath(std::string("tiff/") + c.reference))
                           : test::MagickRgb(path, "[" + std::to_string(c.page) + "]");
    ASSERT_EQ(ref.width, c.width);
    ASSERT_EQ(ref.height, c.height);
    std::vector<bool> opaque;
    auto ours = ToRgb(image, opaque);
    std::size_t over = 0, compared = 0;
    int worst = 0;
    // over counts channel values beyond the tolerance, not pixels, and worst keeps the largest
    // difference for the failure message.
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        if (!opaque[i])
            continue;
        ++compared;
        for (int ch = 0; ch < 3; ++ch) {
            int d = std::abs(int(ours.pixels[i * 3 + ch]) - int(ref.pixels[i * 3 + ch]));
            worst = std::max(worst, d);
            over += d > c.tolerance;
        }
    }
    // At least one pixel must have been compared, so a page made wholly of transparent pixels
    // cannot pass without any check.
    EXPECT_GT(compared, 0u);
    EXPECT_EQ(over, 0u) << "max difference " << worst;
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, TiffAgainstMagick,
    testing::Values(
        // G4, JPEG (YCbCr strips) and LZW with predictor, as pages of one file.
        TiffCase{"three_pages.tif", 0, 460, 307, TiffLayout::Bilevel, 3, 0},
        TiffCase{"three_pages.tif", 1, 256, 256, TiffLayout::Rgb, 3, 3},
        TiffCase{"three_pages.tif", 2, 32, 32, TiffLayout::Rgba, 3, 4},
        // Tiled palette, deflate, PackBits and CIE L*a*b*.
        TiffCase{"four_pages.tif", 0, 128, 128, TiffLayout::Rgb, 4, 1},
        TiffCase{"four_pages.tif", 1, 256, 256, TiffLayout::Rgb, 4, 1},
        TiffCase{"four_pages.tif", 2, 32, 32, TiffLayout::Rgba, 4, 4},
        // ImageMagick puts a and b half a step off ours; saturated colours magnify that.
        TiffCase{"four_pages.tif", 3, 256, 256, TiffLayout::Rgb, 4, 12},
        TiffCase{"commons-imaging__1pagefax.tif", 0, 1728, 1146, TiffLayout::Bilevel, 1, 0},
        TiffCase{"commons-imaging__oregon-ccitt-t4-1d-fill.tiff", 0, 300, 225, TiffLayout::Bilevel,
                 1, 0},
        TiffCase{"commons-imaging__TestJpegTiles.tiff", 0, 256, 256, TiffLayout::Rgb, 1, 3},
        TiffCase{"commons-imaging__Imaging258.tiff", 0, 64, 64, TiffLayout::Rgb, 1, 1},
        TiffCase{"commons-imaging__TransparencyTestTileAssociated.tif", 0, 100, 100,
                 TiffLayout::Rgba, 1, 2},
        TiffCase{"imagecodecs__gray.b1.tif", 1, 111, 83, TiffLayout::Bilevel, 2, 0},
        TiffCase{"imagecodecs__gray.bigendian.u2.tif", 1, 111, 83, TiffLayout::Rgb, 2, 1}),
    [](const testing::TestParamInfo<TiffCase>& testInfo) {
        // Adding the page number keeps apart the cases that read different pages of one file.
        return test::CaseName(testInfo.param.file) + "_page" + std::to_string(testInfo.param.page);
    });

TEST(TiffDecode, FailuresSayWhy) {
    auto three = ReadBytes(DataPath("tiff/three_pages.tif"));
    struct Case {
        std::vector<std::uint8_t> bytes;
        int page;
        const char* reason;
    } cases[] = {
        {three, 3, "TIFF page 3 not found"},
        {three, -1, "TIFF page -1 not found"},
        {{'G', 'I', 'F', '8', '9', 'a'}, 0, "not a TIFF file"},
    };
    // A page past the last, a negative page and a GIF header each give an exact reason string.
    for (const auto& c : cases) {
        TiffImage image;
        std::string reason;
        EXPECT_FALSE(DecodeTiffPage(c.bytes, c.page, image, reason));
        EXPECT_EQ(reason, c.reason);
    }
    // The file still counts three pages, so page 3 failed only because indices run from 0.
    EXPECT_EQ(CountTiffPages(three), 3);
}

TEST(TiffDecode, UnsupportedCompressionIsNamed) {
    // Page 0 of three_pages.tif with its compression tag (G4, 4) changed to 34712 (JPEG 2000).
    auto bytes = ReadBytes(DataPath("tiff/three_pages.tif"));
    TiffPageInfo info;
    int pages = 0;
    std::string reason;
    ASSERT_TRUE(ReadTiffPageInfo(bytes, 0, info, pages, reason));
    ASSERT_EQ(info.compression, 4);
    // The first IFD offset is read from header bytes 4 to 7 as little-endian, the byte order this
    // file is taken to use.
    std::uint32_t ifd = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | std::uint32_t(bytes[7]) << 24;
    std::uint16_t count = bytes[ifd] | bytes[ifd + 1] << 8;
    // Each IFD entry is 12 bytes after the 2-byte count: tag, type, count, then a short value in
    // bytes 8 and 9. Tag 259 is Compression.
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint8_t* e = &bytes[ifd + 2 + 12 * i];
        if ((e[0] | e[1] << 8) == 259)
            e[8] = 34712 & 0xFF, e[9] = 34712 >> 8;
    }
    TiffImage image;
    EXPECT_FALSE(DecodeTiffPage(bytes, 0, image, reason));
    EXPECT_EQ(reason, "unsupported TIFF compression 34712");
}

TEST(TiffDecode, RefusesPageOverTheLimit) {
    TiffImage image;
    std::string reason;
    // A limit one pixel below 1728 x 1146 already refuses the page, so the page is refused when
    // its pixel count exceeds the limit.
    EXPECT_FALSE(DecodeTiffPage(ReadBytes(DataPath("tiff/commons-imaging__1pagefax.tif")), 0, image,
                                reason, 1728 * 1146 - 1));
    EXPECT_EQ(reason, "image too large (1728x1146 pixels)");
}

// Strips decoded on several threads come out as one thread gives them: 8-bit RGB, grey, L*a*b*
// and YCbCr JPEG strips, strips of one row pair to many rows, three threads over the strips.
TEST(TiffDecode, StripsOnThreadsMatchOneThread) {
    const struct {
        const char* file;
        int page;
    } cases[] = {
        {"three_pages.tif", 1},
        {"four_pages.tif", 1},
        {"four_pages.tif", 3},
        {"commons-imaging__Imaging258.tiff", 0},
        {"commons-imaging__TestJpegStrips.tiff", 0},
        {"commons-imaging__TestSample.tiff", 0},
        {"commons-imaging__BigTIFFMotorolaLongStrips.tif", 0},
        {"imagecodecs__gray.bigtiff.u1.tif", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = ReadBytes(DataPath(std::string("tiff/") + c.file));
        TiffImage one, many;
        std::string reason;
        ASSERT_TRUE(DecodeTiffPage(bytes, c.page, one, reason)) << reason;
        TiffPageReader reader;
        reader.SetStripThreads(3, 0);
        ASSERT_TRUE(reader.Open(bytes, kDefaultMaxPixels, reason) &&
                    reader.Decode(c.page, many, reason))
            << reason;
        EXPECT_EQ(many.layout, one.layout);
        // Samples and warnings must match exactly, with no tolerance: threading may not change a
        // single byte.
        EXPECT_TRUE(many.samples == one.samples);
        EXPECT_EQ(many.warnings, one.warnings);
    }
    // A file cut short fails on several threads as on one.
    auto cut = ReadBytes(DataPath("tiff/commons-imaging__TestSample.tiff"));
    // Failure may come from Open or from Decode, because && skips Decode when Open fails; either
    // way, a reason must be set.
    cut.resize(cut.size() * 2 / 3);
    TiffImage image;
    std::string oneReason, manyReason;
    EXPECT_FALSE(DecodeTiffPage(cut, 0, image, oneReason));
    TiffPageReader reader;
    reader.SetStripThreads(3, 0);
    EXPECT_FALSE(reader.Open(cut, kDefaultMaxPixels, manyReason) &&
                 reader.Decode(0, image, manyReason));
    EXPECT_FALSE(manyReason.empty());
}

TEST(TiffDecode, ResolutionAndOrientationTagsAreReported) {
    TiffPageInfo info;
    int pages = 0;
    std::string reason;
    ASSERT_TRUE(ReadTiffPageInfo(ReadBytes(DataPath("tiff/commons-imaging__1pagefax.tif")), 0, info,
                                 pages, reason));
    EXPECT_TRUE(info.hasResolution);
    // Orientation 1 is the TIFF top-left default; the page count comes back through the same call.
    EXPECT_EQ(info.orientation, 1);
    EXPECT_EQ(pages, 1);
}

} // namespace
} // namespace zembrask::codecs
