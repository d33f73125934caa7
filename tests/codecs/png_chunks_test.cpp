/*
 * Tests ReadPngChunks, which returns an optional summary of a PNG file: header fields, palette
 * bytes, the physical-size chunk and all IDAT data joined together. Real files check the header
 * values and that the joined IDAT data inflates with zlib. Png and Ihdr build synthetic files to
 * test header validation and the chunk walk. The walk stops at IEND, or at a chunk that runs past
 * the end, and keeps what it gathered before that point.
 */
#include "codecs/png_chunks.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

using zembrask::codecs::ReadPngChunks;
using zembrask::test::DataPath;
using zembrask::test::ReadBytes;

namespace {

TEST(PngChunks, RealFiles) {
    struct Case {
        const char* file;
        unsigned width, height;
        int depth, colorType;
        bool interlaced;
        std::size_t paletteEntries;
    };
    const Case cases[] = {
        {"png/pngsuite__basn0g02.png", 32, 32, 2, 0, false, 0},
        {"png/pngsuite__basi2c08.png", 32, 32, 8, 2, true, 0},
        {"png/image-rs__basn2c16.png", 32, 32, 16, 2, false, 0},
        {"png/pngsuite__cs5n3p08.png", 32, 32, 8, 3, false, 32},
        {"png/pngsuite__basn4a08.png", 32, 32, 8, 4, false, 0},
        {"png/pngsuite__bgan6a16.png", 32, 32, 16, 6, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto png = ReadPngChunks(ReadBytes(DataPath(c.file)));
        ASSERT_TRUE(png);
        EXPECT_EQ(png->width, c.width);
        EXPECT_EQ(png->height, c.height);
        EXPECT_EQ(png->bitDepth, c.depth);
        EXPECT_EQ(png->colorType, c.colorType);
        EXPECT_EQ(png->interlaced, c.interlaced);
        // The palette is stored as raw bytes, three per entry, so 32 entries take 96 bytes.
        EXPECT_EQ(png->palette.size() / 3, c.paletteEntries);
        // The joined IDAT data is one complete zlib stream.
        std::vector<std::uint8_t> out(1 << 16);
        uLongf outSize = out.size();
        EXPECT_EQ(uncompress(out.data(), &outSize, png->idat.data(), png->idat.size()), Z_OK);
    }
}

// A PNG file from chunks (CRCs left zero: the reader does not check them).
std::vector<std::uint8_t>
Png(std::initializer_list<std::pair<const char*, std::vector<std::uint8_t>>> chunks) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Each chunk is written as a 4-byte big-endian body length, the 4-character type, the body,
    // then four zero CRC bytes.
    for (const auto& [type, body] : chunks) {
        const auto n = body.size();
        out.insert(out.end(), {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8),
                               std::uint8_t(n)});
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), body.begin(), body.end());
        out.insert(out.end(), {0, 0, 0, 0});
    }
    return out;
}

// A 13-byte IHDR body: big-endian width and height with only their low 16 bits set, then depth,
// colour type, compression 0, filter 0 and the interlace method.
std::vector<std::uint8_t> Ihdr(unsigned w, unsigned h, int depth, int type, int interlace = 0) {
    return {0,
            0,
            std::uint8_t(w >> 8),
            std::uint8_t(w),
            0,
            0,
            std::uint8_t(h >> 8),
            std::uint8_t(h),
            std::uint8_t(depth),
            std::uint8_t(type),
            0,
            0,
            std::uint8_t(interlace)};
}

TEST(PngChunks, HeaderValidation) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool ok;
    };
    // These bytes are not a valid zlib stream. The "grey 16" and "palette" cases still pass, so
    // the reader only collects IDAT data and does not inflate it.
    const std::vector<std::uint8_t> idat = {1, 2, 3};
    const Case cases[] = {
        {"grey 16", Png({{"IHDR", Ihdr(4, 4, 16, 0)}, {"IDAT", idat}}), true},
        {"zero width", Png({{"IHDR", Ihdr(0, 4, 8, 0)}}), false},
        {"RGB at 4 bits", Png({{"IHDR", Ihdr(4, 4, 4, 2)}}), false},
        {"palette at 16 bits", Png({{"IHDR", Ihdr(4, 4, 16, 3)}, {"PLTE", {0, 0, 0}}}), false},
        {"unknown colour type", Png({{"IHDR", Ihdr(4, 4, 8, 5)}}), false},
        {"interlace method 2", Png({{"IHDR", Ihdr(4, 4, 8, 0, 2)}}), false},
        {"IHDR not first", Png({{"IDAT", idat}, {"IHDR", Ihdr(4, 4, 8, 0)}}), false},
        {"palette without PLTE", Png({{"IHDR", Ihdr(4, 4, 8, 3)}, {"IDAT", idat}}), false},
        {"PLTE not a multiple of 3",
         Png({{"IHDR", Ihdr(4, 4, 8, 3)}, {"PLTE", {0, 0, 0, 0}}, {"IDAT", idat}}), false},
        {"palette", Png({{"IHDR", Ihdr(4, 4, 8, 3)}, {"PLTE", {0, 0, 0}}, {"IDAT", idat}}), true},
        {"no signature", Ihdr(4, 4, 8, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only whether a value comes back is checked: a file that breaks a rule yields an empty
        // optional, not a partial header.
        EXPECT_EQ(ReadPngChunks(c.bytes).has_value(), c.ok);
    }
}

TEST(PngChunks, JoinsIdatAndStopsAtDamage) {
    // A pHYs chunk between two IDAT chunks does not stop them being joined, and the IDAT after
    // IEND is ignored. pHYs 0x0B13 is 2835 pixels per unit, with unit 1.
    auto bytes = Png({{"IHDR", Ihdr(4, 4, 8, 0)},
                      {"IDAT", {1, 2}},
                      {"pHYs", {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1}},
                      {"IDAT", {3}},
                      {"IEND", {}},
                      {"IDAT", {9}}});
    auto png = ReadPngChunks(bytes);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->idat, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(png->hasPhysical);
    EXPECT_EQ(png->pixelsPerUnitX, 2835u);
    EXPECT_EQ(png->physicalUnit, 1);

    // A chunk whose length runs past the end ends the walk; what came before stays.
    bytes = Png({{"IHDR", Ihdr(4, 4, 8, 0)}, {"IDAT", {1, 2}}});
    // A length of 0x7FFFFFFF claims far more than the two bytes that follow, so the walk ends here
    // and the earlier IDAT is kept.
    bytes.insert(bytes.end(), {0x7F, 0xFF, 0xFF, 0xFF, 'I', 'D', 'A', 'T', 5, 5});
    png = ReadPngChunks(bytes);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->idat, (std::vector<std::uint8_t>{1, 2}));
}

} // namespace
