// The SIZ marker segment read ahead of OpenJPEG, on real files and on ones naming far more
// tiles (or tiles and components) than it is sensible to set up.
#include "imageinput/jpeg2000_siz.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::image {
namespace {

TEST(Jpeg2000Siz, SizesOfRealCodestreamsAndFiles) {
    struct Case {
        const char* file;
        bool jp2;
        std::uint64_t width, height, tiles;
    };
    const Case cases[] = {
        {"jpeg2000/pillow__test-card-lossless.jp2", true, 640, 480, 1},
        {"jpeg2000/pillow__rgb_trns_ycbc.jp2", true, 64, 64, 1},
        {"jpeg2000/pillow__9bit.j2k", false, 128, 128, 1},
        {"jpeg2000/imagecodecs__ycbc.j2k", false, 256, 256, 1},
        {"jpeg2000/imagecodecs__ycbc_32768_tiles.j2k", false, 256, 256, 32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto siz = ReadJpeg2000Siz(test::ReadBytes(test::DataPath(c.file)), c.jp2);
        ASSERT_TRUE(siz.has_value());
        EXPECT_EQ(siz->width, c.width);
        EXPECT_EQ(siz->height, c.height);
        EXPECT_EQ(siz->tiles, c.tiles);
    }
    EXPECT_GT(ReadJpeg2000Siz(test::ReadBytes(test::DataPath(cases[4].file)), false)->tiles,
              MaxJpeg2000Tiles(256 * 256));
}

// What OpenJPEG would allocate for the header, against the bound: real files far below it.
TEST(Jpeg2000Siz, HeaderCostFollowsTilesAndComponents) {
    const struct {
        const char* file;
        std::uint64_t components;
        bool affordable;
    } cases[] = {
        {"jpeg2000/pillow__9bit.j2k", 1, true},
        {"jpeg2000/imagecodecs__ycbc.j2k", 3, true},
        {"jpeg2000/own__65535_tiles_header.j2k", 1, false},
        {"jpeg2000/own__3000_components_in_65535_tiles.j2k", 3000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto siz = ReadJpeg2000Siz(test::ReadBytes(test::DataPath(c.file)), false);
        ASSERT_TRUE(siz.has_value());
        EXPECT_EQ(siz->components, c.components);
        EXPECT_EQ(Jpeg2000HeaderBytes(*siz) <= kMaxJpeg2000HeaderBytes, c.affordable);
    }
}

// Palette and channel definition boxes, which OpenJPEG applies to the first tile decoded only.
TEST(Jpeg2000Siz, ChannelBoxesOfJp2Files) {
    EXPECT_TRUE(
        Jp2HasChannelBoxes(test::ReadBytes(test::DataPath("jpeg2000/pillow__00r1_graya_la.jp2"))));
    EXPECT_FALSE(Jp2HasChannelBoxes(
        test::ReadBytes(test::DataPath("jpeg2000/pillow__test-card-lossless.jp2"))));
    auto cut = test::ReadBytes(test::DataPath("jpeg2000/pillow__00r1_graya_la.jp2"));
    cut.resize(40); // within the header box
    EXPECT_FALSE(Jp2HasChannelBoxes(cut));
}

TEST(Jpeg2000Siz, WhatCannotBeReadIsLeftToOpenJpeg) {
    auto jp2 = test::ReadBytes(test::DataPath("jpeg2000/pillow__test-card-lossless.jp2"));
    // As a bare code stream a JP2 file has no SIZ where one belongs.
    EXPECT_FALSE(ReadJpeg2000Siz(jp2, false).has_value());
    // Cut before its code stream box.
    jp2.resize(60);
    EXPECT_FALSE(ReadJpeg2000Siz(jp2, true).has_value());
    auto j2k = test::ReadBytes(test::DataPath("jpeg2000/pillow__9bit.j2k"));
    j2k.resize(20);
    EXPECT_FALSE(ReadJpeg2000Siz(j2k, false).has_value());
}

} // namespace
} // namespace zembrask::image
