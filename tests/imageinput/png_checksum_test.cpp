#include "imageinput/image_io.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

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

// The checksums stay checked in the product; only fuzzing builds let mutations past them.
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

} // namespace
} // namespace zembrask::image
