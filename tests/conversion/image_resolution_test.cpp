// The image resolution (the Page page's resolution with "Apply to images"), the JPEG quality
// and the presets that set them: model bounds, profile elements and encoded sizes.
#include "conversion/image_presets.h"
#include "conversion/page_geometry.h"
#include "conversion/profile_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

using test::TempDir;

TProfileLoadResult LoadText(const std::string& xml, TSettingsModel& m) {
    return LoadProfileFromBytes({reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()}, m);
}

// 72..300 as the page's resolution; ticked, 72..1200; unticking narrows the value again.
TEST(ImageResolution, ModelBoundsFollowTheCheckBox) {
    struct Case {
        bool forImages;
        double asked, kept;
    };
    const Case cases[] = {
        {false, 10, 72},    {false, 150, 150},  {false, 600, 300},
        {false, 1200, 300}, {true, 10, 72},     {true, 600, 600},
        {true, 1200, 1200}, {true, 5000, 1200}, {true, 72.5, 72.5},
    };
    for (const Case& c : cases) {
        TSettingsModel m;
        m.SetResolutionForImages(c.forImages);
        m.SetResolution(c.asked);
        EXPECT_EQ(m.Settings().page.resolution, c.kept) << c.forImages << " " << c.asked;
        EXPECT_EQ(m.ResolutionBounds().maximum, c.forImages ? 1200 : 300);
    }
    TSettingsModel m;
    m.SetResolutionForImages(true);
    m.SetResolution(600);
    m.SetResolutionForImages(false);
    EXPECT_EQ(m.Settings().page.resolution, 300);
    m.SetResolutionForImages(true);
    EXPECT_EQ(m.Settings().page.resolution, 300); // widening changes no value

    for (auto [asked, kept] :
         {std::pair{-5, 0}, {0, 0}, {1, 1}, {75, 75}, {100, 100}, {101, 100}}) {
        m.SetJpegQuality(asked);
        EXPECT_EQ(m.Settings().layout.jpegQuality, kept) << asked;
    }
}

// The check box and the quality are elements of their own; a profile without them (every
// profile written before they existed) leaves them off and the resolution as it reads.
TEST(ImageResolution, ProfileElements) {
    struct Case {
        const char* page;   // inside PageSetting
        const char* layout; // inside PageLayout
        double resolution;
        bool forImages;
        int quality;
    };
    const Case cases[] = {
        {"<GraphicRes>150</GraphicRes>", "", 150, false, 0},
        {"<GraphicRes>600</GraphicRes>", "", 300, false, 0},
        {"<GraphicRes>600</GraphicRes><GraphicResForImages>true</GraphicResForImages>", "", 600,
         true, 0},
        // Read before the resolution, wherever it stands.
        {"<GraphicResForImages>1</GraphicResForImages><GraphicRes>1200</GraphicRes>", "", 1200,
         true, 0},
        {"<GraphicRes>300</GraphicRes><GraphicResForImages>false</GraphicResForImages>", "", 300,
         false, 0},
        {"<GraphicResForImages>maybe</GraphicResForImages>", "", 72, false, 0},
        {"", "<ImageJpegQuality>75</ImageJpegQuality>", 72, false, 75},
        {"", "<ImageJpegQuality>0</ImageJpegQuality>", 72, false, 0},
        {"", "<ImageJpegQuality>250</ImageJpegQuality>", 72, false, 100},
        {"", "<ImageJpegQuality>-3</ImageJpegQuality>", 72, false, 0},
        {"", "<ImageJpegQuality>high</ImageJpegQuality>", 72, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + c.layout);
        TSettingsModel m;
        m.SetResolutionForImages(true); // a profile without the elements turns them off
        m.SetJpegQuality(50);
        const std::string xml = std::string("<profile><PageSetting>") + c.page +
                                "</PageSetting><PageLayout>" + c.layout + "</PageLayout></profile>";
        ASSERT_EQ(LoadText(xml, m).status, TProfileStatus::psLoaded);
        EXPECT_EQ(m.Settings().page.resolution, c.resolution);
        EXPECT_EQ(m.Settings().page.resolutionForImages, c.forImages);
        EXPECT_EQ(m.Settings().layout.jpegQuality, c.quality);
    }
}

TEST(ImageResolution, ProfilesRoundTripWithAndWithoutTheValues) {
    TempDir dir;
    TSettingsModel set;
    set.SetResolutionForImages(true);
    set.SetResolution(1000);
    set.SetJpegQuality(42);
    for (const TConversionSettings& s : {TSettingsModel().Settings(), set.Settings()}) {
        ASSERT_EQ(SaveProfile(dir / "p.xml", s), "");
        TSettingsModel back;
        back.SetJpegQuality(7);
        ASSERT_EQ(LoadProfile(dir / "p.xml", back).status, TProfileStatus::psLoaded);
        EXPECT_EQ(back.Settings(), s);
    }
    // A profile written before the elements existed.
    for (const char* file : {"conversion/default_profile.xml", "conversion/hand_written.xml"}) {
        TSettingsModel m;
        m.SetResolutionForImages(true);
        ASSERT_EQ(LoadProfile(test::DataPath(file), m).status, TProfileStatus::psLoaded);
        EXPECT_FALSE(m.Settings().page.resolutionForImages) << file;
        EXPECT_EQ(m.Settings().layout.jpegQuality, 0) << file;
    }
}

// One pixel per layout pixel unless the resolution applies; then that many per printed inch,
// never more than the image has.
TEST(ImageResolution, EncodedSizes) {
    struct Case {
        bool forImages;
        double ppi;
        int quality;
        TPlacedSize placed;
        int ownWidth, ownHeight;
        TPlacedSize expected;
    };
    const Case cases[] = {
        {false, 300, 0, {374, 561, 100}, 1200, 1800, {374, 561, 100}}, // the value is unused
        {false, 72, 80, {374, 561, 90}, 1200, 1800, {374, 561, 80}},
        {true, 96, 0, {374, 561, 100}, 1200, 1800, {374, 561, 100}},
        {true, 300, 0, {374, 561, 100}, 1200, 1800, {1169, 1753, 100}},
        {true, 150, 75, {374, 561, 100}, 1200, 1800, {584, 877, 75}},
        {true, 72, 0, {374, 561, 90}, 1200, 1800, {281, 421, 90}},
        {true, 600, 0, {374, 561, 100}, 1200, 1800, {1200, 1800, 100}}, // its own pixels
        {true, 300, 0, {320, 240, 100}, 320, 240, {320, 240, 100}},     // smaller than the cell
        {true, 72, 0, {1, 400, 100}, 2, 800, {1, 300, 100}},            // a line stays a line
        {true, 300, 90, {0, 0, 100}, 10, 10, {0, 0, 90}},               // nothing to draw
    };
    for (const Case& c : cases) {
        TConversionSettings s;
        s.page.resolutionForImages = c.forImages;
        s.page.resolution = c.ppi;
        s.layout.jpegQuality = c.quality;
        const TPlacedSize got = EncodedSize(c.placed, c.ownWidth, c.ownHeight, s);
        EXPECT_EQ(got.width, c.expected.width) << c.ppi << " " << c.placed.width;
        EXPECT_EQ(got.height, c.expected.height) << c.ppi << " " << c.placed.width;
        EXPECT_EQ(got.jpegQuality, c.expected.jpegQuality) << c.ppi << " " << c.placed.width;
    }
}

// Each preset sets the values and is then recognised from them; the resolution the page
// had stays when a preset does not apply one.
TEST(ImageResolution, PresetsSetTheValues) {
    const auto presets = ImagePresets();
    ASSERT_EQ(presets.size(), 4u);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        TSettingsModel m;
        m.SetResolution(200);
        m.SetJpegQuality(33);
        EXPECT_EQ(MatchingImagePreset(m.Settings()), std::nullopt);
        ApplyImagePreset(presets[i], m);
        const TConversionSettings& s = m.Settings();
        EXPECT_EQ(MatchingImagePreset(s), int(i)) << presets[i].name;
        EXPECT_EQ(s.page.resolutionForImages, presets[i].resolutionForImages);
        EXPECT_EQ(s.page.resolution, presets[i].resolutionForImages ? presets[i].resolution : 200);
        EXPECT_EQ(s.layout.jpegQuality, presets[i].jpegQuality);
        EXPECT_EQ(s.layout.fullResolution, presets[i].fullResolution);
    }
    EXPECT_EQ(MatchingImagePreset(TSettingsModel().Settings()), 0); // Screen: the default
    TSettingsModel print;
    ApplyImagePreset(presets[1], print);
    EXPECT_EQ(print.Settings().page.resolution, 300);
    EXPECT_EQ(print.Settings().layout.jpegQuality, 90);
    print.SetResolution(301);
    EXPECT_EQ(MatchingImagePreset(print.Settings()), std::nullopt);
}

} // namespace
} // namespace zembrask::conversion
