// The page look settings in profiles and in the settings model.
#include "conversion/enabled_controls.h"
#include "conversion/profile_file.h"
#include "support/test_support.h"

#include <cmath>
#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

using test::ReadText;
using test::TempDir;

// Every new page-look element is set away from its default, saved, loaded into a fresh model and
// compared whole, including a page-number text with braces and non-ASCII characters.
TEST(PageLookProfile, NewElementsRoundTrip) {
    TSettingsModel source;
    source.SetOrientation(TOrientation::orAutomatic);
    source.SetSizeMode(TPageSizeMode::psmImage);
    source.SetMargins(0.5, 1.25, 0.75, 2);
    source.SetCellAlign(TCellAlign::caBottomRight);
    source.SetCaption(TCaptionMode::cmStem);
    source.SetCaptionSize(14);
    source.SetPageNumbers("Page {n} of {N} — 頁");
    source.SetPageNumbersAt(TPageNumberPlace::pnpRight);
    source.SetBookmarks(true);

    TempDir dir;
    ASSERT_EQ(SaveProfile(dir / "p.xml", source.Settings()), "");
    TSettingsModel loaded;
    ASSERT_EQ(LoadProfile(dir / "p.xml", loaded).status, TProfileStatus::psLoaded);
    EXPECT_TRUE(loaded.Settings() == source.Settings());

    // Set back to their defaults, the elements leave the file, which then loads as today.
    TSettingsModel plain;
    ASSERT_EQ(SaveProfile(dir / "p.xml", plain.Settings()), "");
    const std::string text = ReadText(dir / "p.xml");
    // Each name is searched as plain text, so it may not appear anywhere in the file.
    for (const char* name :
         {"PageMargin", "ImageAlign", "ImageCaption", "PageNumbers", "Bookmarks"})
        EXPECT_EQ(text.find(name), std::string::npos) << name;
    ASSERT_EQ(LoadProfile(dir / "p.xml", loaded).status, TProfileStatus::psLoaded);
    EXPECT_TRUE(loaded.Settings() == plain.Settings());
}

// Loading a profile without the elements over settings that have them gives today's look.
TEST(PageLookProfile, AbsentElementsMeanTodaysLook) {
    // The model is first set away from today's look, so the checks below see a reset rather than a
    // kept value.
    TSettingsModel model;
    model.SetCellAlign(TCellAlign::caCenter);
    model.SetMargins(1, 1, 1, 1);
    model.SetCaption(TCaptionMode::cmName);
    model.SetPageNumbers("{n}");
    model.SetBookmarks(true);
    const std::string old = "<profile><DocInfo><OutMode>0</OutMode></DocInfo><PageSetting>"
                            "<PageOrientation>0</PageOrientation></PageSetting><PageLayout>"
                            "<PageRowCount>1</PageRowCount></PageLayout></profile>";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(old.data());
    ASSERT_EQ(LoadProfileFromBytes(std::span(bytes, old.size()), model).status,
              TProfileStatus::psLoaded);
    // A default-constructed settings value stands for today's look.
    const TConversionSettings today;
    EXPECT_EQ(model.Settings().layout.align, today.layout.align);
    EXPECT_EQ(model.Settings().layout.caption, today.layout.caption);
    EXPECT_EQ(model.Settings().layout.pageNumbers, "");
    EXPECT_EQ(model.Settings().page.marginTop, 0);
    EXPECT_EQ(model.Settings().page.marginLeft, 0);
    EXPECT_FALSE(model.Settings().general.bookmarks);
}

TEST(PageLookModel, AutomaticKeepsTheShownSizeAndImageSizeTakesOneCell) {
    TSettingsModel m;
    const double width = m.Settings().page.width, height = m.Settings().page.height;
    // Automatic keeps the width and height already shown; Landscape then swaps them, so the width
    // becomes the old height.
    m.SetOrientation(TOrientation::orAutomatic);
    EXPECT_EQ(m.Settings().page.width, width);
    EXPECT_EQ(m.Settings().page.height, height);
    m.SetOrientation(TOrientation::orLandscape);
    EXPECT_EQ(m.Settings().page.width, height);

    // The image page size choice is on for the one-cell default and off once there are two rows.
    EXPECT_TRUE(m.Enabled().imagePageSize);
    m.SetRowCount(2);
    EXPECT_FALSE(m.Enabled().imagePageSize);
    m.SetRowCount(1);
    // Choosing image page size in turn disables the row and column counts and the width and
    // height.
    m.SetSizeMode(TPageSizeMode::psmImage);
    EXPECT_FALSE(m.Enabled().rowColumnCount);
    EXPECT_FALSE(m.Enabled().widthHeight);

    // Margins are clamped one by one: a negative value goes to 0, a value that is too large goes
    // to kMaxMarginInches, NaN goes to 0, and 0.5 is kept.
    m.SetMargins(-1, 99, NAN, 0.5);
    EXPECT_EQ(m.Settings().page.marginTop, 0);
    EXPECT_EQ(m.Settings().page.marginRight, kMaxMarginInches);
    EXPECT_EQ(m.Settings().page.marginBottom, 0);
    EXPECT_EQ(m.Settings().page.marginLeft, 0.5);
}

} // namespace
} // namespace zembrask::conversion
