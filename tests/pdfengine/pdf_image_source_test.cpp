/*
 * Tests for recognising image formats by signature and turning JPEG, PNG, BMP, GIF and TIFF bytes
 * into image sources. Each case checks the colour space, bit depth, filter, data size and
 * resolution fields the source reports. Compressed payloads are checked by inflating them.
 * Truncated or damaged inputs must yield no source.
 */
#include "pdfengine/pdf_image_source.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

using namespace zembrask::pdf;
using zembrask::test::DataPath;
using zembrask::test::ReadBytes;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// The WMF header is 22 bytes: a four-byte key, then zeros, then a checksum in bytes 20-21. The
// checksum is the XOR of the first ten little-endian words, and flipping one bit of it makes the
// data unrecognised.
TEST(ImageDetection, FirstMatchingSignatureDecides) {
    std::vector<std::uint8_t> wmf(22, 0);
    const std::uint8_t key[4] = {0xD7, 0xCD, 0xC6, 0x9A};
    std::copy(key, key + 4, wmf.begin());
    // Bytes 20 and 21 start at zero, so XOR-ing the ten words into them yields exactly the
    // checksum.
    for (int i = 0; i < 10; ++i) { // checksum: XOR of the first ten words
        wmf[20] ^= wmf[i * 2];
        wmf[21] ^= wmf[i * 2 + 1];
    }
    // A 44-byte buffer recognised as EMF by a first byte of 1 and " EMF" at offset 40.
    std::vector<std::uint8_t> emf(44, 0);
    emf[0] = 1;
    emf[40] = ' ', emf[41] = 'E', emf[42] = 'M', emf[43] = 'F';
    auto badWmf = wmf;
    badWmf[20] ^= 1;

    const std::pair<std::vector<std::uint8_t>, TPDFImageType> cases[] = {
        {wmf, TPDFImageType::itWMF},
        {badWmf, TPDFImageType::itUnknown},
        {emf, TPDFImageType::itEMF},
        {Bytes(std::string("BM\0\0\0\0\0\0\0\0", 10)), TPDFImageType::itBMP},
        {Bytes(std::string("BM\0\0\0\0\1\0\0\0", 10)), TPDFImageType::itUnknown},
        {Bytes("\xFF\xD8"), TPDFImageType::itJPEG},
        {Bytes("MM\0*"), TPDFImageType::itTIFF},
        {Bytes("II*\0"), TPDFImageType::itTIFF},
        {Bytes("\x89PNG\r\n\x1A\n"), TPDFImageType::itPNG},
        {Bytes("GIF87a"), TPDFImageType::itGIF},
        {Bytes("GIF89a"), TPDFImageType::itGIF},
        {Bytes("GIF90a"), TPDFImageType::itUnknown},
        {Bytes("hello, world"), TPDFImageType::itUnknown},
        {{}, TPDFImageType::itUnknown},
    };
    for (const auto& [bytes, type] : cases)
        EXPECT_EQ(DetectImageType(bytes), type) << std::string(bytes.begin(), bytes.end());
}

// hdpi and units come from the JFIF density. The CMYK sample has none and reports 0, while
// image-rs__3 stores only an aspect ratio, unit 0, which the source reports as 1 and 1.
TEST(JpegImageSource, DctPassThroughWithColourSpaceAndResolution) {
    struct Case {
        const char* file;
        const char* colorSpace;
        bool decode;
        int hdpi, units;
    };
    const Case cases[] = {
        {"jpeg/pillow__hopper.jpg", "DeviceRGB", false, 96, 2},
        {"jpeg/pillow__hopper_gray.jpg", "DeviceGray", false, 96, 2},
        {"jpeg/pillow__pil_sample_cmyk.jpg", "DeviceCMYK", true, 0, 0},
        {"jpeg/image-rs__3.jpg", "DeviceRGB", false, 1, 1}, // progressive, aspect ratio
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = ReadBytes(DataPath(c.file));
        const auto s = JpegImageSource(bytes);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->colorSpace, c.colorSpace);
        EXPECT_EQ(s->filter, "DCTDecode");
        EXPECT_EQ(s->bitsPerComponent, 8);
        EXPECT_EQ(s->data, std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(s->decode,
                  c.decode ? std::vector<int>({1, 0, 1, 0, 1, 0, 1, 0}) : std::vector<int>());
        EXPECT_EQ(s->hdpi, c.hdpi);
        EXPECT_EQ(s->vdpi, c.hdpi);
        EXPECT_EQ(s->dpiUnits, c.units);
    }
}

TEST(JpegImageSource, RejectsFramesPdfCannotShow) {
    // 12-bit samples; and a frame kind (arithmetic coding) the scan does not recognise.
    EXPECT_FALSE(JpegImageSource(ReadBytes(DataPath("jpeg/imagecodecs__rgb.u2.jpg"))));
    // A 15-byte stream: SOI, then an FF C9 frame header.
    const std::vector<std::uint8_t> arithmetic = {0xFF, 0xD8, 0xFF, 0xC9, 0, 11, 8, 0,
                                                  8,    0,    8,    3,    0, 0,  0};
    EXPECT_FALSE(JpegImageSource(arithmetic));
}

// On failure it returns a marker string rather than failing, so only the size comparison that
// follows fails.
std::string Inflate(const std::string& data) {
    std::string out(1 << 20, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK)
        return "<broken>";
    out.resize(size);
    return out;
}

// rawSize counts what the payload inflates to. Rows passed through keep a filter byte each; for
// example basn0g02 has 32 px at 2 bits, 8 bytes plus 1, times 32 rows, giving 288. Decoded rows
// have no filter byte and no alpha, so basn4a08 gives 32 grey bytes per row.
TEST(PngImageSource, PassesRowsThroughOrDecodes) {
    struct Case {
        const char* file;
        const char* colorSpace;
        int bits;
        bool predictors;
        std::size_t rawSize; // inflated data size
    };
    const Case cases[] = {
        {"png/pngsuite__basn0g02.png", "DeviceGray", 2, true, 32 * (1 + 8)},
        {"png/pngsuite__z06n2c08.png", "DeviceRGB", 8, true, 32 * (1 + 96)},
        {"png/image-rs__basn2c16.png", "DeviceRGB", 16, true, 32 * (1 + 192)},
        {"png/pngsuite__cs5n3p08.png", "Indexed", 8, true, 32 * (1 + 32)},
        // Interlaced and alpha images are decoded into plain rows without alpha.
        {"png/pngsuite__basi2c08.png", "DeviceRGB", 8, false, 32 * 96},
        {"png/pngsuite__basi0g16.png", "DeviceGray", 16, false, 32 * 64},
        {"png/pngsuite__basn4a08.png", "DeviceGray", 8, false, 32 * 32},
        {"png/pngsuite__bgan6a16.png", "DeviceRGB", 16, false, 32 * 192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto s = PngImageSource(ReadBytes(DataPath(c.file)));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->width, 32);
        EXPECT_EQ(s->colorSpace, c.colorSpace);
        EXPECT_EQ(s->bitsPerComponent, c.bits);
        EXPECT_EQ(s->contains16Bit, c.bits == 16);
        EXPECT_EQ(s->filter, "FlateDecode");
        EXPECT_EQ(s->pngPredictors, c.predictors);
        EXPECT_EQ(Inflate(s->data).size(), c.rawSize);
        EXPECT_EQ(s->dpiUnits, 2);
    }
}

TEST(PngImageSource, RejectsDataThatDoesNotFillTheRows) {
    auto bytes = ReadBytes(DataPath("png/pngsuite__z06n2c08.png"));
    // Declare one row more than the data holds (IHDR height at offset 20..23).
    bytes[23] += 1;
    EXPECT_FALSE(PngImageSource(bytes));
    // Data cut in the middle of the image.
    bytes = ReadBytes(DataPath("png/pngsuite__z06n2c08.png"));
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(PngImageSource(bytes));
}

// Images that libpng decodes keep their checksums checked outside fuzzing builds.
TEST(PngImageSource, ADamagedChecksumIsRefusedWhereLibpngDecodes) {
    auto bytes = ReadBytes(DataPath("png/pngsuite__basi2c08.png"));
    ASSERT_TRUE(PngImageSource(bytes));
    // After the signature, IHDR (25 bytes) and gAMA (16 bytes) comes IDAT in this file.
    std::size_t at = 49;
    ASSERT_EQ(std::string(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8), "IDAT");
    // Chunk lengths are stored big-endian in the first four bytes.
    const std::size_t length = std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 |
                               std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    // A chunk is length, type, data, CRC. Offset at + 12 + length - 1 is the last CRC byte, so
    // only the checksum is damaged and the data is left intact.
    bytes.at(at + 12 + length - 1) ^= 0x5A;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PngImageSource(bytes));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // the caller reports, libpng does not
}

// BMP sources come out as uncompressed raw samples; palette images are expanded to RGB. The 1-bit
// sample reports DeviceGray with a [0 1] decode, and the RLE8 greyscale sample is decoded to 8-bit
// grey.
TEST(BmpImageSource, SampleLayouts) {
    struct Case {
        const char* file;
        const char* colorSpace;
        int bits;
        std::vector<int> decode;
        std::size_t dataSize;
        int dpi;
    };
    const Case cases[] = {
        {"bmp/image-rs__rgb24.bmp", "DeviceRGB", 8, {}, 127 * 64 * 3, 72},
        {"bmp/twelvemonkeys__pal8.bmp", "DeviceRGB", 8, {}, 127 * 64 * 3, 72},
        {"bmp/pillow__1.bmp", "DeviceGray", 1, {0, 1}, 13 * 67, 0},
        {"bmp/pillow__hopper_rle8_grayscale.bmp", "DeviceGray", 8, {}, 256 * 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto s = BmpImageSource(ReadBytes(DataPath(c.file)), false);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->colorSpace, c.colorSpace);
        EXPECT_EQ(s->bitsPerComponent, c.bits);
        EXPECT_EQ(s->decode, c.decode);
        EXPECT_EQ(s->data.size(), c.dataSize);
        EXPECT_TRUE(s->filter.empty());
        EXPECT_TRUE(s->withName);
        EXPECT_EQ(s->hdpi, c.dpi);
    }
    // With compression asked for, the same samples are stored with FlateDecode and inflate back to
    // 127 * 64 * 3 bytes.
    const auto compressed = BmpImageSource(ReadBytes(DataPath("bmp/image-rs__rgb24.bmp")), true);
    ASSERT_TRUE(compressed);
    EXPECT_EQ(compressed->filter, "FlateDecode");
    EXPECT_EQ(Inflate(compressed->data).size(), 127u * 64 * 3);
}

TEST(GifAndTiffImageSource, DecodedToCompressedRgb) {
    const auto gif = GifImageSource(ReadBytes(DataPath("gif/image-rs__interlaced.gif")));
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->width, 32);
    EXPECT_EQ(gif->filter, "FlateDecode");
    EXPECT_EQ(Inflate(gif->data).size(), 32u * 32 * 3);

    const auto tiff = TiffImageSource(ReadBytes(DataPath("tiff/image-rs__hpredict.tiff")), 0);
    ASSERT_TRUE(tiff);
    EXPECT_EQ(tiff->width, 32);
    EXPECT_EQ(tiff->height, 32);
    EXPECT_EQ(Inflate(tiff->data).size(), 32u * 32 * 3);
    EXPECT_EQ(tiff->dpiUnits, 2);

    // Headers cut short, or a TIFF whose first-directory offset points far past the data, give no
    // source.
    EXPECT_FALSE(GifImageSource(Bytes("GIF89a\1\0")));
    EXPECT_FALSE(TiffImageSource(Bytes("II*\0\xFF\xFF\xFF\x7F"), 1));
    EXPECT_FALSE(BmpImageSource(Bytes(std::string("BM\0\0\0\0\0\0\0\0", 10)), false));
}

} // namespace
