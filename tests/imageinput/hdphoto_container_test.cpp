// The HD Photo container check, on a real file with one directory entry rewritten: what
// jxrlib takes passes, what would stop the process on one of its assertions is refused.
#include "imageinput/hdphoto_container.h"
#include "support/test_support.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace zembrask::image {
namespace {

struct EntryCase {
    const char* name;
    std::uint16_t tag, type;
    std::uint32_t count;
    // The value field: a number, an offset or up to four bytes of the value itself.
    std::uint8_t value[4];
    bool refused;
};

// red.wdp's directory starts at 32; its second entry is the orientation.
std::vector<std::uint8_t> WithSecondEntry(const EntryCase& c) {
    auto bytes = test::ReadBytes(test::DataPath("jxr/jxrlib-glencoe__red.wdp"));
    std::uint8_t* entry = bytes.data() + 32 + 2 + 12;
    const std::uint8_t head[8] = {std::uint8_t(c.tag),         std::uint8_t(c.tag >> 8),
                                  std::uint8_t(c.type),        std::uint8_t(c.type >> 8),
                                  std::uint8_t(c.count),       std::uint8_t(c.count >> 8),
                                  std::uint8_t(c.count >> 16), std::uint8_t(c.count >> 24)};
    std::memcpy(entry, head, sizeof head);
    std::memcpy(entry + 8, c.value, sizeof c.value);
    return bytes;
}

TEST(HdPhotoContainer, EntriesJxrlibWouldStopOnAreRefused) {
    const EntryCase cases[] = {
        {"orientation 7", 0xBC02, 4, 1, {7, 0, 0, 0}, false},
        {"orientation 8", 0xBC02, 4, 1, {8, 0, 0, 0}, true},
        {"orientation of two values", 0xBC02, 4, 2, {9, 0, 0, 0}, false},
        {"description in the entry", 0x010E, 2, 3, {'a', 'b', 0, 0}, false},
        {"description unterminated", 0x010E, 2, 3, {'a', 'b', 'c', 0}, true},
        {"description empty", 0x010E, 2, 0, {0, 0, 0, 0}, true},
        {"description as a number", 0x010E, 3, 1, {1, 0, 0, 0}, true},
        // At offset 0 the file reads "II\xBC\x01\x20\x00": six bytes end in zero, five do not.
        {"description elsewhere", 0x010E, 2, 6, {0, 0, 0, 0}, false},
        {"description elsewhere unterminated", 0x010E, 2, 5, {0, 0, 0, 0}, true},
        {"description past the end", 0x010E, 2, 6, {0, 0, 1, 0}, true},
        {"rating", 0x4746, 3, 1, {5, 0, 0, 0}, false},
        {"rating of two values", 0x4746, 3, 2, {5, 0, 0, 0}, true},
        {"page number", 0x0129, 3, 2, {1, 0, 2, 0}, false},
        {"page number of one value", 0x0129, 3, 1, {1, 0, 0, 0}, true},
        {"caption", 0x9C9B, 1, 4, {'a', 0, 0, 0}, false},
        {"caption unterminated", 0x9C9B, 1, 4, {'a', 0, 'b', 0}, true},
        {"caption of one byte", 0x9C9B, 7, 1, {0, 0, 0, 0}, true},
        {"caption as text", 0x9C9B, 2, 4, {'a', 0, 0, 0}, true},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fault = HdPhotoContainerFault(WithSecondEntry(c));
        EXPECT_EQ(!fault.empty(), c.refused) << fault;
    }
}

TEST(HdPhotoContainer, OtherBytesAreLeftToTheLibrary) {
    for (const char* file : {"jxr/jxrlib-glencoe__red.wdp", "jxr/imagecodecs__rgba32.wdp",
                             "jxr/pngsuite__basi2c16_48bpp.wdp", "wmf/wmfemfviewer__image101.wmf"})
        EXPECT_EQ(HdPhotoContainerFault(test::ReadBytes(test::DataPath(file))), "") << file;
    auto cut = test::ReadBytes(test::DataPath("jxr/jxrlib-glencoe__red.wdp"));
    cut.resize(40);
    EXPECT_EQ(HdPhotoContainerFault(cut), "");
}

} // namespace
} // namespace zembrask::image
