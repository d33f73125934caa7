#include "imageinput/image_io.h"
#include "support/test_support.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

namespace zembrask::image {
namespace {

// The file with the last byte of its first IDAT checksum changed.
std::vector<std::uint8_t> WithBadIdatChecksum(const char* file) {
    auto bytes = test::ReadBytes(test::DataPath(file));
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::size_t length = std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 |
                                   std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        const std::size_t crcEnd = at + 12 + length;
        if (std::string(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8) == "IDAT") {
            bytes.at(crcEnd - 1) ^= 0x5A;
            return bytes;
        }
        at = crcEnd;
    }
    ADD_FAILURE() << "no IDAT in " << file;
    return bytes;
}

// The checksums stay checked in products; only fuzzing builds let mutations past them.
TEST(PngChecksum, ADamagedImageDataChecksumIsRefused) {
    for (const char* file : {"png/pngsuite__basn0g02.png", "png/pngsuite__basi2c08.png"}) {
        SCOPED_TRACE(file);
        TImageIO good;
        auto bytes = test::ReadBytes(test::DataPath(file));
        good.LoadFromBuffer(bytes, ToInt(ImageFileType::iftPNG));
        ASSERT_FALSE(good.Aborting) << good.Params.FailureReason;

        TImageIO damaged;
        damaged.LoadFromBuffer(WithBadIdatChecksum(file), ToInt(ImageFileType::iftPNG));
        EXPECT_TRUE(damaged.Aborting);
    }
}

void PutChunk(std::vector<std::uint8_t>& png, const char* type, std::vector<std::uint8_t> body,
              std::uint32_t declared) {
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(std::uint8_t(declared >> shift));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    const auto crc = std::uint32_t(crc32(0, &png[start], uInt(png.size() - start)));
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(std::uint8_t(crc >> shift));
}

// Peak resident memory since the last ResetPeakMemory, in kB (Linux).
long PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return PeakMemoryKb() > 0;
}

// Text and profile chunks that claim 256 MB in a file of a few dozen bytes are read past,
// never allocated: libpng would allocate and clear the claimed size first (found by fuzzing:
// seconds and most of a gigabyte per file).
TEST(PngChunkLength, ForgedLengthsOfUnusedChunksCostNothing) {
    for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "eXIf"}) {
        SCOPED_TRACE(type);
        std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        PutChunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0}, 13);
        PutChunk(png, type, {'k', 'e', 'y', 0}, 0x10000000);
        TImageIO io;
        ASSERT_TRUE(ResetPeakMemory());
        const long before = PeakMemoryKb();
        io.LoadFromBuffer(png, ToInt(ImageFileType::iftPNG));
        EXPECT_LT(PeakMemoryKb() - before, 64 * 1024); // far below the 256 MB claimed
        EXPECT_TRUE(io.Aborting);
        EXPECT_EQ(io.Params.FailureReason, "truncated PNG data");
    }
}

} // namespace
} // namespace zembrask::image
