// The PDF/A-2b setting: its profile element and its conflict with password protection.
#include "conversion/archival.h"
#include "conversion/profile_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

using test::ReadText;
using test::TempDir;

// Written only when on; absent (an older profile) means off, whatever was set before.
TEST(ArchivalProfile, ElementOnlyWhenOnAndAbsentMeansOff) {
    TempDir dir;
    TSettingsModel on;
    on.SetPdfA(true);
    ASSERT_EQ(SaveProfile(dir / "on.xml", on.Settings()), "");
    EXPECT_NE(ReadText(dir / "on.xml").find("<PDFA2b>true</PDFA2b>"), std::string::npos);
    TSettingsModel loaded;
    ASSERT_EQ(LoadProfile(dir / "on.xml", loaded).status, TProfileStatus::psLoaded);
    EXPECT_TRUE(loaded.Settings().general.pdfa);

    // The model starts with PDF/A off, so its saved profile carries no element.
    TSettingsModel off;
    ASSERT_EQ(SaveProfile(dir / "off.xml", off.Settings()), "");
    EXPECT_EQ(ReadText(dir / "off.xml").find("PDFA2b"), std::string::npos);
    // This load reuses the model that held true, so an absent element must reset the value to off
    // rather than keep it.
    ASSERT_EQ(LoadProfile(dir / "off.xml", loaded).status, TProfileStatus::psLoaded);
    EXPECT_FALSE(loaded.Settings().general.pdfa);

    loaded.SetPdfA(true);
    // Resetting with no profile clears a value set after loading.
    loaded.ResetProfile(std::nullopt);
    EXPECT_FALSE(loaded.Settings().general.pdfa);
}

TEST(ArchivalConflict, OnlyWithProtection) {
    TConversionSettings s;
    // Neither PDF/A alone nor protection alone conflicts; only both together give a message, and
    // it names PDF/A-2b.
    EXPECT_EQ(ArchivalConflict(s), nullptr);
    s.general.pdfa = true;
    EXPECT_EQ(ArchivalConflict(s), nullptr);
    s.security.enabled = true;
    ASSERT_NE(ArchivalConflict(s), nullptr);
    EXPECT_NE(std::string(ArchivalConflict(s)).find("PDF/A-2b"), std::string::npos);
    s.general.pdfa = false;
    EXPECT_EQ(ArchivalConflict(s), nullptr);
}

} // namespace
} // namespace zembrask::conversion
