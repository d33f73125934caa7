/*
 * Exercises the JPEG writer by encoding bitmaps with SaveToStreamJpeg and reading the bytes back.
 * WalkMarkers splits the output into marker segments so tests can check segment order and
 * payloads, and Natural turns quantization tables back into row order. djpeg and ImageMagick's
 * identify decode or inspect the results, and tests skip when those tools are absent. Photo and
 * FromRgb build the input bitmap from djpeg's decoding. The last test drives the compress shim
 * directly through row and write callbacks to see how libjpeg failures turn into results.
 */
#include "imageinput/image_proc.h"
#include "imageinput/jpeg_compress_shim.h"
#include "imageinput/jpeg_writer.h"
#include "support/test_support.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace zembrask::image {
namespace {

using test::DataPath;
using test::Quote;

// One segment as WalkMarkers finds it: the marker byte that follows 0xFF, and the payload without
// the two length bytes.
struct Segment {
    std::uint8_t marker;
    std::vector<std::uint8_t> data; // payload after the length
};

// Walks the marker segments up to SOS; `tail` gets the last two bytes of the file.
std::vector<Segment> WalkMarkers(const std::vector<std::uint8_t>& jpeg, std::size_t start = 0) {
    std::vector<Segment> out;
    std::size_t p = start;
    EXPECT_GE(jpeg.size(), p + 4);
    EXPECT_EQ(jpeg[p], 0xFF);
    EXPECT_EQ(jpeg[p + 1], 0xD8);
    p += 2;
    while (p + 4 <= jpeg.size()) {
        EXPECT_EQ(jpeg[p], 0xFF);
        const std::uint8_t marker = jpeg[p + 1];
        // The big-endian length counts its own two bytes but not the marker. A JFIF APP0 of length
        // 16 leaves the 14 payload bytes, from p + 4 up to p + 2 + length.
        const std::size_t length = std::size_t(jpeg[p + 2]) << 8 | jpeg[p + 3];
        EXPECT_GE(length, 2u);
        EXPECT_LE(p + 2 + length, jpeg.size());
        // Stops on an impossible length, so the payload copy below never reads past the end of the
        // vector.
        if (length < 2 || p + 2 + length > jpeg.size()) {
            break;
        }
        out.push_back({marker, {jpeg.begin() + p + 4, jpeg.begin() + p + 2 + length}});
        p += 2 + length;
        // After SOS comes entropy-coded data, which has no length fields, so the walk ends with
        // the SOS payload as the last segment.
        if (marker == 0xDA) {
            break;
        }
    }
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);
    return out;
}

// Reverses the three bytes of each pixel, because the bitmap's pf24RGB byte order is the opposite
// of RgbImage's. The PSNR loop below indexes with 3 * x + 2 - c for the same reason.
TImageBitmap FromRgb(const test::RgbImage& rgb) {
    TImageBitmap b;
    b.Allocate(rgb.width, rgb.height, pf24RGB);
    for (int y = 0; y < rgb.height; ++y) {
        for (int x = 0; x < rgb.width; ++x) {
            const std::uint8_t* s = rgb.at(x, y);
            std::uint8_t* d = b.Scanline(y) + 3 * x;
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return b;
}

// The photo decoded by libjpeg's own command-line decoder.
TImageBitmap Photo() {
    return FromRgb(test::DecodeWithDjpeg(test::ReadBytes(DataPath("jpeg/pillow__hopper.jpg"))));
}

std::vector<std::uint8_t> Encode(TImageBitmap& bitmap, const TJpegWriteParams& params) {
    std::vector<std::uint8_t> jpeg;
    // Starts as true, so the check below proves that the writer itself cleared the flag.
    bool aborting = true;
    SaveToStreamJpeg(bitmap, params, jpeg, aborting);
    EXPECT_FALSE(aborting);
    return jpeg;
}

// Natural (row by row) order of a DQT table stored in zigzag order.
std::vector<int> Natural(const std::vector<std::uint8_t>& dqt) {
    // Entry i gives the row-order index of the i-th stored coefficient; for example, entry 2 is 8,
    // which is row 1, column 0. dqt[0] is the precision and table byte, so coefficients start at
    // dqt[1].
    static const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    std::vector<int> natural(64);
    for (int i = 0; i < 64; ++i) {
        natural[kZigzag[i]] = dqt[1 + i];
    }
    return natural;
}

TEST(JpegWriter, WritesBaselineSegmentsInOrder) {
    if (!test::HaveTool("djpeg")) {
        GTEST_SKIP() << "djpeg missing";
    }
    TImageBitmap photo = Photo();
    TJpegWriteParams params;
    params.JPEG_Quality = 100;
    const std::vector<std::uint8_t> jpeg = Encode(photo, params);
    const std::vector<Segment> s = WalkMarkers(jpeg);
    const std::vector<std::uint8_t> markers = [&] {
        std::vector<std::uint8_t> m;
        for (const Segment& seg : s) {
            m.push_back(seg.marker);
        }
        return m;
    }();
    // APP0, two quantization tables, baseline SOF0, four Huffman tables, then SOS.
    ASSERT_EQ(markers,
              (std::vector<std::uint8_t>{0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA}));
    // JFIF 1.01, dots per inch, 300 x 300, no thumbnail.
    EXPECT_EQ(s[0].data, (std::vector<std::uint8_t>{'J', 'F', 'I', 'F', 0, 1, 1, 1, 0x01, 0x2C,
                                                    0x01, 0x2C, 0, 0}));
    EXPECT_EQ(s[1].data[0], 0x00); // 8-bit table 0
    EXPECT_EQ(s[2].data[0], 0x01); // 8-bit table 1
    // At quality 100 every quantizer is 1.
    EXPECT_EQ(Natural(s[1].data), std::vector<int>(64, 1));
    EXPECT_EQ(Natural(s[2].data), std::vector<int>(64, 1));
    // 8 bits, 128 x 128, Y 2x2 table 0, Cb and Cr 1x1 table 1.
    EXPECT_EQ(s[3].data, (std::vector<std::uint8_t>{8, 0, 128, 0, 128, 3, 1, 0x22, 0, 2, 0x11, 1, 3,
                                                    0x11, 1}));
    // In each Huffman table the high nibble is the class (0 DC, 1 AC) and the low nibble is the
    // table number. That gives DC 0, AC 0, DC 1, AC 1.
    EXPECT_EQ(s[4].data[0], 0x00);
    EXPECT_EQ(s[5].data[0], 0x10);
    EXPECT_EQ(s[6].data[0], 0x01);
    EXPECT_EQ(s[7].data[0], 0x11);
    EXPECT_EQ(s[8].data[0], 3); // one interleaved scan of three components
}

TEST(JpegWriter, QualityNinetyScalesTheStandardTables) {
    TImageBitmap b;
    b.Allocate(16, 16, pf24RGB);
    TJpegWriteParams params;
    params.JPEG_Quality = 90;
    const std::vector<Segment> s = WalkMarkers(Encode(b, params));
    ASSERT_GE(s.size(), 3u);
    const std::vector<int> luma = Natural(s[1].data);
    // At quality 90 libjpeg's scale is 200 - 2 * 90 = 20 %, and each entry becomes (v * 20 + 50) /
    // 100. The standard first row 16 11 10 16 24 40 51 61 becomes 3 2 2 3 5 8 10 12.
    EXPECT_EQ(std::vector<int>(luma.begin(), luma.begin() + 8),
              (std::vector<int>{3, 2, 2, 3, 5, 8, 10, 12}));
    EXPECT_EQ(Natural(s[2].data)[0], 3); // chrominance 17 scaled by 20 %
}

TEST(JpegWriter, IndependentDecodersReadThePhotoBack) {
    if (!test::HaveTool("djpeg") || !test::HaveTool("identify")) {
        GTEST_SKIP() << "djpeg or ImageMagick missing";
    }
    test::TempDir dir;
    const TImageBitmap photo = Photo();
    for (int quality : {100, 90}) {
        TImageBitmap copy(photo);
        TJpegWriteParams params;
        params.JPEG_Quality = quality;
        const std::vector<std::uint8_t> jpeg = Encode(copy, params);
        test::WriteBytes(dir / "out.jpg", jpeg.data(), jpeg.size());
        const test::RgbImage back = test::DecodeWithDjpeg(jpeg);
        ASSERT_EQ(back.width, photo.Width());
        ASSERT_EQ(back.height, photo.Height());
        double squared = 0;
        for (int y = 0; y < back.height; ++y) {
            for (int x = 0; x < back.width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const double d = back.at(x, y)[c] - photo.Scanline(y)[3 * x + 2 - c];
                    squared += d * d;
                }
            }
        }
        // PSNR = 10 log10(255² · N / squared error), with N = width · height · 3 samples.
        const double psnr = 10 * std::log10(255.0 * 255.0 * back.width * back.height * 3 / squared);
        EXPECT_GT(psnr, quality == 100 ? 38.0 : 33.0) << "quality " << quality;
        // identify reports the sampling factors, the density and its own quality estimate. The
        // estimate must equal the requested quality.
        const auto id = test::Run("identify -format '%[jpeg:sampling-factor] %x %y %Q' " +
                                  Quote(dir / "out.jpg"));
        EXPECT_EQ(id.output, "2x2,1x1,1x1 300 300 " + std::to_string(quality));
    }
}

TEST(JpegWriter, BilevelImageIsWrittenAsBlackAndWhiteColour) {
    if (!test::HaveTool("djpeg")) {
        GTEST_SKIP() << "djpeg missing";
    }
    TImageBitmap bits;
    bits.Allocate(37, 19, pf1g);
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 37; ++x) {
            // Checkerboard cells 4 pixels wide and 3 rows high. At (5, 1), 1 + 0 is odd, so that
            // pixel is clear.
            bits.SetBitPixel(x, y, (x / 4 + y / 3) % 2 == 0);
        }
    }
    TJpegWriteParams params;
    params.JPEG_Quality = 100;
    const std::vector<std::uint8_t> jpeg = Encode(bits, params);
    // The bilevel bitmap keeps its format after encoding, unlike the pf8g bitmap below, which
    // comes back as pf24RGB.
    EXPECT_EQ(bits.PixelFormat(), pf1g);
    EXPECT_EQ(WalkMarkers(jpeg)[3].data[5], 3); // three components
    const test::RgbImage back = test::DecodeWithDjpeg(jpeg);
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 37; ++x) {
            const int expected = bits.BitPixel(x, y) ? 255 : 0;
            for (int c = 0; c < 3; ++c) {
                ASSERT_NEAR(back.at(x, y)[c], expected, 6) << x << "," << y;
            }
        }
    }
}

TEST(JpegWriter, DensityComesFromTheParameters) {
    struct Case {
        int dpiX, dpiY, x, y;
    } cases[] = {{300, 300, 300, 300}, {0, 0, 300, 300}, {72, 150, 72, 150}, {96, 0, 96, 300}};
    for (const Case& c : cases) {
        TImageBitmap b;
        b.Allocate(8, 8, pf24RGB);
        b.DpiX = b.DpiY = 600; // the bitmap's own resolution is not the writer's
        TJpegWriteParams params;
        params.DpiX = c.dpiX;
        params.DpiY = c.dpiY;
        const std::vector<std::uint8_t> app0 = WalkMarkers(Encode(b, params))[0].data;
        // APP0 payload bytes 0 to 4 are "JFIF\0", 5 and 6 the version, 7 the unit (1 means dots
        // per inch), then the X and Y densities as big-endian pairs at 8 and 10.
        EXPECT_EQ(app0[7], 1);
        EXPECT_EQ(app0[8] << 8 | app0[9], c.x);
        EXPECT_EQ(app0[10] << 8 | app0[11], c.y);
    }
}

TEST(JpegWriter, AppendsToTheStreamAndConvertsOtherFormats) {
    TImageBitmap gray;
    gray.Allocate(5, 3, pf8g);
    std::vector<std::uint8_t> stream = {'a', 'b', 'c'};
    bool aborting = true;
    SaveToStreamJpeg(gray, TJpegWriteParams{}, stream, aborting);
    EXPECT_FALSE(aborting);
    EXPECT_EQ(gray.PixelFormat(), pf24RGB);
    ASSERT_GT(stream.size(), 3u);
    EXPECT_EQ(std::string(stream.begin(), stream.begin() + 3), "abc");
    // The walk starts after the three prefix bytes. SOF payload byte 5 is the component count, so
    // the gray input was written as three components.
    EXPECT_EQ(WalkMarkers(stream, 3)[3].data[5], 3);

    TImageBitmap empty;
    const std::vector<std::uint8_t> before = stream;
    // An empty bitmap sets aborting and leaves the stream untouched.
    SaveToStreamJpeg(empty, TJpegWriteParams{}, stream, aborting);
    EXPECT_TRUE(aborting);
    EXPECT_EQ(stream, before);
}

TEST(JpegWriter, CarriesSegmentsOfALoadedJpegOver) {
    auto bytes = [](std::string_view s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    TJpegWriteParams params;
    params.DpiX = 72;
    params.DpiY = 72;
    TJpegCarriedData& c = params.JPEG_Carried;
    // Carried over: the comment and the ICC segment. Replaced: the old EXIF and XMP, by the new
    // data. Not carried: the old JFIF and the Adobe segment.
    c.JPEG_MarkerList = {
        {0xFE, bytes("a comment")},
        {0xE1, bytes(std::string_view("http://ns.adobe.com/xap/1.0/\0<old/>", 35))},
        {0xEE, bytes("Adobe")},
        {0xE2, bytes("ICC_PROFILE")},
        {0xE1, bytes(std::string_view("Exif\0\0old", 9))},
        {0xE0, bytes(std::string_view("JFIF\0\1\2", 7))},
    };
    c.EXIF = bytes(std::string_view("MM\0*new", 7));
    c.XMP = "<new/>";
    c.IPTC = bytes(std::string_view("\x1c\x02\x05\x00\x03"
                                    "abc",
                                    8));
    TImageBitmap b;
    b.Allocate(8, 8, pf24RGB);
    const std::vector<Segment> s = WalkMarkers(Encode(b, params));
    // Five carried segments plus APP0, two DQT, SOF, four DHT and SOS.
    ASSERT_EQ(s.size(), 5u + 9u);
    EXPECT_EQ(s[0].marker, 0xE0);
    // Byte 9 is the low byte of the X density, which comes from the parameters and not from the
    // carried JFIF.
    EXPECT_EQ(s[0].data[9], 72); // the reader's density
    // The writer emits carried data in a fixed order (EXIF, XMP, ICC, IPTC, comment) whatever the
    // order of the input list. EXIF gets the "Exif\0\0" prefix. IPTC is wrapped as Photoshop
    // resource 0x0404: 14 + 4 + 2 bytes, two bytes of empty name, a four-byte size of 8, then the
    // 8 IPTC bytes, 34 in all.
    const std::vector<std::pair<std::uint8_t, std::string>> expected = {
        {0xE1, std::string("Exif\0\0MM\0*new", 13)},
        {0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<new/>", 35)},
        {0xE2, "ICC_PROFILE"},
        {0xED, std::string("Photoshop 3.0\0"
                           "8BIM\x04\x04\0\0\0\0\0\x08\x1c\x02\x05\x00\x03"
                           "abc",
                           34)},
        {0xFE, "a comment"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s[1 + i].marker, expected[i].first) << i;
        EXPECT_EQ(std::string(s[1 + i].data.begin(), s[1 + i].data.end()), expected[i].second) << i;
    }
    EXPECT_EQ(s[6].marker, 0xDB);
}

TEST(JpegWriter, LibjpegErrorsRaiseWithTheirNumbers) {
    TImageBitmap wide;
    // 70000 pixels is past libjpeg's 65500-pixel limit, which surfaces as an EJpegException
    // carrying libjpeg's message.
    wide.Allocate(70000, 1, pf1g);
    std::vector<std::uint8_t> stream;
    bool aborting = false;
    try {
        SaveToStreamJpeg(wide, TJpegWriteParams{}, stream, aborting);
        FAIL() << "no exception";
    } catch (const EJpegException& e) {
        EXPECT_STREQ(e.what(), "Maximum supported image dimension is 65500 pixels");
    }
    EXPECT_TRUE(aborting);

    TImageBitmap small;
    small.Allocate(4, 4, pf24RGB);
    TJpegWriteParams params;
    // A segment length field is 16 bits and counts itself, so a 70000-byte payload cannot be
    // written. The writer must throw and set aborting.
    params.JPEG_Carried.JPEG_MarkerList = {{0xE5, std::vector<std::uint8_t>(70000, 1)}};
    aborting = false;
    EXPECT_THROW(SaveToStreamJpeg(small, params, stream, aborting), EJpegException);
    EXPECT_TRUE(aborting);
}

struct ShimCase {
    const char* name;
    // The row callback returns nullptr from this row on.
    int rowsGiven; // rows the source hands over before running dry
    bool writeFails;
    bool ok, tooFew;
    const char* message;
};

TEST(JpegWriter, CompressShimTurnsLibjpegFailuresIntoResults) {
    const ShimCase cases[] = {
        {"complete", 16, false, true, false, ""},
        {"rows run out", 5, false, false, true, "Application transferred too few scanlines"},
        {"write fails", 16, true, false, false, "Output file write error --- out of disk space?"},
    };
    // Static, so the captureless callbacks below can return it without capturing anything.
    static std::uint8_t row[16 * 3];
    for (const ShimCase& c : cases) {
        struct Context {
            const ShimCase* c;
            std::size_t written = 0;
        } context{&c};
        jpegshim::Io io;
        io.context = &context;
        // Both callbacks reach the case through the void* context pointer set on io.
        io.row = [](void* p, int y) noexcept -> const std::uint8_t* {
            return y < static_cast<Context*>(p)->c->rowsGiven ? row : nullptr;
        };
        io.write = [](void* p, const std::uint8_t*, std::size_t n) noexcept {
            static_cast<Context*>(p)->written += n;
            return !static_cast<Context*>(p)->c->writeFails;
        };
        jpegshim::Settings settings;
        settings.width = settings.height = 16;
        settings.colorSpace = 3; // JCS_YCbCr
        const jpegshim::Result r = jpegshim::Compress(settings, nullptr, 0, io);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.tooFewScanlines, c.tooFew) << c.name;
        EXPECT_STREQ(r.message, c.message) << c.name;
        // Only a completed compression or a failing write reaches the write callback. When rows
        // run out, no bytes are written at all.
        EXPECT_EQ(context.written > 0, c.ok || c.writeFails) << c.name;
    }
}

} // namespace
} // namespace zembrask::image
