/*
 * Tests ScanJpegHeader, which reads a JPEG's size, component count, precision, frame marker, Adobe
 * segment and pixel density from its markers alone. Real files pin down the expected values.
 * Segment, Concat, Frame, Jfif and ExifWithResolution build minimal byte streams, so the density
 * rules and damaged layouts can be checked byte by byte. The scanner reports failure through its
 * fields, not through an error: an unrecognised stream comes back with width and height 0, and a
 * file with no density source has densityUnit -1 and both densities 0.
 */
#include "codecs/jpeg_header.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <vector>

using zembrask::codecs::JpegHeaderInfo;
using zembrask::codecs::ScanJpegHeader;
using zembrask::test::DataPath;
using zembrask::test::ReadBytes;

namespace {

// One file's expected header; unit -1 together with zero densities stands for a file that gives no
// resolution.
struct FileCase {
    const char* file;
    int width, height, components, precision, frameMarker, unit, xDensity, yDensity;
};

TEST(JpegHeader, RealFiles) {
    const FileCase cases[] = {
        {"jpeg/pillow__hopper.jpg", 128, 128, 3, 8, 0xC0, 1, 96, 96},
        {"jpeg/pillow__hopper_gray.jpg", 128, 128, 1, 8, 0xC0, 1, 96, 96},
        // Exif only, no JFIF: no resolution.
        {"jpeg/pillow__pil_sample_cmyk.jpg", 100, 100, 4, 8, 0xC0, -1, 0, 0},
        {"jpeg/image-rs__3.jpg", 650, 470, 3, 8, 0xC2, 0, 1, 1},
        {"jpeg/twelvemonkeys__testimg_rgb.jpg", 227, 149, 3, 8, 0xC3, -1, 0, 0},
        {"jpeg/imagecodecs__rgb.u2.jpg", 31, 32, 3, 12, 0xC1, 0, 1, 1},
        // JFIF aspect ratio followed by Exif without resolution tags.
        {"jpeg/pillow__hopper_orientation_6.jpg", 128, 128, 3, 8, 0xC0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = ReadBytes(DataPath(c.file));
        // The scanner takes the raw bytes and returns its result by value, with no success flag,
        // so a failure only shows up in these fields.
        const JpegHeaderInfo info = ScanJpegHeader(bytes);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.components, c.components);
        EXPECT_EQ(info.precision, c.precision);
        EXPECT_EQ(info.frameMarker, c.frameMarker);
        EXPECT_EQ(info.densityUnit, c.unit);
        EXPECT_EQ(info.xDensity, c.xDensity);
        EXPECT_EQ(info.yDensity, c.yDensity);
    }
}

TEST(JpegHeader, AdobeMarkerOfCmykFile) {
    const auto info = ScanJpegHeader(ReadBytes(DataPath("jpeg/pillow__pil_sample_cmyk.jpg")));
    EXPECT_TRUE(info.adobe);
    EXPECT_FALSE(ScanJpegHeader(ReadBytes(DataPath("jpeg/pillow__hopper.jpg"))).adobe);
}

// Wraps a body in a marker segment. The big-endian length counts its own two bytes plus the body,
// so a 14-byte JFIF body gets the length bytes 0x00 0x10.
std::vector<std::uint8_t> Segment(std::uint8_t marker, std::vector<std::uint8_t> body) {
    const std::size_t length = body.size() + 2;
    std::vector<std::uint8_t> out = {0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<std::uint8_t> kSoi = {0xFF, 0xD8};

// A frame header holding precision 8, height before width, and the component count, with no
// per-component entries after it. This is enough, because the widths expected below come from
// these first six bytes.
std::vector<std::uint8_t> Frame(std::uint8_t marker, int width, int height, int comps) {
    return Segment(marker, {8, std::uint8_t(height >> 8), std::uint8_t(height),
                            std::uint8_t(width >> 8), std::uint8_t(width), std::uint8_t(comps)});
}

// A JFIF APP0 segment: identifier, version 1.1, density unit, big-endian X and Y densities, and a
// 0 by 0 thumbnail.
std::vector<std::uint8_t> Jfif(int unit, int x, int y) {
    return Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, std::uint8_t(unit), std::uint8_t(x >> 8),
                          std::uint8_t(x), std::uint8_t(y >> 8), std::uint8_t(y), 0, 0});
}

// Exif APP1 with a little-endian TIFF directory holding XResolution xNum/1, YResolution 301/2.
std::vector<std::uint8_t> ExifWithResolution(std::uint32_t xNum = 300) {
    // Offset 8 points just past the 8-byte TIFF header to a directory of 2 entries. 8 + 2 + 2 x 12
    // + 4 = 38 places the first rational at 38, and the second follows at 46, eight bytes later.
    std::vector<std::uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0,
                                      // tag 282, RATIONAL, count 1, offset 38
                                      0x1A, 1, 5, 0, 1, 0, 0, 0, 38, 0, 0, 0,
                                      // tag 283, RATIONAL, count 1, offset 46
                                      0x1B, 1, 5, 0, 1, 0, 0, 0, 46, 0, 0, 0,
                                      // next directory: none
                                      0, 0, 0, 0,
                                      // 300/1 and 301/2
                                      std::uint8_t(xNum), std::uint8_t(xNum >> 8),
                                      std::uint8_t(xNum >> 16), std::uint8_t(xNum >> 24), 1, 0, 0,
                                      0, 45, 1, 0, 0, 2, 0, 0, 0};
    // TIFF offsets count from the start of the tiff block, which comes right after this six-byte
    // Exif identifier.
    std::vector<std::uint8_t> body = {'E', 'x', 'i', 'f', 0, 0};
    body.insert(body.end(), tiff.begin(), tiff.end());
    return Segment(0xE1, body);
}

// Exif resolution replaces the JFIF values only when the JFIF unit is 0, meaning aspect ratio
// only. It then reports unit 1, and 301/2 becomes 151. A JFIF density in real units wins over
// Exif, and Exif with no JFIF at all gives no density.
TEST(JpegHeader, ExifResolutionOnlyAfterAspectRatioJfif) {
    const auto withAspect =
        ScanJpegHeader(Concat({kSoi, Jfif(0, 1, 1), ExifWithResolution(), Frame(0xC0, 9, 7, 3)}));
    EXPECT_EQ(withAspect.densityUnit, 1);
    EXPECT_EQ(withAspect.xDensity, 300);
    EXPECT_EQ(withAspect.yDensity, 151); // 150.5 rounded half away from zero

    const auto withDpi =
        ScanJpegHeader(Concat({kSoi, Jfif(1, 72, 72), ExifWithResolution(), Frame(0xC0, 9, 7, 3)}));
    EXPECT_EQ(withDpi.xDensity, 72);

    const auto withoutJfif =
        ScanJpegHeader(Concat({kSoi, ExifWithResolution(), Frame(0xC0, 9, 7, 3)}));
    EXPECT_EQ(withoutJfif.densityUnit, -1);
    EXPECT_EQ(withoutJfif.xDensity, 0);

    // A ratio past the int range is capped, not wrapped into a negative density.
    const auto huge = ScanJpegHeader(
        Concat({kSoi, Jfif(0, 1, 1), ExifWithResolution(0xFFFFFFFFu), Frame(0xC0, 9, 7, 3)}));
    // 0xFFFFFFFF/1 is larger than int can hold, so the density is capped at 1000000000.
    EXPECT_EQ(huge.xDensity, 1000000000);
}

// An expected width of 0 marks a stream the scanner must reject. Otherwise the 9 by 7 frame must
// be found despite the damage around it.
TEST(JpegHeader, FramesAndDamage) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int width;
    };
    const std::vector<std::uint8_t> fill = {0xFF, 0xFF, 0xFF}; // fill bytes before a marker
    // 0xC9 is never taken as a frame. Fill bytes and a restart marker, which has no length field,
    // are skipped. Every other case here leaves the scanner with no frame.
    const Case cases[] = {
        {"arithmetic-coded frame is not recognised", Concat({kSoi, Frame(0xC9, 9, 7, 3)}), 0},
        {"fill bytes before the frame", Concat({kSoi, fill, Frame(0xC1, 9, 7, 3)}), 9},
        {"restart marker without length", Concat({kSoi, {0xFF, 0xD0}, Frame(0xC0, 9, 7, 3)}), 9},
        {"no start of image", Frame(0xC0, 9, 7, 3), 0},
        {"frame header cut short", Concat({kSoi, {0xFF, 0xC0, 0, 17, 8, 0}}), 0},
        {"segment longer than the data", Concat({kSoi, {0xFF, 0xE2, 0xFF, 0xF0, 1, 2}}), 0},
        {"segment length below two", Concat({kSoi, {0xFF, 0xFE, 0, 1}, Frame(0xC0, 9, 7, 3)}), 0},
        {"scan before any frame", Concat({kSoi, Segment(0xDA, {0}), Frame(0xC0, 9, 7, 3)}), 0},
        {"garbage where a marker belongs", Concat({kSoi, {0x00}, Frame(0xC0, 9, 7, 3)}), 0},
        {"empty", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto info = ScanJpegHeader(c.bytes);
        EXPECT_EQ(info.width, c.width);
        if (c.width == 0)
            EXPECT_EQ(info.height, 0);
        else
            EXPECT_EQ(info.height, 7);
    }
}

} // namespace
