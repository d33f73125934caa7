/*
 * Checks TIFF page counting and IFD reading against fixture files and against copies with a single
 * offset patched. TwoPageLayout finds the first two IFDs and their next-offset fields by walking
 * the header and entry counts itself. Store32 then writes a new offset there in the file's byte
 * order, so each case changes exactly one four-byte field. CountTIFFPages must count each IFD it
 * reaches once and stop at cycles and at offsets that leave the file. ReadIFDChain and ReadIFD
 * must load the entries of the wanted IFD.
 */
#include "imageinput/tiff_ifd.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace zembrask::image;
using zembrask::test::DataPath;
using zembrask::test::ReadBytes;
using zembrask::test::TempDir;
using zembrask::test::WriteBytes;

using Bytes = std::vector<std::uint8_t>;

constexpr auto LE = ByteOrder::boLittleEndian;
constexpr auto BE = ByteOrder::boBigEndian;

Bytes Tiff(const char* name) {
    return ReadBytes(DataPath("detect") / name);
}

// Where the next-IFD offsets of the first IFDs sit, found by hand from the header.
struct Layout {
    std::uint32_t ifd0, ifd1;
    std::size_t next0, next1; // positions of the next-offset fields
};

// Offset 4 of the header holds the first IFD's offset. An IFD is a 2-byte entry count, 12 bytes
// per entry, then the 4-byte next offset. An IFD at 8 with 10 entries puts next0 at 8 + 2 + 120 =
// 130. The file must hold at least two IFDs.
Layout TwoPageLayout(const Bytes& t, ByteOrder order) {
    Layout l{};
    l.ifd0 = LoadU32(&t[4], order);
    l.next0 = l.ifd0 + 2 + 12 * std::size_t(LoadU16(&t[l.ifd0], order));
    l.ifd1 = LoadU32(&t[l.next0], order);
    l.next1 = l.ifd1 + 2 + 12 * std::size_t(LoadU16(&t[l.ifd1], order));
    return l;
}

// Byte i takes bits 8i in little endian and bits 24 - 8i in big endian, so 0x01020304 is stored as
// 04 03 02 01 or as 01 02 03 04.
void Store32(Bytes& t, std::size_t at, std::uint32_t v, ByteOrder order) {
    for (int i = 0; i < 4; ++i) {
        const int shift = order == LE ? 8 * i : 24 - 8 * i;
        t[at + i] = std::uint8_t(v >> shift);
    }
}

TEST(TIFFPages, RealFiles) {
    struct Case {
        const char* name;
        int pages;
    } const cases[] = {
        {"imagecodecs__gray.b1.tif", 2},
        {"imagecodecs__gray.bigendian.u2.tif", 2},
        {"commons-imaging__TestSample.tiff", 1},
        {"pillow__hopper.jpg", 0},
    };
    // A file that is not a TIFF, such as the JPEG, counts 0 pages.
    for (const Case& c : cases) {
        EXPECT_EQ(CountTIFFPages(DataPath("detect") / c.name), c.pages) << c.name;
    }
    // A path that does not exist also counts 0 pages.
    TempDir dir;
    EXPECT_EQ(CountTIFFPages(dir / "missing.tif"), 0);
}

TEST(TIFFPages, CyclesAndStrayOffsetsEndTheChain) {
    for (const auto& [name, order] : {std::pair{"imagecodecs__gray.b1.tif", LE},
                                      std::pair{"imagecodecs__gray.bigendian.u2.tif", BE}}) {
        const Bytes tiff = Tiff(name);
        const Layout l = TwoPageLayout(tiff, order);
        struct Case {
            std::size_t at;
            std::uint32_t value;
            int pages;
            const char* what;
        } const cases[] = {
            {l.next1, l.ifd1, 2, "second IFD names itself"},
            {l.next1, l.ifd0, 2, "second IFD leads back to the first"},
            {l.next0, l.ifd0, 1, "first IFD names itself"},
            {l.next0, std::uint32_t(tiff.size()), 1, "next offset at the end"},
            {l.next0, 7, 1, "next offset inside the header"},
            {4, 0, 0, "no first IFD"},
            {4, 0xFFFFFFF0u, 0, "first IFD far outside"},
        };
        // A link back to an IFD already seen ends the chain with the pages counted so far. A next
        // offset at the file's end or inside the 8-byte header ends it after the first IFD. A
        // first-IFD offset of 0 or far past the end gives 0 pages.
        for (const Case& c : cases) {
            // Each case edits a fresh copy, so only one field differs from the fixture.
            Bytes edited = tiff;
            Store32(edited, c.at, c.value, order);
            EXPECT_EQ(CountTIFFPages(edited), c.pages) << name << ": " << c.what;
        }
    }
}

TEST(TIFFPages, ThreeIFDCycle) {
    // Three IFDs of one entry each, chained A -> B -> C -> A.
    Bytes t = {'I', 'I', 42, 0, 8, 0, 0, 0};
    for (std::uint32_t i = 0; i < 3; ++i) {
        // After the 8-byte header each IFD takes 2 + 12 + 4 = 18 bytes, so IFD i starts at 8 + 18i
        // and the next offsets are 26, 44 and then 8 again.
        const std::uint32_t next = 8 + 18 * ((i + 1) % 3);
        // One little-endian entry: entry count 1, then tag 256, type 4, value count 1 and value 7.
        const Bytes ifd = {1, 0, 0, 1, 4, 0, 1, 0, 0, 0, 7, 0, 0, 0};
        t.insert(t.end(), ifd.begin(), ifd.end());
        t.insert(t.end(), {std::uint8_t(next), 0, 0, 0});
    }
    t.push_back(0);
    // Each IFD is counted once before the link back to the first ends the chain.
    EXPECT_EQ(CountTIFFPages(t), 3);
}

TEST(ReadIFDChain, LoadsTheWantedIFDInEitherByteOrder) {
    // Sizes as ImageMagick reports them; ImageWidth is a SHORT or LONG depending on the writer.
    struct Case {
        const char* name;
        ByteOrder order;
        int index;
        std::uint32_t width, height;
    } const cases[] = {
        {"imagecodecs__gray.b1.tif", LE, 0, 111, 83},
        {"imagecodecs__gray.b1.tif", LE, 1, 111, 83},
        {"imagecodecs__gray.bigendian.u2.tif", BE, 1, 111, 83},
        {"commons-imaging__TestSample.tiff", LE, 0, 256, 256},
    };
    for (const Case& c : cases) {
        const Bytes tiff = Tiff(c.name);
        // Starts at the first-IFD offset read from the header and loads IFD number index. Tags 256
        // and 257 are the TIFF ImageWidth and ImageLength.
        const IFDChainResult r =
            ReadIFDChain(tiff, 0, c.order, LoadU32(&tiff[4], c.order), c.index);
        ASSERT_TRUE(r.ok) << c.name << " IFD " << c.index;
        const TIFFIFDEntry* w = FindIFDEntry(r.entries, 256);
        const TIFFIFDEntry* h = FindIFDEntry(r.entries, 257);
        ASSERT_TRUE(w && h) << c.name;
        EXPECT_EQ(w->Value, c.width) << c.name << " IFD " << c.index;
        EXPECT_EQ(h->Value, c.height) << c.name << " IFD " << c.index;
        // Looking at one IFD need not walk the rest of the chain.
        SpanByteSource source(tiff);
        const IFDChainResult one = ReadIFD(source, 0, c.order, LoadU32(&tiff[4], c.order), c.index);
        ASSERT_TRUE(one.ok) << c.name;
        // A count of index + 1 shows that ReadIFD stopped at the wanted IFD.
        EXPECT_EQ(one.count, c.index + 1) << c.name;
        EXPECT_EQ(one.entries.size(), r.entries.size()) << c.name;
    }
}

TEST(ReadIFDChain, TruncatedIFDIsNotLoaded) {
    const Bytes tiff = Tiff("imagecodecs__gray.b1.tif");
    const Layout l = TwoPageLayout(tiff, LE);
    // The span ends 20 bytes into the second IFD, which the test expects to make loading that IFD
    // fail. The first IFD stays whole, as the count of 1 and the still-loadable index 0 show.
    const auto cut = std::span(tiff.data(), l.ifd1 + 20);
    const IFDChainResult r = ReadIFDChain(cut, 0, LE, l.ifd0, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.count, 1);
    EXPECT_TRUE(ReadIFDChain(cut, 0, LE, l.ifd0, 0).ok);
}

} // namespace
