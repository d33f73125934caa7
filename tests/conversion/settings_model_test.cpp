/*
 * Tests TSettingsModel, which keeps the page size in the shown unit alongside inch fields
 * (widthOfInch, heightOfInch) and derives which controls are enabled from the settings. Unit
 * changes convert at 25.39 mm per inch and round the shown value to two decimals; the inch fields
 * are then recomputed from that rounded value. Orientation swaps width and height only when it
 * actually changes. Sizes are clamped to their unit's bounds. ResetProfile restores most groups
 * but keeps the layout, and each change reports once through the callback. Each test builds a
 * fresh model, which starts at A4 portrait in inches.
 */
#include "conversion/page_sizes.h"
#include "conversion/settings_model.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

// Checks the shown size in the model's current unit within 1e-9, because unit conversions leave
// floating-point residue.
void ExpectShown(const TSettingsModel& m, double width, double height) {
    EXPECT_NEAR(m.Settings().page.width, width, 1e-9);
    EXPECT_NEAR(m.Settings().page.height, height, 1e-9);
}

TEST(SettingsModel, DefaultsAreTheDefaultProfile) {
    TSettingsModel m;
    const auto& s = m.Settings();
    EXPECT_EQ(s.general.outputMode, TOutputMode::omSinglePDF);
    EXPECT_TRUE(s.general.openFolder);
    EXPECT_EQ(s.page.predefinedIndex, kA4Index);
    EXPECT_EQ(PredefinedPageSizes()[s.page.predefinedIndex].name, "A4");
    ExpectShown(m, 8.27, 11.69);
    EXPECT_DOUBLE_EQ(s.page.widthOfInch, 8.27);
    EXPECT_EQ(s.page.resolution, 72);
    EXPECT_EQ(s.layout.rows, 1);
    EXPECT_TRUE(s.layout.autoFit);
    EXPECT_TRUE(s.layout.autoRotate);
    // A fresh model starts at 40-bit, whereas ResetProfile below sets eaNone; the two starting
    // points differ.
    EXPECT_EQ(s.security.algorithm, TEncryptAlgorithm::ea40Bit);
}

// A4 shown in inches, then centimetres, then millimetres: each change rounds to two
// decimals and the inch fields follow the rounded values.
TEST(SettingsModel, UnitChangesRoundAndKeepInchesInStep) {
    TSettingsModel m;
    m.SetPageUnit(TUnit::unCentimeters);
    // At 2.539 cm per inch, 8.27 becomes 20.998, rounded to 21.00, and 11.69 becomes 29.681,
    // rounded to 29.68.
    ExpectShown(m, 21.00, 29.68);
    // The inch field follows the rounded 21.00 cm, so it drifts slightly away from the original
    // 8.27.
    EXPECT_NEAR(m.Settings().page.widthOfInch, 21.00 * 10 / 25.39, 1e-12);
    EXPECT_NEAR(m.Settings().page.heightOfInch, 29.68 * 10 / 25.39, 1e-12);
    m.SetPageUnit(TUnit::unMillimeters);
    // Converting from the rounded centimetres is a plain multiplication by ten: 29.68 becomes
    // 296.80.
    ExpectShown(m, 210.00, 296.80);
    m.SetPageUnit(TUnit::unInches);
    // Back in inches the inch fields are shown unrounded.
    EXPECT_NEAR(m.Settings().page.width, 210.00 / 25.39, 1e-12);
    EXPECT_NEAR(m.Settings().page.height, 296.80 / 25.39, 1e-12);
}

TEST(SettingsModel, PredefinedSizesTurnOnlyForLandscape) {
    struct Case {
        const char* name;
        TOrientation orientation;
        TUnit unit;
        double width, height;
    };
    // Ledger is listed as 17 by 11, so portrait shows it as listed and landscape shows 11 by 17;
    // the swap follows the orientation, not which side is longer.
    const Case cases[] = {
        {"Ledger", TOrientation::orPortrait, TUnit::unInches, 17, 11},
        {"Ledger", TOrientation::orLandscape, TUnit::unInches, 11, 17},
        {"A4", TOrientation::orLandscape, TUnit::unInches, 11.69, 8.27},
        {"A4", TOrientation::orPortrait, TUnit::unMillimeters, 8.27 * 25.39, 11.69 * 25.39},
        {"Letter paper", TOrientation::orLandscape, TUnit::unCentimeters, 11 * 2.539, 8.5 * 2.539},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSettingsModel m;
        m.SetPageUnit(c.unit);
        m.SetOrientation(c.orientation);
        m.SelectPredefinedSize(*FindPredefinedPageSize(c.name));
        ExpectShown(m, c.width, c.height);
        // The inch fields hold the listed inch size, turned with the page.
        auto inches =
            ParsePageSizeText(PredefinedPageSizes()[m.Settings().page.predefinedIndex].sizeText);
        if (c.orientation == TOrientation::orLandscape)
            std::swap(inches.width, inches.height);
        EXPECT_DOUBLE_EQ(m.Settings().page.widthOfInch, inches.width);
        EXPECT_DOUBLE_EQ(m.Settings().page.heightOfInch, inches.height);
    }
}

TEST(SettingsModel, OrientationExchangesWidthAndHeight) {
    TSettingsModel m;
    m.SetOrientation(TOrientation::orLandscape);
    ExpectShown(m, 11.69, 8.27);
    EXPECT_DOUBLE_EQ(m.Settings().page.widthOfInch, 11.69);
    // Setting the orientation it already has leaves the size unchanged.
    m.SetOrientation(TOrientation::orLandscape); // already landscape: no second swap
    ExpectShown(m, 11.69, 8.27);
    m.SetOrientation(TOrientation::orPortrait);
    ExpectShown(m, 8.27, 11.69);

    m.SetSizeMode(TPageSizeMode::psmCustom);
    m.SetPageWidth(5);
    m.SetPageHeight(5);
    m.SetOrientation(TOrientation::orLandscape); // a square page is never exchanged
    ExpectShown(m, 5, 5);
}

TEST(SettingsModel, PageSizeStaysWithinTheBoundsOfItsUnit) {
    struct Case {
        TUnit unit;
        double value, expected;
    };
    // The bounds are the inch limits, 0.39 and 44.0, converted without rounding: 0.39 × 2.539 =
    // 0.99021 cm, 44 × 25.39 = 1117.16 mm. A value within bounds, such as 100 mm, is kept.
    const Case cases[] = {
        {TUnit::unInches, 0.1, 0.39},         {TUnit::unInches, 50, 44.0},
        {TUnit::unCentimeters, 0.5, 0.99021}, {TUnit::unCentimeters, 200, 111.716},
        {TUnit::unMillimeters, 5, 9.9021},    {TUnit::unMillimeters, 2000, 1117.16},
        {TUnit::unMillimeters, 100, 100},
    };
    for (const Case& c : cases) {
        TSettingsModel m;
        m.SetPageUnit(c.unit);
        m.SetPageWidth(c.value);
        EXPECT_DOUBLE_EQ(m.Settings().page.width, c.expected);
        // The inch field is derived from the clamped value, not from the value that was asked for.
        EXPECT_DOUBLE_EQ(m.Settings().page.widthOfInch, ToInches(c.expected, c.unit));
    }
}

TEST(SettingsModel, ResolutionTakesNoPartInTheGeometry) {
    TSettingsModel m;
    TPageSettings before = m.Settings().page;
    m.SetResolution(300);
    EXPECT_EQ(m.Settings().page.resolution, 300);
    EXPECT_EQ(m.Settings().page.width, before.width);
    EXPECT_EQ(m.Settings().page.widthOfInch, before.widthOfInch);
    // A resolution of 10 is not kept; the model ends at 72.
    m.SetResolution(10);
    EXPECT_EQ(m.Settings().page.resolution, 72);
}

TEST(SettingsModel, ResetProfileReturnsToA4PortraitInInches) {
    TSettingsModel m;
    m.SetPageUnit(TUnit::unMillimeters);
    m.SetSizeMode(TPageSizeMode::psmCustom);
    m.SetPageWidth(300);
    m.SetPageHeight(127);
    m.SetOrientation(TOrientation::orLandscape);
    m.SetRowCount(3);
    m.SetAddInfo(true);
    m.SetTitle("Holiday");
    m.SetWatermarkEnabled(true);
    m.SetWatermarkOffsetLeft(2);
    m.SetSecurityEnabled(true);
    m.SetOpenPassword("secret");

    m.ResetProfile(std::string("/tmp/out"));
    const auto& s = m.Settings();
    EXPECT_EQ(s.page.sizeMode, TPageSizeMode::psmPredefined);
    EXPECT_EQ(s.page.unit, TUnit::unInches);
    EXPECT_EQ(s.page.orientation, TOrientation::orPortrait);
    ExpectShown(m, 8.27, 11.69);
    EXPECT_EQ(s.layout.rows, 3); // layout keeps its values
    EXPECT_EQ(s.general.savePath, "/tmp/out");
    EXPECT_FALSE(s.general.addInfo);
    EXPECT_EQ(s.general.title, "");
    EXPECT_EQ(s.watermark.mode, TWatermarkMode::wmNone);
    EXPECT_EQ(s.watermark.offsetLeftOfInch, 0);
    EXPECT_EQ(s.security.openPassword, "");
    // The reset switches security to eaNone, even though the default profile uses 40-bit.
    EXPECT_EQ(s.security.algorithm, TEncryptAlgorithm::eaNone);

    m.ResetProfile(std::nullopt); // no default folder: the path is kept
    EXPECT_EQ(m.Settings().general.savePath, "/tmp/out");
}

TEST(SettingsModel, WatermarkOffsetsFollowTheirUnit) {
    TSettingsModel m;
    m.SetWatermarkOffsetUnit(TUnit::unCentimeters);
    m.SetWatermarkOffsetLeft(2.54);
    // 2.54 cm divided by 2.539 cm per inch gives 1.000394 inches.
    EXPECT_NEAR(m.Settings().watermark.offsetLeftOfInch, 1.000394, 1e-6);
    // Top is 0 and keeps its text; left is shown again, rounded, in millimetres.
    m.SetWatermarkOffsetUnit(TUnit::unMillimeters);
    // Shown again in millimetres, 1.000394 × 25.39 = 25.400, rounded to 25.40.
    EXPECT_DOUBLE_EQ(m.Settings().watermark.offsetLeft, 25.40);
    EXPECT_EQ(m.Settings().watermark.offsetTop, 0);
    // The left offset may reach the page width of 8.27 inches, here expressed in millimetres.
    EXPECT_NEAR(m.WatermarkOffsetLeftBounds().maximum, 8.27 * 25.39, 1e-9);
}

TEST(SettingsModel, EnablingFollowsTheSettings) {
    TSettingsModel m;
    // Defaults: a predefined size, a single PDF, no info fields, and security and watermark off.
    TEnabledControls e = m.Enabled();
    EXPECT_TRUE(e.predefinedList);
    EXPECT_FALSE(e.widthHeight);
    EXPECT_FALSE(e.infoFields);
    EXPECT_TRUE(e.rowColumnCount);
    EXPECT_FALSE(e.watermarkModes);
    EXPECT_FALSE(e.openPasswordCheck);

    m.SetSizeMode(TPageSizeMode::psmCustom);
    m.SetAddInfo(true);
    m.SetOutputMode(TOutputMode::omMultiPDF);
    m.SetWatermarkEnabled(true);
    m.SetWatermarkMode(TWatermarkMode::wmImage);
    m.SetSecurityEnabled(true);
    m.SetRequirePermissionPassword(true);
    e = m.Enabled();
    EXPECT_FALSE(e.predefinedList);
    EXPECT_TRUE(e.widthHeight);
    EXPECT_TRUE(e.infoFields);
    // The row and column counts are disabled in multi-PDF output.
    EXPECT_FALSE(e.rowColumnCount);
    EXPECT_TRUE(e.watermarkImagePath);
    EXPECT_FALSE(e.watermarkText);
    EXPECT_FALSE(e.watermarkRotation);
    EXPECT_TRUE(e.watermarkCommon);
    EXPECT_TRUE(e.openPasswordCheck);
    // With security on, the open-password box can be ticked, but its fields stay disabled while it
    // is unticked.
    EXPECT_FALSE(e.openPasswordFields);
    EXPECT_TRUE(e.permissionFields);
    EXPECT_TRUE(e.algorithms);

    m.SetWatermarkMode(TWatermarkMode::wmText); // text turns rotation back on
    EXPECT_TRUE(m.Enabled().watermarkRotation);
    m.SetSecurityEnabled(false); // the boxes keep their ticks but are disabled
    EXPECT_FALSE(m.Enabled().permissionFields);
    EXPECT_TRUE(m.Settings().security.requirePermissionPassword);
}

// An orientation change or a reset touches several fields, yet each must fire the callback exactly
// once.
TEST(SettingsModel, EveryChangeIsReportedOnce) {
    TSettingsModel m;
    int calls = 0;
    m.SetChangeCallback([&] { ++calls; });
    m.SetOrientation(TOrientation::orLandscape);
    EXPECT_EQ(calls, 1);
    m.ResetProfile(std::nullopt);
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace zembrask::conversion
