// TIFF fax pages taken as they are, and 1-bit rows coded as Group 4.
#include "codecs/ccitt_g4_encode.h"
#include "codecs/tiff_ccitt_page.h"
#include "support/blank_fax_page.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::codecs {
namespace {

using test::DataPath;
using test::ReadBytes;

struct PageCase {
    const char* file;
    bool taken;
    int k; // sign only: -1 Group 4, 0 Group 3 1-D, 1 Group 3 2-D
    bool blackIs1;
};

const PageCase kPages[] = {
    {"tiff/zembrask__fax_a4_g4.tif", true, -1, false},
    {"tiff/zembrask__fax_g4_lsb.tif", true, -1, false},
    {"tiff/zembrask__fax_g4_orient6.tif", true, -1, false},
    {"tiff/zembrask__fax_g3_1d.tif", true, 0, false},
    {"tiff/zembrask__fax_g3_2d.tif", true, 1, false},
    {"tiff/image-rs__fax4.tiff", true, -1, true},
    // Fill bits before each end-of-line (poppler and MuPDF read them apart), several strips,
    // modified Huffman, no compression, colour: decoded instead.
    {"tiff/zembrask__fax_g3_2d_fill.tif", false, 0, false},
    {"tiff/commons-imaging__oregon-ccitt-t4-1d-fill.tiff", false, 0, false},
    {"tiff/zembrask__fax_g4_strips.tif", false, 0, false},
    {"tiff/commons-imaging__1pagefax.tif", false, 0, false},
    {"tiff/imagecodecs__gray.b1.tif", false, 0, false},
    {"tiff/commons-imaging__TestSample.tiff", false, 0, false},
};

int Sign(int k) {
    return k < 0 ? -1 : k > 0 ? 1 : 0;
}

TEST(TiffCcittPage, TakesSingleStripFaxPagesOnly) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.file);
        const auto bytes = ReadBytes(DataPath(c.file));
        TiffPageInfo info;
        CcittData fax;
        ASSERT_EQ(ReadTiffCcittPage(bytes, kDefaultMaxPixels, info, fax), c.taken);
        if (!c.taken)
            continue;
        EXPECT_EQ(fax.width, info.width);
        EXPECT_EQ(fax.height, info.height);
        EXPECT_EQ(Sign(fax.k), c.k);
        EXPECT_EQ(fax.blackIs1, c.blackIs1);
        EXPECT_FALSE(fax.bytes.empty());
    }
}

TEST(TiffCcittPage, RefusesPagesOverThePixelLimitAndDataCutShort) {
    auto bytes = ReadBytes(DataPath("tiff/zembrask__fax_a4_g4.tif"));
    TiffPageInfo info;
    CcittData fax;
    EXPECT_FALSE(ReadTiffCcittPage(bytes, 2480 * 3508 - 1, info, fax));
    // The strip comes first in this file; cutting into it loses rows.
    ASSERT_TRUE(ReadTiffCcittPage(bytes, kDefaultMaxPixels, info, fax));
    for (std::size_t i = 100; i < 8 + fax.bytes.size(); ++i)
        bytes[i] = 0;
    EXPECT_FALSE(ReadTiffCcittPage(bytes, kDefaultMaxPixels, info, fax));
}

// A page over the limit for decoded bitmaps is taken all the same: it is checked one row at a
// time and never decoded whole.
TEST(TiffCcittPage, TakesPagesOverTheBitmapLimitWithinTheStreamedOne) {
    test::TempDir dir;
    const auto file = dir / "a0.tif";
    ASSERT_TRUE(test::WriteBlankFaxPage(file, 24000, 24000));
    const auto bytes = ReadBytes(file);
    TiffPageInfo info;
    CcittData fax;
    EXPECT_FALSE(ReadTiffCcittPage(bytes, kDefaultMaxPixels, info, fax));
    ASSERT_TRUE(ReadTiffCcittPage(bytes, kStreamedMaxPixels, info, fax));
    EXPECT_EQ(fax.width, 24000u);
    EXPECT_EQ(fax.height, 24000u);
    EXPECT_EQ(fax.k, -1);
    EXPECT_LT(fax.bytes.size(), bytes.size());
}

TEST(TiffCcittPage, LeastSignificantBitFirstComesOutInPdfOrder) {
    TiffPageInfo info;
    CcittData msb, lsb;
    ASSERT_TRUE(ReadTiffCcittPage(ReadBytes(DataPath("tiff/zembrask__fax_g4_orient6.tif")),
                                  kDefaultMaxPixels, info, msb));
    ASSERT_TRUE(ReadTiffCcittPage(ReadBytes(DataPath("tiff/zembrask__fax_g4_lsb.tif")),
                                  kDefaultMaxPixels, info, lsb));
    // Both are the same page coded by libtiff; only the bit order of the file differs.
    EXPECT_EQ(lsb.bytes, msb.bytes);
}

TEST(CcittG4Encode, CodesAPageAsLibtiffCodedItsFile) {
    const auto bytes = ReadBytes(DataPath("tiff/zembrask__fax_a4_g4.tif"));
    TiffImage page;
    std::string reason;
    ASSERT_TRUE(DecodeTiffPage(bytes, 0, page, reason)) << reason;
    ASSERT_EQ(page.layout, TiffLayout::Bilevel);
    const std::size_t rowBytes = (page.info.width + 7) / 8;
    CcittData coded, stored;
    ASSERT_TRUE(EncodeCcittG4(page.samples, rowBytes, page.info.width, page.info.height, coded));
    TiffPageInfo info;
    ASSERT_TRUE(ReadTiffCcittPage(bytes, kDefaultMaxPixels, info, stored));
    EXPECT_EQ(coded.k, -1);
    EXPECT_FALSE(coded.blackIs1);
    EXPECT_EQ(coded.width, 2480u);
    EXPECT_EQ(coded.height, 3508u);
    EXPECT_EQ(coded.bytes, stored.bytes);
}

TEST(CcittG4Encode, RefusesSizesTheRowsDoNotHold) {
    const std::vector<std::uint8_t> rows(10, 0xFF);
    CcittData out;
    EXPECT_FALSE(EncodeCcittG4(rows, 2, 16, 6, out)); // 12 bytes needed
    EXPECT_FALSE(EncodeCcittG4(rows, 1, 16, 2, out)); // stride shorter than a row
    EXPECT_FALSE(EncodeCcittG4(rows, 2, 0, 2, out));
    EXPECT_TRUE(EncodeCcittG4(rows, 2, 16, 5, out));
}

} // namespace
} // namespace zembrask::codecs
