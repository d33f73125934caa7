/*
 * Tests for raw sample images, EXIF orientation matrices and CMYK JPEG decode arrays. The
 * raw-sample tests reverse the encoder's output with zlib and a local PNG row unfilter, then
 * compare it with the input rows stripped of padding. Other tests feed in descriptions that do not
 * fit together and expect no source. The orientation test maps unit-square corners through the
 * returned matrix. The JPEG test edits a sample file's APP14 Adobe segments to show where the
 * decode array comes from.
 */
#include "pdfengine/pdf_image_orientation.h"
#include "pdfengine/pdf_image_samples.h"
#include "pdfengine/pdf_image_source.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

using namespace zembrask::pdf;

namespace {

// Inflates into a fixed 1 MiB buffer and shrinks it to what zlib wrote. A failed uncompress, or
// output larger than the buffer, fails the test through the EXPECT but still returns whatever is
// in the buffer.
std::vector<std::uint8_t> Inflate(const std::string& data) {
    std::vector<std::uint8_t> out(1 << 20);
    uLongf size = out.size();
    EXPECT_EQ(
        uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()), data.size()),
        Z_OK);
    out.resize(size);
    return out;
}

// Paeth predictor: p = a + b - c is an estimate, and the neighbour nearest to it wins. Ties go to
// a first, then to b; for example a=10, b=20, c=10 gives p=20, so b is returned.
int PaethOf(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes PNG row filters as a PDF reader does for Predictor 15.
std::vector<std::uint8_t> Unfilter(const std::vector<std::uint8_t>& in, std::size_t rowBytes,
                                   std::size_t bpp) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> prev(rowBytes, 0);
    // Each filtered row is one filter-type byte followed by rowBytes data bytes. A trailing
    // partial row fails the loop condition and is dropped.
    for (std::size_t at = 0; at + rowBytes + 1 <= in.size(); at += rowBytes + 1) {
        const int type = in[at];
        std::vector<std::uint8_t> row(in.begin() + long(at) + 1,
                                      in.begin() + long(at + 1 + rowBytes));
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // a is the byte bpp to the left in the row being rebuilt, b the byte above it, and c
            // the byte above-left. Both are zero at the start of a row, and b and c are zero on
            // the first row because prev starts as zeros.
            int a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
            // Type 0 (None) and any unknown type add nothing. Type 3 averages with integer
            // division, as PNG does.
            int p = type == 1   ? a
                    : type == 2 ? b
                    : type == 3 ? (a + b) / 2
                    : type == 4 ? PaethOf(a, b, c)
                                : 0;
            // The addition wraps modulo 256 through the uint8_t cast, which undoes the encoder's
            // wrapping subtraction.
            row[i] = std::uint8_t(row[i] + p);
        }
        out.insert(out.end(), row.begin(), row.end());
        prev = row;
    }
    return out;
}

// Rows that every filter type wins somewhere on: flat, ramps, noise.
std::vector<std::uint8_t> Pattern(std::size_t stride, int height) {
    // The seed keeps running across all rows and the padding bytes, so the noise is deterministic
    // for a given stride and height. Padding is filled as well, so an encoder that copied it would
    // change the output.
    std::vector<std::uint8_t> v(stride * std::size_t(height));
    std::uint32_t seed = 7;
    for (int y = 0; y < height; ++y)
        for (std::size_t x = 0; x < stride; ++x) {
            // A linear congruential step; bits 16 and up of the 32-bit state supply each noise
            // byte.
            seed = seed * 1103515245 + 12345;
            std::uint8_t noise = std::uint8_t(seed >> 16);
            v[std::size_t(y) * stride + x] = y % 4 == 0   ? 200
                                             : y % 4 == 1 ? std::uint8_t(x * 3 + y)
                                             : y % 4 == 2 ? std::uint8_t(x * y)
                                                          : noise;
        }
    return v;
}

// Each case must come back as FlateDecode with PNG predictors and Colors equal to the channel
// count. Inflating and unfiltering must give exactly the image rows.
TEST(SampleImages, StoredLosslesslyWithPredictors) {
    struct Case {
        const char* what;
        TPDFSampleColour colour;
        int bits, channels, width, height;
        // Padding makes rowStride larger than rowBytes, so the source has to read each row at its
        // stride and drop the extra bytes.
        std::size_t padding; // bytes after each row, not part of the image
        const char* colourSpace;
    };
    const Case cases[] = {
        {"gray", TPDFSampleColour::scGray, 8, 1, 37, 9, 0, "DeviceGray"},
        {"rgb", TPDFSampleColour::scRGB, 8, 3, 21, 12, 3, "DeviceRGB"},
        {"cmyk", TPDFSampleColour::scCMYK, 8, 4, 5, 7, 0, "DeviceCMYK"},
        {"rgb 16", TPDFSampleColour::scRGB, 16, 3, 4, 5, 0, "DeviceRGB"},
        {"bilevel", TPDFSampleColour::scGray, 1, 1, 13, 6, 2, "DeviceGray"},
        {"palette", TPDFSampleColour::scIndexed, 8, 1, 9, 4, 0, "Indexed"},
        {"palette 4-bit", TPDFSampleColour::scIndexed, 4, 1, 9, 4, 1, "Indexed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Packed bytes per row, rounded up. For example, 4-bit palette at width 9 gives (36 + 7) /
        // 8 = 5, bilevel at width 13 gives (13 + 7) / 8 = 2, and 16-bit RGB at width 4 gives 24.
        const std::size_t rowBytes = (std::size_t(c.width) * c.channels * c.bits + 7) / 8;
        const std::size_t stride = rowBytes + c.padding;
        const auto samples = Pattern(stride, c.height);
        TPDFSampleImage image;
        image.width = c.width;
        image.height = c.height;
        image.colour = c.colour;
        image.bitsPerComponent = c.bits;
        // Three bytes per palette entry, one entry per possible index: 768 bytes for 8 bits and 48
        // for 4 bits.
        if (c.colour == TPDFSampleColour::scIndexed)
            image.palette = std::string(3 * (1 << c.bits), '\x40');
        image.rows = samples;
        image.rowStride = stride;
        auto s = SampleImageSource(image);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->colorSpace, c.colourSpace);
        EXPECT_EQ(s->bitsPerComponent, c.bits);
        EXPECT_EQ(s->filter, "FlateDecode");
        EXPECT_TRUE(s->pngPredictors);
        EXPECT_EQ(s->predictorColors, c.channels);
        EXPECT_EQ(s->contains16Bit, c.bits == 16);
        EXPECT_EQ(s->palette, image.palette);

        // The expected output is the first rowBytes of each stride, with the padding removed.
        std::vector<std::uint8_t> expected;
        for (int y = 0; y < c.height; ++y)
            expected.insert(expected.end(), samples.begin() + long(std::size_t(y) * stride),
                            samples.begin() + long(std::size_t(y) * stride + rowBytes));
        // Bytes per whole pixel for the Paeth, Sub and Average look-back. Sub-byte formats give 0
        // and are raised to 1, as PNG requires; 16-bit RGB gives 6.
        const std::size_t bpp = std::max<std::size_t>(1, std::size_t(c.channels * c.bits / 8));
        EXPECT_EQ(Unfilter(Inflate(s->data), rowBytes, bpp), expected);
    }
}

// The base image is 8 x 8 RGB with a 24-byte stride, exactly 8 * 3, and a 16384-byte buffer. Each
// case breaks one rule on top of a base that is accepted.
TEST(SampleImages, DescriptionsThatDoNotHoldTogetherAreRefused) {
    const std::vector<std::uint8_t> bytes(64 * 64 * 4, 0);
    auto base = [&] {
        TPDFSampleImage i;
        i.width = 8;
        i.height = 8;
        i.colour = TPDFSampleColour::scRGB;
        i.rows = bytes;
        i.rowStride = 24;
        return i;
    };
    ASSERT_TRUE(SampleImageSource(base()));
    // "rows shorter than the width" gives a stride of 23 bytes, one short of the 24 an RGB row
    // needs. "too few bytes" needs 1000 * 24 = 24000 bytes against 16384. A palette of 257 * 3
    // bytes holds one entry too many, and "abcd" is not a whole number of three-byte entries.
    const std::pair<const char*, void (*)(TPDFSampleImage&)> cases[] = {
        {"no width", [](TPDFSampleImage& i) { i.width = 0; }},
        {"negative height", [](TPDFSampleImage& i) { i.height = -1; }},
        {"3 bits", [](TPDFSampleImage& i) { i.bitsPerComponent = 3; }},
        {"1-bit colour", [](TPDFSampleImage& i) { i.bitsPerComponent = 1; }},
        {"16-bit palette",
         [](TPDFSampleImage& i) {
             i.colour = TPDFSampleColour::scIndexed;
             i.bitsPerComponent = 16;
             i.palette = "abc";
         }},
        {"no palette", [](TPDFSampleImage& i) { i.colour = TPDFSampleColour::scIndexed; }},
        {"257 colours",
         [](TPDFSampleImage& i) {
             i.colour = TPDFSampleColour::scIndexed;
             i.palette = std::string(257 * 3, 'x');
         }},
        {"ragged palette",
         [](TPDFSampleImage& i) {
             i.colour = TPDFSampleColour::scIndexed;
             i.palette = "abcd";
         }},
        {"rows shorter than the width", [](TPDFSampleImage& i) { i.rowStride = 23; }},
        {"too few bytes", [](TPDFSampleImage& i) { i.height = 1000; }},
        {"huge width", [](TPDFSampleImage& i) { i.width = 0x7FFFFFFF; }},
    };
    for (const auto& [what, change] : cases) {
        TPDFSampleImage i = base();
        change(i);
        EXPECT_FALSE(SampleImageSource(i)) << what;
    }
}

// A cancel asked while the rows are compressed stops them within a few dozen rows; one never
// asked for leaves the image whole.
TEST(SampleImages, ACancelStopsTheCompressionPartWay) {
    const int width = 64, height = 4096;
    const std::vector<std::uint8_t> bytes(std::size_t(width) * 3 * height, 7);
    TPDFSampleImage image;
    image.width = width;
    image.height = height;
    image.rows = bytes;
    image.rowStride = std::size_t(width) * 3;
    int asked = 0;
    // The callback counts its calls and says yes only on the third.
    image.cancelled = [&asked] { return ++asked == 3; };
    EXPECT_FALSE(SampleImageSource(image));
    EXPECT_EQ(asked, 3); // stopped at the first question answered yes
    // This callback never says yes, so the whole image is encoded; more than three calls shows
    // that polling goes on past the point where the first run stopped.
    image.cancelled = [&asked] { return ++asked < 0; };
    asked = 0;
    EXPECT_TRUE(SampleImageSource(image));
    EXPECT_GT(asked, 3);
}

// Where the stored image's first pixel and the end of its first row land, for each EXIF
// orientation, in a 40 x 20 rectangle at (100, 200): corners as the viewer sees them.
TEST(OrientedImages, MatrixTurnsAndMirrorsExactly) {
    struct Case {
        int orientation;
        double firstX, firstY;   // stored (0, 0)
        double rowEndX, rowEndY; // stored (width, 0)
    };
    // Rectangle corners: top-left (100, 220), top-right (140, 220), bottom-left (100, 200).
    const Case cases[] = {
        {1, 100, 220, 140, 220}, {2, 140, 220, 100, 220}, {3, 140, 200, 100, 200},
        {4, 100, 200, 140, 200}, {5, 100, 220, 100, 200}, {6, 140, 220, 140, 200},
        {7, 140, 200, 140, 220}, {8, 100, 200, 100, 220}, {0, 100, 220, 140, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const auto m = OrientedImageMatrix(c.orientation, 100, 200, 40, 20);
        auto map = [&](double u, double v) {
            return std::pair{m[0] * u + m[2] * v + m[4], m[1] * u + m[3] * v + m[5]};
        };
        // The first stored row is at the top of image space (v = 1).
        auto [fx, fy] = map(0, 1);
        auto [rx, ry] = map(1, 1);
        EXPECT_DOUBLE_EQ(fx, c.firstX);
        EXPECT_DOUBLE_EQ(fy, c.firstY);
        EXPECT_DOUBLE_EQ(rx, c.rowEndX);
        EXPECT_DOUBLE_EQ(ry, c.rowEndY);
        // Whatever the turn, the image fills exactly the rectangle.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        // All four unit-square corners must land on the rectangle's bounds, so no orientation may
        // scale, shift or leave part of the area uncovered.
        for (auto [u, v] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
            auto [x, y] = map(u, v);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        EXPECT_DOUBLE_EQ(minX, 100);
        EXPECT_DOUBLE_EQ(maxX, 140);
        EXPECT_DOUBLE_EQ(minY, 200);
        EXPECT_DOUBLE_EQ(maxY, 220);
    }
}

// A CMYK JPEG is read as inverted only when its Adobe segment says so.
TEST(JpegAsFiled, CmykDecodeFollowsTheAdobeSegment) {
    auto adobe =
        zembrask::test::ReadBytes(zembrask::test::DataPath("jpeg/pillow__pil_sample_cmyk.jpg"));
    auto s = JpegImageSourceByMarker(adobe);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->colorSpace, "DeviceCMYK");
    // An inverted decode pair for each of the four CMYK components.
    EXPECT_EQ(s->decode, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));

    // The same file with its APP14 segments (its thumbnails have their own) made into another
    // application segment.
    auto plain = adobe;
    bool found = false;
    // Searches from offset 2, past SOI, for the FF EE marker whose payload begins with "Adobe".
    // That payload starts 4 bytes in, after the marker and the two length bytes. Each match
    // becomes FF EF, including those in thumbnails, so no Adobe segment is left for the parser to
    // find.
    for (std::size_t i = 2; i + 9 < plain.size(); ++i)
        if (plain[i] == 0xFF && plain[i + 1] == 0xEE &&
            std::string(plain.begin() + long(i) + 4, plain.begin() + long(i) + 9) == "Adobe") {
            plain[i + 1] = 0xEF;
            found = true;
        }
    ASSERT_TRUE(found);
    s = JpegImageSourceByMarker(plain);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->colorSpace, "DeviceCMYK");
    // Without an Adobe segment the by-marker path adds no inversion, but it still passes the bytes
    // through untouched.
    EXPECT_TRUE(s->decode.empty());
    EXPECT_EQ(s->data, std::string(plain.begin(), plain.end()));
    // What the program's own page images go through is unchanged.
    EXPECT_FALSE(JpegImageSource(plain)->decode.empty());
}

} // namespace
