// PAM ("P7") through the PNM reader: files ImageMagick wrote from PNGs read back to the PNG's
// pixels and alpha, and headers that are not what they claim fail with a reason.
#include "imageinput/format_detection.h"
#include "imageinput/image_io.h"
#include "imageinput/image_reader.h"
#include "support/test_support.h"
#include "tests/imageinput/bitmap_compare.h"

#include <gtest/gtest.h>
#include <string>

namespace zembrask::image {
namespace {

using test::DataPath;

std::vector<std::uint8_t> Bytes(const std::string& header, std::vector<std::uint8_t> raster) {
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), raster.begin(), raster.end());
    return out;
}

// Our alpha channel against ImageMagick's (opaque when either has none), within tolerance.
std::size_t AlphaOver(const TImageBitmap& bitmap, const test::RgbImage& ref, int tolerance) {
    std::size_t over = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const int ours = bitmap.HasAlphaChannel() ? bitmap.AlphaChannel()->Scanline(y)[x] : 255;
            over += std::abs(ours - int(ref.at(x, y)[0])) > tolerance;
        }
    return over;
}

// Gray and gray with alpha, RGB and RGB with alpha, 8 and 16 bits: colour as ImageMagick reads
// the PAM and as libpng reads the PNG it was made from (ImageMagick's PPM of a PNG applies the
// PNG's gamma), alpha as ImageMagick reads the PNG.
TEST(PamReader, ReadsAsThePngItWasMadeFrom) {
    const struct {
        const char* pam;
        const char* png;
        bool alpha;
        int bits, samples;
    } cases[] = {
        {"pnm/derived-pam__pngsuite_basn4a08.pam", "png/pngsuite__basn4a08.png", true, 8, 2},
        {"pnm/derived-pam__pngsuite_basi4a16.pam", "png/pngsuite__basi4a16.png", true, 16, 2},
        {"pnm/derived-pam__image-rs_basn2c16.pam", "png/image-rs__basn2c16.png", false, 16, 3},
        {"pnm/derived-pam__pngsuite_bgan6a16.pam", "png/pngsuite__bgan6a16.png", true, 16, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pam);
        const auto pam = DataPath(c.pam);
        ASSERT_EQ(DetectFileFormat(pam, true), ImageFileType::iftPXM);
        TImageIO io;
        io.LoadFromFile(pam);
        ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
        EXPECT_TRUE(io.Params.Warnings.empty());
        const TImageBitmap& bitmap = *io.Bitmap();
        EXPECT_EQ(bitmap.PixelFormat(), pf24RGB);
        EXPECT_EQ(bitmap.HasAlphaChannel(), c.alpha);
        EXPECT_EQ(io.Params.BitsPerSample, c.bits);
        EXPECT_EQ(io.Params.SamplesPerPixel, c.samples);
        const test::RgbImage colour = test::MagickRgb(pam);
        const test::RgbImage alpha = test::MagickRgb(DataPath(c.png), "", "-alpha extract");
        ASSERT_EQ(colour.width, bitmap.Width());
        ASSERT_EQ(alpha.height, bitmap.Height());
        int worst = 0;
        // Sixteen-bit samples: ImageMagick and we may round a half step apart.
        EXPECT_EQ(PixelsOver(bitmap, colour, 1, &worst), 0u) << "max difference " << worst;
        TImageIO png;
        png.LoadFromFile(DataPath(c.png));
        ASSERT_FALSE(png.Aborting) << png.Params.FailureReason;
        EXPECT_EQ(PixelsOver(bitmap, BitmapToRgb(*png.Bitmap()), 1, &worst), 0u)
            << "max difference " << worst;
        if (c.alpha) {
            EXPECT_EQ(AlphaOver(bitmap, alpha, 1), 0u);
        }
    }
}

// Hand-made rasters whose every pixel is known: black and white with 0 for black (the
// opposite of PBM), its alpha form, tuple types told by the depth alone, samples over the
// maximum, comments and blank lines in the header.
TEST(PamReader, SamplesOfEachTupleType) {
    const struct {
        std::string header;
        std::vector<std::uint8_t> raster;
        TImagePixelFormat format;
        std::vector<std::uint8_t> grey;  // per pixel, red = green = blue
        std::vector<std::uint8_t> alpha; // empty: none
    } cases[] = {
        {"P7\nWIDTH 3\nHEIGHT 1\nDEPTH 1\nMAXVAL 1\nTUPLTYPE BLACKANDWHITE\nENDHDR\n",
         {0, 1, 0},
         pf1g,
         {0, 255, 0},
         {}},
        {"P7\nWIDTH 2\nHEIGHT 1\nDEPTH 2\nMAXVAL 1\nTUPLTYPE BLACKANDWHITE_ALPHA\nENDHDR\n",
         {1, 0, 0, 1},
         pf24RGB,
         {255, 0},
         {0, 255}},
        {"P7\n# made by hand\n\nWIDTH 2\nHEIGHT 1\nDEPTH 1\nMAXVAL 4\nENDHDR\n",
         {2, 9},
         pf24RGB,
         {128, 255},
         {}},
        {"P7\r\nWIDTH 2\r\nHEIGHT 1\r\nDEPTH 2\r\nMAXVAL 1000\r\nENDHDR\n",
         {0x01, 0xF4, 0x03, 0xE8, 0x00, 0x00, 0x01, 0xF4},
         pf24RGB,
         {128, 0},
         {255, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        TImageIO io;
        io.LoadFromBuffer(Bytes(c.header, c.raster), ToInt(ImageFileType::iftPXM));
        ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
        const TImageBitmap& b = *io.Bitmap();
        ASSERT_EQ(b.PixelFormat(), c.format);
        ASSERT_EQ(b.Width(), int(c.grey.size()));
        ASSERT_EQ(b.HasAlphaChannel(), !c.alpha.empty());
        for (int x = 0; x < b.Width(); ++x) {
            const int grey = c.format == pf1g ? (b.BitPixel(x, 0) ? 255 : 0) : b.Scanline(0)[3 * x];
            EXPECT_EQ(grey, c.grey[std::size_t(x)]) << x;
            if (!c.alpha.empty()) {
                EXPECT_EQ(b.AlphaChannel()->Scanline(0)[x], c.alpha[std::size_t(x)]) << x;
            }
        }
    }
}

// Headers that do not describe a readable image fail with the reason, before any pixel.
TEST(PamReader, BrokenHeadersFailWithAReason) {
    const struct {
        std::string header;
        const char* reason;
    } cases[] = {
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\n", "PAM header without ENDHDR"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR", "PAM header without ENDHDR"},
        {"P7\nWIDTH 0\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n", "invalid PAM header line"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 65536\nENDHDR\n", "invalid PAM header line"},
        {"P7\nWIDTH 2147483648\nHEIGHT 1\nDEPTH 1\nMAXVAL 1\nENDHDR\n", "invalid PAM header line"},
        {"P7\nWIDTH -1\nHEIGHT 1\nDEPTH 1\nMAXVAL 1\nENDHDR\n", "invalid PAM header line"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nCOLOURS 3\nENDHDR\n", "invalid PAM header line"},
        {"P7\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n", "PAM header without a valid WIDTH"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n",
         "PAM depth 3 does not suit tuple type GRAYSCALE"},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE CMYK\nENDHDR\n",
         "unsupported PAM tuple type \"CMYK\""},
        {"P7\nWIDTH 1\nHEIGHT 1\nDEPTH 5\nMAXVAL 255\nENDHDR\n", "unsupported PAM tuple type"},
        {"P7 332\nWIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nENDHDR\n", "not a PAM file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        TImageIO io;
        io.LoadFromBuffer(Bytes(c.header, {0, 0, 0, 0, 0}), ToInt(ImageFileType::iftPXM));
        EXPECT_TRUE(io.Aborting);
        EXPECT_EQ(io.Params.FailureReason.rfind(c.reason, 0), 0u) << io.Params.FailureReason;
        EXPECT_TRUE(io.Bitmap()->IsEmpty());
    }
}

// Data cut short: the rows that are there are read and the loss is reported; a header of
// more pixels than the limit is refused before anything is allocated.
TEST(PamReader, ShortDataAndOversizedHeaders) {
    const std::string header = "P7\nWIDTH 2\nHEIGHT 2\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
    TImageIO io;
    io.LoadFromBuffer(Bytes(header, {255, 0, 0, 0, 0, 255, 0, 255}), ToInt(ImageFileType::iftPXM));
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_EQ(io.Params.Warnings, std::vector<std::string>{"truncated PNM data"});
    const std::uint8_t* row = io.Bitmap()->Scanline(0);
    EXPECT_EQ(std::vector<int>(row, row + 6), (std::vector<int>{0, 0, 255, 255, 0, 0}));

    TImageIO huge;
    huge.Params.MaxPixels = 1'000'000;
    huge.LoadFromBuffer(
        Bytes("P7\nWIDTH 99999\nHEIGHT 99999\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
              {}),
        ToInt(ImageFileType::iftPXM));
    EXPECT_TRUE(huge.Aborting);
    EXPECT_EQ(huge.Params.FailureReason.rfind("image too large", 0), 0u)
        << huge.Params.FailureReason;
    int width = 0, height = 0;
    const auto sized = Bytes(header, {});
    ASSERT_TRUE(FindImageReader(ImageFileType::iftPXM)->ReadSize(sized, width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
}

} // namespace
} // namespace zembrask::image
