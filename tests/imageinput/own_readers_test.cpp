#include "imageinput/format_detection.h"
#include "imageinput/image_io.h"
#include "imageinput/image_reader.h"
#include "imageinput/pcx_decode.h"
#include "support/test_support.h"
#include "tests/imageinput/bitmap_compare.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>

namespace zembrask::image {
namespace {

using test::DataPath;

enum class Ref {
    Magick,         // ImageMagick as it is
    MagickOriented, // ImageMagick after -auto-orient (it leaves Targa origins as metadata)
    GraphicsMagick, // ImageMagick reads monochrome PCX inverted; GraphicsMagick does not
};

struct OwnCase {
    const char* file;  // under tests/data
    const char* frame; // ImageMagick's frame of the image we read by default
    TImagePixelFormat format;
    int width, height;
    bool alpha;
    int imageCount;
    int tolerance;
    Ref ref = Ref::Magick;
};

// Names each case by its file in test listings, instead of a dump of the struct's bytes.
void PrintTo(const OwnCase& c, std::ostream* os) {
    *os << c.file;
}

test::RgbImage GmRgb(const std::filesystem::path& file) {
    test::TempDir dir;
    auto out = dir / "ref.ppm";
    auto r = test::Run("/usr/bin/gm convert " + test::Quote(file.string()) + " -depth 8 " +
                       test::Quote("ppm:" + out.string()));
    return r.exitCode == 0 ? test::ReadPPM(out) : test::RgbImage{};
}

class OwnReaderAgainstReference : public testing::TestWithParam<OwnCase> {};

// Each reader through the general loader, chosen by extension; pixels as an independent
// decoder reads them.
TEST_P(OwnReaderAgainstReference, PixelsMatch) {
    const OwnCase& c = GetParam();
    const auto path = DataPath(c.file);
    EXPECT_NE(DetectFileFormat(path, true), ImageFileType::iftUnknown) << c.file;
    TImageIO io;
    io.LoadFromFile(path);
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_TRUE(io.Params.Warnings.empty());
    const TImageBitmap& bitmap = *io.Bitmap();
    EXPECT_EQ(bitmap.PixelFormat(), c.format);
    EXPECT_EQ(bitmap.Width(), c.width);
    EXPECT_EQ(bitmap.Height(), c.height);
    EXPECT_EQ(bitmap.HasAlphaChannel(), c.alpha);
    EXPECT_EQ(io.Params.ImageCount, c.imageCount);
    EXPECT_EQ(io.Params.DpiX, 300);
    const test::RgbImage ref =
        c.ref == Ref::GraphicsMagick
            ? GmRgb(path)
            : test::MagickRgb(path, c.frame, c.ref == Ref::MagickOriented ? "-auto-orient" : "");
    ASSERT_EQ(ref.width, c.width);
    ASSERT_EQ(ref.height, c.height);
    int worst = 0;
    EXPECT_EQ(PixelsOver(bitmap, ref, c.tolerance, &worst), 0u) << "max difference " << worst;
}

constexpr auto O = Ref::MagickOriented;
constexpr auto G = Ref::GraphicsMagick;

INSTANTIATE_TEST_SUITE_P(
    RealFiles, OwnReaderAgainstReference,
    testing::Values(
        // PCX: 1, 2, 4 and 8 bits, 1 to 3 planes, RLE and stored rows, odd line lengths.
        OwnCase{"pcx/commons-imaging__1plane1bppCompressed.pcx", "", pf1g, 10, 10, false, 1, 0, G},
        OwnCase{"pcx/pillow__pil184.pcx", "", pf1g, 447, 144, false, 1, 0, G},
        OwnCase{"pcx/commons-imaging__1plane2bppCompressed.pcx", "", pf24RGB, 10, 10, false, 1, 0},
        OwnCase{"pcx/twelvemonkeys__CGA_TST1.PCX", "", pf24RGB, 320, 200, false, 1, 0},
        OwnCase{"pcx/commons-imaging__1plane4bppCompressed.pcx", "", pf24RGB, 10, 10, false, 1, 0},
        OwnCase{"pcx/commons-imaging__2plane1bppCompressed.pcx", "", pf24RGB, 10, 10, false, 1, 0},
        OwnCase{"pcx/commons-imaging__3plane1bppCompressed.pcx", "", pf24RGB, 10, 10, false, 1, 0},
        OwnCase{"pcx/twelvemonkeys__rose.pcx", "", pf24RGB, 38, 48, false, 1, 0},
        OwnCase{"pcx/commons-imaging__1plane8bppUncompressed.pcx", "", pf24RGB, 10, 10, false, 1,
                0},
        OwnCase{"pcx/pillow__odd_stride.pcx", "", pf24RGB, 371, 150, false, 1, 0},
        OwnCase{"pcx/commons-imaging__3plane8bppCompressed.pcx", "", pf24RGB, 10, 10, false, 1, 0},
        OwnCase{"pcx/commons-imaging__3plane8bppUncompressed.pcx", "", pf24RGB, 10, 10, false, 1,
                0},
        // DCX: the first page by default.
        OwnCase{"dcx/pillow__hopper.dcx", "[0]", pf24RGB, 128, 128, false, 1, 0},
        // TGA: every origin, RLE across rows, colour map with an offset, 15/16-bit colour with
        // and without the alpha bit, gray.
        OwnCase{"tga/image-rs__bottom_left.tga", "", pf24RGB, 75, 70, true, 1, 0, O},
        OwnCase{"tga/image-rs__bottom_right.tga", "", pf24RGB, 75, 70, true, 1, 0, O},
        OwnCase{"tga/image-rs__top_right.tga", "", pf24RGB, 75, 70, true, 1, 0, O},
        OwnCase{"tga/image-rs__cmap_offset.tga", "", pf24RGB, 12, 6, false, 1, 0, O},
        OwnCase{"tga/image-rs__b5-attrib.tga", "", pf24RGB, 4, 4, true, 1, 1, O},
        OwnCase{"tga/pillow__cross_scan_line.tga", "", pf24RGB, 2, 2, false, 1, 0, O},
        OwnCase{"tga/pillow__200x32_p_bl_rle.tga", "", pf24RGB, 200, 32, false, 1, 0, O},
        OwnCase{"tga/pillow__200x32_rgb_bl_rle.tga", "", pf24RGB, 200, 32, false, 1, 0, O},
        OwnCase{"tga/twelvemonkeys__FLAG_B16.TGA", "", pf24RGB, 124, 124, false, 1, 0, O},
        OwnCase{"tga/twelvemonkeys__UTC16.TGA", "", pf24RGB, 128, 128, false, 1, 0, O},
        OwnCase{"tga/image-rs__ubw8.tga", "", pf24RGB, 128, 128, false, 1, 0, O},
        // PNM: plain and raw, bilevel, gray, colour, 16-bit, comments.
        OwnCase{"pnm/twelvemonkeys__j.pbm", "", pf1g, 6, 10, false, 1, 0},
        OwnCase{"pnm/pillow__hopper_1bit.pbm", "", pf1g, 128, 128, false, 1, 0},
        OwnCase{"pnm/twelvemonkeys__feep.pgm", "", pf24RGB, 24, 7, false, 1, 0},
        OwnCase{"pnm/twelvemonkeys__feep16.pgm", "", pf24RGB, 24, 7, false, 1, 1},
        OwnCase{"pnm/pillow__16_bit_binary.pgm", "", pf24RGB, 20, 100, false, 1, 1},
        OwnCase{"pnm/twelvemonkeys__house.l.pgm", "", pf24RGB, 367, 241, false, 1, 0},
        OwnCase{"pnm/pillow__hopper_8bit.ppm", "", pf24RGB, 128, 128, false, 1, 0},
        OwnCase{"detect/twelvemonkeys__colors.ppm", "", pf24RGB, 3, 2, false, 1, 0},
        // PAM: black and white, gray of a small maximum, RGB with alpha.
        OwnCase{"pnm/commons-imaging__5x5-bw.pam", "", pf1g, 5, 5, false, 1, 0},
        OwnCase{"pnm/commons-imaging__5x5-grayscale.pam", "", pf24RGB, 5, 5, false, 1, 1},
        OwnCase{"pnm/commons-imaging__5x5-rgb-alpha.pam", "", pf24RGB, 5, 5, true, 1, 0},
        // ICO and CUR: BMP entries of each depth with AND masks, PNG entries; several entries
        // give the largest, deepest one.
        OwnCase{"ico/image-rs__bmp-24bpp-mask.ico", "", pf24RGB, 32, 32, true, 1, 0},
        OwnCase{"ico/image-rs__bmp-32bpp-alpha.ico", "", pf24RGB, 32, 32, true, 1, 0},
        OwnCase{"ico/image-rs__bmp-32bpp-conflicting-and-mask.ico", "", pf24RGB, 16, 16, true, 1,
                0},
        OwnCase{"ico/image-rs__lenient-bpp.ico", "", pf24RGB, 256, 256, false, 1, 0},
        OwnCase{"ico/image-rs__smile.ico", "[0]", pf24RGB, 32, 32, true, 2, 0},
        OwnCase{"ico/pillow__hopper.ico", "", pf24RGB, 16, 16, false, 1, 0},
        OwnCase{"ico/pillow__hopper_draw.ico", "", pf24RGB, 16, 16, true, 1, 0},
        OwnCase{"ico/pillow__python.ico", "[2]", pf24RGB, 48, 48, true, 3, 0},
        OwnCase{"detect/pillow__black_and_white.ico", "", pf1g, 16, 16, false, 1, 0},
        OwnCase{"cur/pillow__deerstalker.cur", "", pf24RGB, 32, 32, true, 1, 0},
        OwnCase{"cur/pillow__mask_1.cur", "", pf1g, 1, 4, true, 1, 0},
        OwnCase{"detect/twelvemonkeys__hand.cur", "", pf1g, 32, 32, true, 1, 0},
        // WBMP.
        OwnCase{"detect/derived-wbmp__basn0g01_netpbm.wbmp", "", pf1g, 32, 32, false, 1, 0},
        // PSD and PSB: RLE and raw; bitmap, gray, RGB; 8 and 32 bits; merged alpha.
        OwnCase{"psd/pillow__hopper.psd", "[0]", pf24RGB, 128, 128, false, 1, 0},
        OwnCase{"psd/twelvemonkeys__32bit5x5.psd", "[0]", pf24RGB, 5, 5, false, 1, 1},
        OwnCase{"psd/twelvemonkeys__test_bitmap.psd", "[0]", pf1g, 710, 512, false, 1, 0},
        OwnCase{"psd/twelvemonkeys__long-layer-names.psd", "[0]", pf24RGB, 20, 20, false, 1, 0},
        OwnCase{"psd/twelvemonkeys__transp.psd", "[0]", pf24RGB, 320, 200, true, 1, 0},
        OwnCase{"psd/twelvemonkeys__rgb-multichannel-no-transparency.psb", "[0]", pf24RGB, 100, 100,
                false, 1, 0}));

// Files damaged on purpose: a reason, or a read that says what it found damaged; never a crash.
TEST(OwnReaders, DamagedFilesFailWithAReasonOrWarn) {
    const char* files[] = {
        "tga/image-rs__flip-zero-height.tga",
        "tga/image-rs__orientation-zero-width.tga",
        "tga/image-rs__overfull-image.tga",
        "tga/image-rs__sixteen-bit-gray-colormap2.tga",
        "tga/image-rs__slice-copy-length.tga",
        "ico/image-rs__crash-981fee302fe0fc543ee48292cc3d6ace7e97e633.ico",
        "ico/image-rs__oom-0d0085eb7f66ea55d9119206235cd29e089b9140.ico",
        "ico/image-rs__oom-ff076e7064c13ec1f8e2c5bbbfb7a77a08db2361.ico",
        "detect/twelvemonkeys__short-packbits.psd",
        "pcx/commons-imaging__1plane24bppCompressed.pcx",
    };
    for (const char* file : files) {
        TImageIO io;
        io.LoadFromFile(DataPath(file));
        if (io.Aborting)
            EXPECT_FALSE(io.Params.FailureReason.empty()) << file;
        else
            EXPECT_FALSE(io.Params.Warnings.empty()) << file;
    }
}

// These trip up other readers (a write past a buffer, a slow loop, a wrong entry length) but
// their picture is sound, and we read it as ImageMagick does.
TEST(OwnReaders, FilesFlaggedBrokenThatAreSoundReadLikeImageMagick) {
    for (const char* file :
         {"psd/pillow__psd-oob-write-overflow.psd",
          "psd/pillow__timeout-dedc7a4ebd856d79b4359bbcc79e8ef231ce38f6.psd",
          "cur/twelvemonkeys__zoom.cur", "ico/image-rs__Bad_smile-incorrect-image-length.ico"}) {
        TImageIO io;
        io.LoadFromFile(DataPath(file));
        ASSERT_FALSE(io.Aborting) << file << ": " << io.Params.FailureReason;
        auto ref = test::MagickRgb(DataPath(file), "[0]");
        ASSERT_EQ(ref.width, io.Bitmap()->Width()) << file;
        EXPECT_EQ(PixelsOver(*io.Bitmap(), ref, 0), 0u) << file;
    }
}

// Inputs the fuzzer found reading outside their buffers; under the sanitizers a read past
// the end fails the test.
TEST(OwnReaders, FuzzerFindingsReadSafely) {
    struct Case {
        const char* file;
        bool ok;
    } cases[] = {
        // An 8-bit picture shorter than a palette trailer: gray.
        {"pcx/fuzz-8bit-without-palette.pcx", true},
        // A true-colour image carrying a colour map of 8-bit entries it does not use.
        {"tga/fuzz-truecolour-with-odd-map.tga", true},
    };
    for (const auto& c : cases) {
        TImageIO io;
        io.LoadFromFile(DataPath(c.file));
        EXPECT_EQ(io.Aborting, !c.ok) << c.file << ": " << io.Params.FailureReason;
        EXPECT_FALSE(io.Bitmap()->IsEmpty()) << c.file;
    }
}

TEST(OwnReaders, FailureReasons) {
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"tga/image-rs__flip-zero-height.tga", "unsupported TGA image type"},
        {"tga/image-rs__orientation-zero-width.tga", "unsupported TGA image type 0"},
        {"ico/image-rs__crash-981fee302fe0fc543ee48292cc3d6ace7e97e633.ico",
         "unsupported icon compression 2"},
        {"tga/image-rs__sixteen-bit-gray-colormap2.tga", "unsupported TGA pixel depth 32"},
        {"pcx/commons-imaging__1plane24bppCompressed.pcx", "unsupported PCX layout (24 bits"},
        // Found by fuzzing: 2 bits in 3 planes would need 64 colours, which no table holds.
        {"pcx/fuzz-six-bit-layout.pcx", "unsupported PCX layout (2 bits, 3 planes)"},
        {"ico/image-rs__oom-0d0085eb7f66ea55d9119206235cd29e089b9140.ico", "corrupt PNG data"},
    };
    for (const auto& c : cases) {
        TImageIO io;
        io.LoadFromFile(DataPath(c.file));
        EXPECT_TRUE(io.Aborting) << c.file;
        EXPECT_EQ(io.Params.FailureReason.rfind(c.reason, 0), 0u)
            << c.file << ": " << io.Params.FailureReason;
    }
}

// The corpus's DCX files hold one page each: two PCX files make a file of two pages here.
TEST(DcxReader, EveryPageByIndex) {
    const char* pages[] = {"pcx/twelvemonkeys__rose.pcx",
                           "pcx/commons-imaging__3plane8bppCompressed.pcx"};
    std::vector<std::uint8_t> dcx = {0xB1, 0x68, 0xDE, 0x3A};
    std::vector<std::uint8_t> body;
    const std::uint32_t start = 4 + 3 * 4;
    for (const char* page : pages) {
        const std::uint32_t at = start + std::uint32_t(body.size());
        for (int i = 0; i < 4; ++i)
            dcx.push_back(std::uint8_t(at >> (8 * i)));
        auto bytes = test::ReadBytes(DataPath(page));
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
    dcx.insert(dcx.end(), 4, 0);
    dcx.insert(dcx.end(), body.begin(), body.end());
    test::TempDir dir;
    const auto path = dir / "two.dcx";
    test::WriteBytes(path, dcx.data(), dcx.size());
    EXPECT_EQ(DetectFileFormat(path, true), ImageFileType::iftDCX);
    EXPECT_EQ(CountDCXPages(path), 2);
    TImageIO io;
    for (int page = 0; page < 2; ++page) {
        io.Params.SetImageIndex(page);
        io.LoadFromFileDCX(path);
        ASSERT_FALSE(io.Aborting) << page << ": " << io.Params.FailureReason;
        EXPECT_EQ(io.Params.ImageCount, 2);
        auto ref = test::MagickRgb(DataPath(pages[page]));
        ASSERT_EQ(ref.width, io.Bitmap()->Width());
        EXPECT_EQ(PixelsOver(*io.Bitmap(), ref, 0), 0u) << page;
    }
    io.Params.SetImageIndex(2);
    io.LoadFromFileDCX(path);
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(io.Params.FailureReason, "DCX file has no page 3");
}

TEST(IconReader, IndexWalksFromLargestDeepestEntry) {
    // python.ico holds 16, 32 and 48 pixel entries: index 0 is the 48, then 32, then 16.
    const auto path = DataPath("ico/pillow__python.ico");
    const int expected[] = {48, 32, 16};
    for (int k = 0; k < 3; ++k) {
        TImageIO io;
        io.Params.SetImageIndex(k);
        io.LoadFromFile(path);
        ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
        EXPECT_EQ(io.Bitmap()->Width(), expected[k]);
        auto ref = test::MagickRgb(path, "[" + std::to_string(2 - k) + "]");
        EXPECT_EQ(PixelsOver(*io.Bitmap(), ref, 0), 0u) << k;
    }
}

TEST(PsdReader, CmykGoesThroughTheProfileCloseToImageMagick) {
    // ImageMagick multiplies the inverted samples; the press profile gives duller colours of
    // the same picture, so only the average difference is bounded.
    const auto path = DataPath("psd/twelvemonkeys__escenic-liquid-logo.psd");
    TImageIO io;
    io.LoadFromFile(path);
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    EXPECT_EQ(io.Params.SamplesPerPixel, 4);
    auto ours = BitmapToRgb(*io.Bitmap());
    auto ref = test::MagickRgb(path, "[0]");
    ASSERT_EQ(ref.width, ours.width);
    double total = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i)
        total += std::abs(int(ours.pixels[i]) - int(ref.pixels[i]));
    EXPECT_LT(total / double(ours.pixels.size()), 12.0);
}

// Layered files saved without a real merged picture (tests/data/psd/make_layered.py) show
// their layers composed. ImageMagick composes them too from the version info resource, but
// leaves user masks out: the masked layer's rectangle is checked against its mask instead.
TEST(PsdReader, LayersStandInForAPlaceholderOrMissingMergedPicture) {
    for (const char* file : {"psd/layered-placeholder.psd", "psd/layered-no-merged.psd"}) {
        SCOPED_TRACE(file);
        const auto path = DataPath(file);
        TImageIO io;
        io.LoadFromFile(path);
        ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
        EXPECT_TRUE(io.Params.Warnings.empty());
        const auto ours = BitmapToRgb(*io.Bitmap());
        const auto ref = test::MagickRgb(path, "[0]");
        ASSERT_EQ(ours.width, 64);
        ASSERT_EQ(ours.height, 48);
        ASSERT_EQ(ref.width, 64);
        const auto background = [](int x, int y) {
            return std::array<int, 3>{40 + 3 * x, 200 - 3 * y, 90};
        };
        int worst = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                std::array<int, 3> want{ref.at(x, y)[0], ref.at(x, y)[1], ref.at(x, y)[2]};
                // The blue layer covers x 24..59, y 20..43; its mask shows x 30..39, y 24..39.
                if (x >= 24 && y >= 20 && y < 44)
                    want = x >= 30 && x < 40 && y >= 24 && y < 40 ? std::array<int, 3>{10, 40, 220}
                                                                  : background(x, y);
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(ours.at(x, y)[c] - want[std::size_t(c)]));
            }
        EXPECT_LE(worst, 1);
    }
}

// Hidden groups hide what they hold; a clipped layer shows only over its base layer; other
// blend modes are drawn as normal, with a warning.
TEST(PsdReader, LayerGroupsClippingAndOtherBlendModes) {
    TImageIO io;
    io.LoadFromFile(DataPath("psd/layered-groups.psd"));
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    ASSERT_EQ(io.Params.Warnings.size(), 1u);
    EXPECT_NE(io.Params.Warnings[0].find("blend modes"), std::string::npos);
    const auto ours = BitmapToRgb(*io.Bitmap());
    const struct {
        int x, y;
        std::array<int, 3> rgb;
    } cases[] = {
        {10, 10, {200, 200, 200}}, // in the hidden group
        {5, 30, {0, 0, 250}},      // clipped over the opaque part of its base
        {20, 30, {200, 200, 200}}, // clipped over the transparent part
        {40, 10, {100, 100, 100}}, // multiply drawn as normal
    };
    for (const auto& c : cases)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(ours.at(c.x, c.y)[k], c.rgb[std::size_t(k)]) << c.x << "," << c.y;
}

// CMYK layers go through the same colour conversion as a merged CMYK picture: half-opaque
// cyan over blank paper on the left, paper on the right.
TEST(PsdReader, CmykLayersComposeInInk) {
    TImageIO io;
    io.LoadFromFile(DataPath("psd/layered-cmyk.psd"));
    ASSERT_FALSE(io.Aborting) << io.Params.FailureReason;
    const auto ours = BitmapToRgb(*io.Bitmap());
    const std::uint8_t* paper = ours.at(24, 12);
    const std::uint8_t* cyan = ours.at(8, 12);
    for (int k = 0; k < 3; ++k)
        EXPECT_GE(paper[k], 235);
    EXPECT_LT(cyan[0] + 40, cyan[1]);
    EXPECT_LT(cyan[0] + 40, cyan[2]);
    EXPECT_GE(cyan[2], 200);
}

// Headers that announce more pixels than the limit are refused before anything is allocated.
TEST(OwnReaders, OversizedHeadersAreRefusedBeforeAllocating) {
    auto bytes = [](std::initializer_list<int> v, std::size_t padTo = 0) {
        std::vector<std::uint8_t> out(v.begin(), v.end());
        if (out.size() < padTo)
            out.resize(padTo, 0);
        return out;
    };
    struct Case {
        ImageFileType type;
        std::vector<std::uint8_t> data;
    } cases[] = {
        // PCX 65535 x 65535, 8 bits, 3 planes.
        {ImageFileType::iftPCX,
         [&] {
             auto d = bytes({0x0A, 5, 1, 8, 0, 0, 0, 0, 0xFE, 0xFF, 0xFE, 0xFF}, 200);
             d[65] = 3, d[66] = 0xFF, d[67] = 0xFF;
             return d;
         }()},
        {ImageFileType::iftTGA,
         bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0}, 40)},
        {ImageFileType::iftPXM, bytes({'P', '6', ' ', '9', '9', '9', '9', '9', ' ', '9', '9', '9',
                                       '9', '9', ' ', '2', '5', '5', '\n'})},
        {ImageFileType::iftWBMP, bytes({0, 0, 0x87, 0xFF, 0x7F, 0x87, 0xFF, 0x7F, 0})},
        {ImageFileType::iftPSD, bytes({'8', 'B',  'P',  'S', 0, 2,    0,    0, 0, 0, 0, 0, 0, 3, 0,
                                       4,   0x93, 0xE0, 0,   4, 0x93, 0xE0, 0, 8, 0, 3, 0, 0, 0, 0,
                                       0,   0,    0,    0,   0, 0,    0,    0, 0, 0, 0, 0, 0, 0},
                                      60)},
    };
    for (const auto& c : cases) {
        TImageIO io;
        io.Params.MaxPixels = 1'000'000;
        io.LoadFromBuffer(c.data, ToInt(c.type));
        EXPECT_TRUE(io.Aborting) << ToInt(c.type);
        EXPECT_EQ(io.Params.FailureReason.rfind("image too large", 0), 0u)
            << ToInt(c.type) << ": " << io.Params.FailureReason;
        EXPECT_TRUE(io.Bitmap()->IsEmpty());
    }
}

TEST(OwnReaders, DetectionByContent) {
    struct Case {
        const char* file;
        ImageFileType type;
    } cases[] = {
        {"detect/derived-wbmp__basn0g01_netpbm.wbmp", ImageFileType::iftWBMP},
        {"psd/twelvemonkeys__32bit5x5.psd", ImageFileType::iftPSD},
        {"psd/twelvemonkeys__rgb-multichannel-no-transparency.psb", ImageFileType::iftPSD},
        {"dcx/pillow__hopper.dcx", ImageFileType::iftDCX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectFileFormat(DataPath(c.file), true), c.type) << c.file;
    // A wireless bitmap is only taken when its rows fill the file exactly.
    auto wbmp = test::ReadBytes(DataPath("detect/derived-wbmp__basn0g01_netpbm.wbmp"));
    wbmp.push_back(0);
    EXPECT_EQ(DetectStreamFormat(wbmp), ImageFileType::iftUnknown);
    wbmp.resize(wbmp.size() - 2);
    EXPECT_EQ(DetectStreamFormat(wbmp), ImageFileType::iftUnknown);
}

} // namespace
} // namespace zembrask::image
