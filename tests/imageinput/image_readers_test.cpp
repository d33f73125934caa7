/*
 * Tests the readers end to end through TImageIO's loaders. A parameterised suite compares each
 * reader's pixel format, size, alpha and pixels with ImageMagick's reading of the same file.
 * Single tests cover JPEG specifics, TIFF float scaling, PNG and BMP resolution, warnings, failure
 * reasons, size limits, file mapping, and size reads from headers. A load that fails sets Aborting
 * and Params.FailureReason, and on success leaves warnings and metadata in Params. A missing or
 * unopenable file throws TImageIOError instead.
 */
#include "imageinput/image_io.h"
#include "imageinput/image_view.h"
#include "imageinput/mapped_file.h"
#include "support/test_support.h"
#include "tests/imageinput/bitmap_compare.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>

namespace zembrask::image {
namespace {

using test::DataPath;

// The expected outcome of reading one file. The tolerance is passed to PixelsOver as the
// per-sample difference from ImageMagick that is still accepted.
struct ReadCase {
    const char* file; // under tests/data
    TImagePixelFormat format;
    int width, height;
    bool alpha;
    int tolerance;
};

class ReadAgainstMagick : public testing::TestWithParam<ReadCase> {};

// Every reader through the general loader, chosen by extension; pixels as ImageMagick reads them.
TEST_P(ReadAgainstMagick, PixelsMatch) {
    const ReadCase& c = GetParam();
    TImageIO io;
    io.LoadFromFile(DataPath(c.file));
    // Aborting means the load failed; the reason is printed with the failure.
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    const TImageBitmap& bitmap = *io.Bitmap();
    EXPECT_EQ(bitmap.PixelFormat(), c.format);
    EXPECT_EQ(bitmap.Width(), c.width);
    EXPECT_EQ(bitmap.Height(), c.height);
    EXPECT_EQ(bitmap.HasAlphaChannel(), c.alpha);
    // Params mirrors the bitmap's width. Every listed file must count as a single image, and "[0]"
    // below asks ImageMagick for the first image as well.
    EXPECT_EQ(io.Params.Width, c.width);
    EXPECT_EQ(io.Params.ImageCount, 1);
    // PngSuite files say gamma 1.0; ImageMagick would convert that to sRGB, we do not.
    const bool png = std::string(c.file).rfind("png/", 0) == 0;
    auto ref = test::MagickRgb(DataPath(c.file), "[0]", png ? "-set colorspace sRGB" : "");
    ASSERT_EQ(ref.width, c.width);
    ASSERT_EQ(ref.height, c.height);
    int worst = 0;
    // worst receives the largest difference found, reported when any sample exceeds the tolerance.
    EXPECT_EQ(PixelsOver(bitmap, ref, c.tolerance, &worst), 0u) << "max difference " << worst;
}

// Only 1-bit gray sources stay pf1g; every other case becomes pf24RGB. Tolerances above zero are
// given to 16-bit and floating-point samples, JPEG and 16-bit BMP, where the two readers may round
// differently.
INSTANTIATE_TEST_SUITE_P(
    RealFiles, ReadAgainstMagick,
    testing::Values(
        // PNG: every colour type and depth, interlaced, palette with transparency, 16-bit.
        ReadCase{"png/pngsuite__basi0g01.png", pf1g, 32, 32, false, 0},
        ReadCase{"png/pngsuite__basn0g02.png", pf24RGB, 32, 32, false, 0},
        ReadCase{"png/pngsuite__basi0g04.png", pf24RGB, 32, 32, false, 0},
        ReadCase{"png/pngsuite__basi0g08.png", pf24RGB, 32, 32, false, 0},
        ReadCase{"png/pngsuite__basi0g16.png", pf24RGB, 32, 32, false, 1},
        ReadCase{"png/pngsuite__basi2c08.png", pf24RGB, 32, 32, false, 0},
        ReadCase{"png/image-rs__basn2c16.png", pf24RGB, 32, 32, false, 1},
        ReadCase{"png/pngsuite__basi3p01.png", pf24RGB, 32, 32, false, 0},
        ReadCase{"png/pngsuite__s05n3p02.png", pf24RGB, 5, 5, false, 0},
        ReadCase{"png/pngsuite__basi3p04.png", pf24RGB, 32, 32, false, 0},
        ReadCase{"png/pngsuite__basi3p08.png", pf24RGB, 32, 32, false, 0},
        ReadCase{"png/pngsuite__basn4a08.png", pf24RGB, 32, 32, true, 0},
        ReadCase{"png/pngsuite__basi4a16.png", pf24RGB, 32, 32, true, 1},
        ReadCase{"png/pngsuite__basi6a08.png", pf24RGB, 32, 32, true, 0},
        ReadCase{"png/pngsuite__bgan6a16.png", pf24RGB, 32, 32, true, 1},
        ReadCase{"png/pngsuite__tbwn3p08.png", pf24RGB, 32, 32, true, 0},
        ReadCase{"png/pngsuite__tbbn0g04.png", pf24RGB, 32, 32, true, 0},
        ReadCase{"png/pngsuite__tbwn0g16.png", pf24RGB, 32, 32, true, 1},
        ReadCase{"png/pngsuite__s01n3p01.png", pf24RGB, 1, 1, false, 0},
        ReadCase{"png/pngsuite__s37i3p04.png", pf24RGB, 37, 37, false, 0},
        // JPEG: colour, gray (replicated), progressive.
        ReadCase{"jpeg/pillow__hopper.jpg", pf24RGB, 128, 128, false, 2},
        ReadCase{"jpeg/pillow__hopper_gray.jpg", pf24RGB, 128, 128, false, 2},
        ReadCase{"jpeg/image-rs__3.jpg", pf24RGB, 650, 470, false, 2},
        // BMP: each depth once (the codec's own tests go through all variants).
        ReadCase{"bmp/image-rs__Core_1_Bit.bmp", pf1g, 435, 353, false, 0},
        ReadCase{"bmp/pillow__pal4.bmp", pf24RGB, 127, 64, false, 0},
        ReadCase{"bmp/twelvemonkeys__pal8rle.bmp", pf24RGB, 127, 64, false, 0},
        ReadCase{"bmp/pillow__rgb16.bmp", pf24RGB, 127, 64, false, 2},
        ReadCase{"bmp/image-rs__rgb24.bmp", pf24RGB, 127, 64, false, 0},
        ReadCase{"bmp/image-rs__V4_A8_R8_G8_B8.bmp", pf24RGB, 16, 16, true, 0},
        ReadCase{"bmp/twelvemonkeys__pal8os2sp.bmp", pf24RGB, 127, 64, false, 0},
        // GIF and TIFF, single images.
        ReadCase{"gif/image-rs__interlaced.gif", pf24RGB, 32, 32, false, 0},
        ReadCase{"gif/pillow__transparent.gif", pf24RGB, 200, 150, true, 0},
        ReadCase{"tiff/image-rs__fax4.tiff", pf1g, 460, 307, false, 0},
        ReadCase{"tiff/commons-imaging__TestJpegTiles.tiff", pf24RGB, 256, 256, false, 3},
        ReadCase{"tiff/commons-imaging__IndexColorPaletteTiled.tif", pf24RGB, 128, 128, false, 1},
        // BigTIFF in either byte order, strips and tiles; 32-bit floating-point samples.
        ReadCase{"tiff/commons-imaging__BigTIFFMotorolaLongStrips.tif", pf24RGB, 64, 64, false, 0},
        ReadCase{"tiff/commons-imaging__BigTIFFLong8Tiles.tif", pf24RGB, 64, 64, false, 0},
        ReadCase{"tiff/image-rs__rgb32f_bw.tiff", pf24RGB, 32, 32, false, 1}),
    [](const testing::TestParamInfo<ReadCase>& testInfo) {
        // Test names are derived from the data file's path.
        return test::CaseName(testInfo.param.file);
    });

TEST(JpegReader, GrayComesOutWithThreeEqualChannels) {
    TImageIO io;
    io.LoadFromFile(DataPath("jpeg/pillow__hopper_gray.jpg"));
    ASSERT_FALSE(io.Aborting);
    const TImageBitmap& b = *io.Bitmap();
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            // pf24RGB keeps three bytes per pixel, so pixel x starts 3 * x bytes into its row.
            const std::uint8_t* p = b.Scanline(y) + 3 * x;
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
        }
}

TEST(JpegReader, CmykGoesThroughTheProfileCloseToImageMagick) {
    // ImageMagick multiplies the inverted samples; the press profile gives duller, darker
    // colours of the same picture, so only the average difference is bounded here.
    auto path = DataPath("jpeg/pillow__pil_sample_cmyk.jpg");
    TImageIO io;
    io.LoadFromFile(path);
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_EQ(io.Bitmap()->PixelFormat(), pf24RGB);
    // Converting both sides to packed RGB lets samples be compared index by index. The bound of 40
    // is a mean absolute difference per sample out of 255.
    auto ours = BitmapToRgb(*io.Bitmap());
    auto ref = test::MagickRgb(path);
    ASSERT_EQ(ref.width, ours.width);
    double total = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i)
        total += std::abs(int(ours.pixels[i]) - int(ref.pixels[i]));
    EXPECT_LT(total / ours.pixels.size(), 40.0);
    // The EXIF resolution stands in for the missing JFIF density.
    EXPECT_EQ(io.Params.DpiX, 72);
    EXPECT_EQ(io.Params.DpiY, 72);
}

TEST(JpegReader, OrientationIsAppliedOnlyWhenAsked) {
    struct Case {
        const char* file;
        int storedWidth, storedHeight;
    } cases[] = {
        {"jpeg/pillow__hopper_orientation_6.jpg", 128, 128},
        {"jpeg/pillow__hopper_orientation_7.jpg", 128, 128},
        {"jpeg/pillow__orientation_rectangle.jpg", 2, 1}, // orientation 8
    };
    // With orientation 6, 7 or 8 the sides swap. Read plainly, a file keeps its stored width and
    // matches ImageMagick's plain read. With JPEG_EnableAdjustOrientation set, the width becomes
    // the stored height and the result must match ImageMagick's -auto-orient. The 2 x 1 rectangle
    // comes out 1 wide.
    for (const auto& c : cases) {
        auto path = DataPath(c.file);
        TImageIO plain;
        plain.LoadFromFile(path);
        ASSERT_FALSE(plain.Aborting) << c.file;
        EXPECT_EQ(plain.Bitmap()->Width(), c.storedWidth) << c.file;
        EXPECT_EQ(PixelsOver(*plain.Bitmap(), test::MagickRgb(path), 2), 0u) << c.file;

        TImageIO turned;
        turned.Params.JPEG_EnableAdjustOrientation = true;
        turned.LoadFromFile(path);
        ASSERT_FALSE(turned.Aborting) << c.file;
        EXPECT_EQ(turned.Bitmap()->Width(), c.storedHeight) << c.file;
        auto ref = test::MagickRgb(path, "", "-auto-orient");
        ASSERT_EQ(ref.width, turned.Bitmap()->Width()) << c.file;
        EXPECT_EQ(PixelsOver(*turned.Bitmap(), ref, 2), 0u) << c.file;
    }
}

TEST(JpegReader, ResolutionRules) {
    auto hopper = test::ReadBytes(DataPath("jpeg/pillow__hopper.jpg"));
    struct Case {
        int unit, density;
        int dpi;
    } cases[] = {
        {1, 96, 96},   // as stored
        {2, 118, 299}, // dots per centimetre, truncated
        {0, 1, 1},     // aspect ratio only, no EXIF
    };
    // hopper.jpg's JFIF segment starts at byte 2: unit at 13, densities at 14 and 16.
    ASSERT_EQ(std::string(hopper.begin() + 6, hopper.begin() + 10), "JFIF");
    // Each case patches a copy: byte 13 takes the unit, and both densities are written big-endian.
    // 118 becomes 0x00, 0x76 at 14/15 and 16/17.
    for (const auto& c : cases) {
        auto bytes = hopper;
        bytes[13] = std::uint8_t(c.unit);
        bytes[14] = bytes[16] = std::uint8_t(c.density >> 8);
        bytes[15] = bytes[17] = std::uint8_t(c.density & 0xFF);
        TImageIO io;
        // The type is given explicitly because a buffer has no extension to choose the reader by.
        io.LoadFromBuffer(bytes, ToInt(ImageFileType::iftJPEG));
        ASSERT_FALSE(io.Aborting);
        EXPECT_EQ(io.Params.DpiX, c.dpi) << c.unit;
        EXPECT_EQ(io.Params.DpiY, c.dpi) << c.unit;
    }
}

TEST(JpegReader, TruncatedDataIsReadWithAWarning) {
    TImageIO io;
    io.LoadFromFile(DataPath("jpeg/pillow__truncated_jpeg.jpg"));
    // A truncated stream still yields its full 100-pixel width. The warning is counted in
    // JPEG_WarningTotal and is the last entry in Warnings.
    EXPECT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_EQ(io.Bitmap()->Width(), 100);
    EXPECT_GE(io.Params.JPEG_WarningTotal, 1);
    ASSERT_FALSE(io.Params.Warnings.empty());
    EXPECT_EQ(io.Params.Warnings.back(), "truncated JPEG data");
}

// A JPEG wrapped in a short prefix (which detection accepts) reads as the plain file does.
TEST(JpegReader, BehindAShortPrefixReadsLikeThePlainFile) {
    const auto jpeg = test::ReadBytes(DataPath("jpeg/pillow__hopper.jpg"));
    TImageIO plain;
    plain.LoadFromFile(DataPath("jpeg/pillow__hopper.jpg"));
    ASSERT_FALSE(plain.Aborting);
    test::TempDir dir;
    // Prefix lengths from 1 to 149 bytes. The 12-byte case carries the header named in the comment
    // below, and the others are filler. ReadImageSize must see through the prefix as well.
    for (std::size_t prefix : {1u, 12u, 100u, 149u}) {
        std::vector<std::uint8_t> wrapped(prefix, 'x');
        if (prefix == 12)
            std::copy_n("JFIF\0\0\0\0", 8, wrapped.begin()); // the writer's stream header
        wrapped.insert(wrapped.end(), jpeg.begin(), jpeg.end());
        test::WriteBytes(dir / "wrapped.jpg", wrapped.data(), wrapped.size());
        TImageIO io;
        io.LoadFromFile(dir / "wrapped.jpg");
        ASSERT_FALSE(io.Aborting) << prefix << ": " << io.Params.FailureReason;
        // Pixel-for-pixel equality with the unwrapped file, not a tolerance.
        EXPECT_EQ(BitmapToRgb(*io.Bitmap()).pixels, BitmapToRgb(*plain.Bitmap()).pixels) << prefix;
        int w = 0, h = 0;
        EXPECT_TRUE(ReadImageSize(dir / "wrapped.jpg", w, h));
        EXPECT_EQ(w, 128);
    }
}

// Damage a decoder recovers from comes with the image as warnings (what libtiff said), while
// untidy directories (here: tags out of order) are not worth a word.
TEST(Readers, WarningsTravelWithTheImage) {
    struct Case {
        const char* file;
        std::vector<std::string> said;
        std::vector<std::string> notSaid;
    } const cases[] = {
        {"tiff/pillow__crash-74d2a78403a5a59db1fb0a2b8735ac068a75f6e3.tif",
         {"Bad code word", "Line length mismatch"},
         {"not sorted"}},
        {"jpeg/pillow__truncated_jpeg.jpg", {"truncated JPEG data"}, {}},
        {"tiff/three_pages.tif", {}, {}},
        {"tiff/commons-imaging__1pagefax.tif", {}, {}},
        {"jpeg/pillow__hopper.jpg", {}, {}},
    };
    // Warnings are joined with newlines so each expected phrase can be searched as a substring. A
    // case with nothing to say must produce no warnings at all.
    for (const Case& c : cases) {
        TImageIO io;
        io.LoadFromFile(DataPath(c.file));
        ASSERT_FALSE(io.Aborting) << c.file << ": " << io.Params.FailureReason;
        std::string all;
        for (const std::string& w : io.Params.Warnings)
            all += w + "\n";
        EXPECT_EQ(all.empty(), c.said.empty()) << c.file << ": " << all;
        for (const std::string& s : c.said) {
            EXPECT_NE(all.find(s), std::string::npos) << c.file << ": " << all;
        }
        for (const std::string& s : c.notSaid) {
            EXPECT_EQ(all.find(s), std::string::npos) << c.file << ": " << all;
        }
    }
}

// Samples wider than 8 bits that libtiff's RGBA interface refuses: an elevation model in
// 32-bit floating point, tiled, whose values run far beyond 0..1, spans black to white.
TEST(TiffReader, FloatingPointSamplesAreScaledToTheirRange) {
    TImageIO io;
    io.LoadFromFile(DataPath("tiff/commons-imaging__USGS_13_n38w077_dir5.tiff"));
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    ASSERT_EQ(io.Bitmap()->Width(), 338);
    EXPECT_EQ(io.Params.BitsPerSample, 32);
    const auto rgb = BitmapToRgb(*io.Bitmap());
    // A lowest of 0 and a highest of 255 show the samples are stretched to the image's own range.
    // The three equal channels show the result is gray.
    int lowest = 255, highest = 0;
    std::set<int> levels;
    for (std::size_t i = 0; i < rgb.pixels.size(); i += 3) {
        EXPECT_TRUE(rgb.pixels[i] == rgb.pixels[i + 1] && rgb.pixels[i] == rgb.pixels[i + 2]);
        lowest = std::min<int>(lowest, rgb.pixels[i]);
        highest = std::max<int>(highest, rgb.pixels[i]);
        levels.insert(rgb.pixels[i]);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 255);
    EXPECT_GT(levels.size(), 100u); // a relief, not a black-and-white mask
}

TEST(PngReader, ResolutionFromThePhysicalSizeChunk) {
    TImageIO io;
    io.LoadFromFile(DataPath("png/commons-imaging__trns-gray.png")); // 2835 per metre
    ASSERT_FALSE(io.Aborting);
    // 2835 per metre times 0.0254 is 72.009, giving 72. The second load reuses io, and a file with
    // no physical-size chunk gets 300.
    EXPECT_EQ(io.Params.DpiX, 72);
    io.LoadFromFile(DataPath("png/pngsuite__basi0g08.png")); // none
    EXPECT_EQ(io.Params.DpiX, 300);
}

// A resolution on one axis only is no resolution: the pixels stay square.
TEST(BmpReader, ResolutionOnBothAxesOrNeither) {
    const auto rle4 = test::ReadBytes(DataPath("bmp/commons-imaging__rle4.bmp"));
    struct Case {
        std::int32_t perMetreX, perMetreY;
        int dpiX, dpiY;
    } cases[] = {
        {2835, 2835, 72, 72}, {8031, 3858, 204, 98}, {2835, 0, 300, 300},
        {0, 3858, 300, 300},  {0, 0, 300, 300},      {-2835, 2835, 300, 300},
    };
    for (const auto& c : cases) {
        auto bytes = rle4; // info header: pixels per metre at bytes 38 and 42
        for (int i = 0; i < 4; ++i) {
            // Little-endian bytes. The uint32 cast makes -2835 store its two's complement bytes.
            bytes[38 + i] = std::uint8_t(std::uint32_t(c.perMetreX) >> (8 * i));
            bytes[42 + i] = std::uint8_t(std::uint32_t(c.perMetreY) >> (8 * i));
        }
        TImageIO io;
        io.LoadFromBuffer(bytes, ToInt(ImageFileType::iftBMP));
        ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
        EXPECT_EQ(io.Params.DpiX, c.dpiX) << c.perMetreX << " " << c.perMetreY;
        EXPECT_EQ(io.Params.DpiY, c.dpiY) << c.perMetreX << " " << c.perMetreY;
    }
}

TEST(Readers, FailuresAbortWithAShortReason) {
    struct Case {
        const char* file;
        const char* reason; // the start of it
    } cases[] = {
        {"png/pngsuite__xc1n0g08.png", "corrupt PNG data"},
        {"png/pillow__truncated_image.png", "truncated PNG data"},
        {"bmp/pillow__badbitcount.bmp", "unsupported BMP bit depth"},
        {"gif/image-rs__zero-loop-count.gif", "GIF file holds no image"},
        {"jpeg/twelvemonkeys__testimg_rgb.jpg", "this kind of JPEG is not supported"}, // lossless
        {"jpeg/imagecodecs__gray.u2.jpg",
         "this kind of JPEG is not supported (Unsupported JPEG data precision 12)"},
    };
    for (const auto& c : cases) {
        // The view first holds a good image, so each failure is checked on a loader that already
        // has a bitmap. The reason is matched as a prefix, and the 12-bit case shows the decoder's
        // message appended in parentheses.
        TImageView view;
        view.IO().LoadFromFile(DataPath("png/pngsuite__basi2c08.png"));
        ASSERT_FALSE(view.IO().Aborting);
        view.IO().LoadFromFile(DataPath(c.file));
        EXPECT_TRUE(view.IO().Aborting) << c.file;
        EXPECT_EQ(view.IO().Params.FailureReason.rfind(c.reason, 0), 0u)
            << c.file << ": " << view.IO().Params.FailureReason;
    }
}

TEST(Readers, PngNamedJpgFailsThroughTheGeneralLoader) {
    test::TempDir dir;
    auto png = test::ReadBytes(DataPath("png/pngsuite__basi2c08.png"));
    test::WriteBytes(dir / "photo.jpg", png.data(), png.size());
    TImageView view;
    view.IO().LoadFromFile(DataPath("bmp/pillow__pal4.bmp"));
    ASSERT_FALSE(view.IO().Aborting);
    const auto before = BitmapToRgb(view.Bitmap());
    // PNG content under a .jpg name goes to the JPEG reader, which refuses it. The view keeps the
    // previous 127-pixel-wide BMP unchanged.
    view.IO().LoadFromFile(dir / "photo.jpg");
    EXPECT_TRUE(view.IO().Aborting);
    EXPECT_EQ(view.IO().Params.FailureReason, "not a JPEG file");
    EXPECT_EQ(BitmapToRgb(view.Bitmap()).pixels, before.pixels);
    EXPECT_EQ(view.Bitmap().Width(), 127);
}

TEST(Readers, UnknownExtensionAndMissingFile) {
    TImageIO io;
    io.LoadFromFile(DataPath("tiff/make_multipage.py"));
    EXPECT_TRUE(io.Aborting);
    // An unknown extension and an empty path only abort. A missing file throws, with a message
    // starting with the quoted path, and so does the GIF-specific loader.
    EXPECT_EQ(io.Params.FailureReason, "unknown file extension \".py\"");
    io.LoadFromFile("");
    EXPECT_TRUE(io.Aborting);
    try {
        io.LoadFromFile(DataPath("png/no-such-file.png"));
        FAIL() << "no error raised";
    } catch (const TImageIOError& e) {
        const std::string expected =
            "Cannot open file \"" + DataPath("png/no-such-file.png").string() + "\". ";
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
    EXPECT_THROW(io.LoadFromFileGIF(DataPath("gif/missing.gif")), TImageIOError);
}

TEST(Readers, DecompressionBombIsRefusedBeforeAllocating) {
    const char* files[] = {"jpeg/pillow__hopper.jpg", "png/pngsuite__basi2c08.png",
                           "bmp/image-rs__rgb24.bmp", "gif/image-rs__interlaced.gif",
                           "tiff/image-rs__fax4.tiff"};
    for (const char* file : files) {
        TImageIO io;
        // The smallest of these images is 32 x 32 = 1024 pixels, already over the limit of 1000,
        // so every one must be refused and leave the bitmap empty.
        io.Params.MaxPixels = 1000;
        io.LoadFromFile(DataPath(file));
        EXPECT_TRUE(io.Aborting) << file;
        EXPECT_EQ(io.Params.FailureReason.rfind("image too large", 0), 0u)
            << file << ": " << io.Params.FailureReason;
        EXPECT_TRUE(io.Bitmap()->IsEmpty()) << file;
    }
}

// A 1 x 1 bitmap at the start of a large sparse file.
void WriteSparseBmp(const std::filesystem::path& file, std::uint64_t size) {
    // 58 bytes: a 14-byte file header, a 40-byte info header, and one 24-bit pixel padded to a
    // 4-byte row. put32 writes little-endian. The fields set are file size 58, pixel offset 54,
    // info header size 40, width 1, height 1, 1 plane and 24 bits per pixel.
    std::vector<std::uint8_t> bmp(58, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = std::uint8_t(v >> (8 * i));
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put32(2, 58), put32(10, 54), put32(14, 40), put32(18, 1), put32(22, 1);
    bmp[26] = 1, bmp[28] = 24;
    bmp[54] = 0x10, bmp[55] = 0x20, bmp[56] = 0x30;
    test::WriteBytes(file, bmp.data(), bmp.size());
    // Extending the file with resize_file adds zeros past the 58 bytes the headers describe, so
    // the reader has no reason to touch them.
    std::filesystem::resize_file(file, size);
}

long MaxResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is a peak, so a difference of two readings measures how far residence grew in
    // between.
    return usage.ru_maxrss;
}

// Files are mapped, not copied: memory follows what the reader touches. A file larger than
// any image we read is refused before reading.
TEST(Readers, FilesAreMappedNotCopied) {
    test::TempDir dir;
    const auto big = dir / "big.bmp";
    // A 1 GiB file, whereas growth must stay under 256 * 1024 kilobytes (256 MiB), so the file
    // cannot have been read whole into memory.
    WriteSparseBmp(big, std::uint64_t{1} << 30);
    const long before = MaxResidentKilobytes();
    TImageIO io;
    io.LoadFromFile(big);
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_EQ(io.Bitmap()->Width(), 1);
    EXPECT_LT(MaxResidentKilobytes() - before, 256 * 1024);

    const auto huge = dir / "huge.bmp";
    // One byte over kMaxImageFileBytes, which must be refused with an error rather than an abort.
    WriteSparseBmp(huge, kMaxImageFileBytes + 1);
    try {
        io.LoadFromFile(huge);
        ADD_FAILURE() << "no error raised";
    } catch (const TImageIOError& e) {
        EXPECT_NE(std::string(e.what()).find("larger than any image"), std::string::npos)
            << e.what();
    }
    // A path that does not exist throws. So does the same name once it is a directory.
    EXPECT_THROW(io.LoadFromFile(dir.path() / "folder.bmp"), TImageIOError);
    std::filesystem::create_directory(dir / "folder.bmp");
    EXPECT_THROW(io.LoadFromFile(dir / "folder.bmp"), TImageIOError);
}

TEST(Readers, FirstImageSizeFromHeadersAlone) {
    struct Case {
        const char* file;
        int width, height;
    } cases[] = {
        {"jpeg/image-rs__3.jpg", 650, 470},
        {"png/pngsuite__s37i3p04.png", 37, 37},
        {"bmp/image-rs__Core_1_Bit.bmp", 435, 353},
        {"gif/pillow__dispose_bgnd.gif", 100, 100},
        {"tiff/three_pages.tif", 460, 307},
        {"gif/image-rs__issue_1455_oversized.gif", 16, 16},
    };
    for (const auto& c : cases) {
        int w = -1, h = -1;
        // Only headers are read: a multi-page TIFF reports its first page.
        EXPECT_TRUE(ReadImageSize(DataPath(c.file), w, h)) << c.file;
        EXPECT_EQ(w, c.width) << c.file;
        EXPECT_EQ(h, c.height) << c.file;
    }
    int w = -1, h = -1;
    // A missing file returns false and resets the width from -1 to 0.
    EXPECT_FALSE(ReadImageSize(DataPath("png/missing.png"), w, h));
    EXPECT_EQ(w, 0);
}

} // namespace
} // namespace zembrask::image
