/*
 * Tests how conversion settings are written to and read from XML profile files. SaveProfile takes
 * a path and the settings and returns an empty string on success. LoadProfile and
 * LoadProfileFromBytes apply what a file holds over an existing TSettingsModel and report a status
 * and a message. Because of that, most tests first set the model away from its defaults to tell
 * applied values from kept ones. Value rules, round trips, hand-written, older and unusable files,
 * saving into foreign content, the startup default profile and encryption codes are checked in
 * turn.
 */
#include "conversion/default_profile.h"
#include "conversion/encrypt_algorithm_codes.h"
#include "conversion/profile_file.h"
#include "conversion/profile_values.h"
#include "platform/special_folders.h"
#include "support/test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

namespace fs = std::filesystem;
using test::DataPath;
using test::ReadText;
using test::TempDir;
using test::WriteText;

// Splits on '\n' and keeps the empty piece after a final newline: "a", newline, "b", newline gives
// "a", "b" and "". The loop runs while start ≤ size to produce that last piece, and empty text
// gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Booleans take true or false in any letter case, or an integer, where any nonzero one counts as
// true even past the int range. Integers reject a leading plus, trailing text and values out of
// range. Reals accept a comma as the decimal mark and surrounding spaces, but reject NaN, infinity
// and overflow.
TEST(ProfileValues, ReadAndWriteByTheFileRules) {
    EXPECT_EQ(ParseProfileBool("TRUE"), true);
    EXPECT_EQ(ParseProfileBool("False"), false);
    EXPECT_EQ(ParseProfileBool("1"), true);
    EXPECT_EQ(ParseProfileBool("-7"), true);
    EXPECT_EQ(ParseProfileBool("0"), false);
    EXPECT_EQ(ParseProfileBool("99999999999999999999"), true);
    EXPECT_EQ(ParseProfileBool("yes"), std::nullopt);
    EXPECT_EQ(ParseProfileBool(""), std::nullopt);
    EXPECT_EQ(ParseProfileBool("1.5"), std::nullopt);

    EXPECT_EQ(ParseProfileInt("-12"), -12);
    EXPECT_EQ(ParseProfileInt("+3"), std::nullopt);
    EXPECT_EQ(ParseProfileInt("3x"), std::nullopt);
    EXPECT_EQ(ParseProfileInt("4294967296"), std::nullopt);

    EXPECT_EQ(ParseProfileReal("209,98"), 209.98);
    EXPECT_EQ(ParseProfileReal(" 8.27 "), 8.27);
    EXPECT_EQ(ParseProfileReal("nan"), std::nullopt);
    EXPECT_EQ(ParseProfileReal("inf"), std::nullopt);
    EXPECT_EQ(ParseProfileReal("1e999"), std::nullopt);

    // Reals are written with at most six significant digits and no trailing zeros, so 1/3 gives
    // 0.333333 and 210 / 25.39 gives 8.27097; negative zero is written as 0.
    const std::pair<double, const char*> reals[] = {
        {8.27, "8.27"},
        {72, "72"},
        {296.8, "296.8"},
        {1117.16, "1117.16"},
        {0.99021, "0.99021"},
        {1.0 / 3, "0.333333"},
        {210.0 / 25.39, "8.27097"},
        {-0.0, "0"},
        {-90, "-90"},
    };
    for (auto [value, text] : reals)
        EXPECT_EQ(FormatProfileReal(value), text) << value;
}

// A profile written by the program loads back to the same settings, passwords excepted.
TEST(ProfileFile, SavedProfileLoadsBackToTheSameSettings) {
    // Every group is set away from its defaults, so a field missed by either the writer or the
    // reader makes the comparison fail.
    TSettingsModel source;
    source.SetOutputMode(TOutputMode::omMultiPDF);
    // The path holds &, < and > to check escaping on save and unescaping on load.
    source.SetSavePath("/tmp/a & b <c>");
    source.SetFileExistMode(TFileExistMode::femConfirmation);
    source.SetOpenFolder(false);
    source.SetAddInfo(true);
    source.SetTitle("Fotos \xC3\xBC"
                    "ber \"alles\"");
    // Leading and trailing spaces must survive the round trip.
    source.SetKeywords("  spaced  ");
    source.SetPageUnit(TUnit::unMillimeters);
    source.SetSizeMode(TPageSizeMode::psmCustom);
    source.SetPageWidth(150.5);
    source.SetPageHeight(100);
    source.SetOrientation(TOrientation::orLandscape);
    source.SetResolution(300);
    source.SetScale(42.5);
    source.SetRowCount(2);
    source.SetColumnCount(3);
    source.SetAroundSpace(10);
    source.SetAutoFit(false);
    source.SetSplitFrames(false);
    source.SetAutoRotate(false);
    source.SetFullResolution(true);
    source.SetWatermarkEnabled(true);
    source.SetWatermarkMode(TWatermarkMode::wmImage);
    source.SetWatermarkText("DRAFT");
    source.SetWatermarkFont({"DejaVu Sans", 24, 0x0000FF, 0, fsBold | fsUnderline});
    source.SetWatermarkImagePath("/tmp/logo.png");
    source.SetWatermarkOpacity(40);
    source.SetWatermarkRotation(-30);
    source.SetWatermarkOffsetUnit(TUnit::unCentimeters);
    source.SetWatermarkOffsetLeft(2.54);
    source.SetWatermarkOffsetTop(1.5);
    source.SetSecurityEnabled(true);
    source.SetRequireOpenPassword(true);
    source.SetOpenPassword("open");
    source.SetRequirePermissionPassword(true);
    source.SetPermissionPassword("owner");
    source.SetEnableCopy(true);
    source.SetEnablePrint(true);
    source.SetEncryptAlgorithm(TEncryptAlgorithm::ea128RC4);

    TempDir dir;
    ASSERT_EQ(SaveProfile(dir / "p.xml", source.Settings()), "");
    TSettingsModel loaded;
    ASSERT_EQ(LoadProfile(dir / "p.xml", loaded).status, TProfileStatus::psLoaded);

    // Passwords are not written, so they are expected empty after loading.
    TConversionSettings expected = source.Settings();
    expected.security.openPassword.clear();
    expected.security.permissionPassword.clear();
    EXPECT_TRUE(loaded.Settings() == expected);
    EXPECT_EQ(loaded.Settings().page.width, 150.5 > 100 ? 150.5 : 100);
    EXPECT_EQ(loaded.Settings().general.title, source.Settings().general.title);
    // The open password's text must not appear before a closing tag anywhere in the file.
    EXPECT_EQ(ReadText(dir / "p.xml").find("open<"), std::string::npos);
}

// The data file mixes valid, absent, empty, out-of-range and unreadable values; the model is
// primed first so the checks show which values were applied and which were kept.
TEST(ProfileFile, HandWrittenProfileLoadsByTheRules) {
    TSettingsModel m;
    m.SetSavePath("/keep");
    m.SetTitle("Kept");
    m.SetFileExistMode(TFileExistMode::femConfirmation);
    m.SetRowCount(4);
    m.SetWatermarkEnabled(true);
    m.SetWatermarkText("wm");
    ASSERT_EQ(LoadProfile(DataPath("conversion/hand_written.xml"), m).status,
              TProfileStatus::psLoaded);
    const TConversionSettings& s = m.Settings();

    EXPECT_EQ(s.general.outputMode, TOutputMode::omMultiPDF);
    EXPECT_EQ(s.general.savePath, "/keep"); // absent text is not applied
    EXPECT_EQ(s.general.fileExistMode, TFileExistMode::femConfirmation); // -1 ignored
    EXPECT_FALSE(s.general.openFolder);
    EXPECT_TRUE(s.general.addInfo);
    EXPECT_EQ(s.general.title, "Kept"); // an empty title does not clear one
    EXPECT_EQ(s.general.author, "Ann & Bob");

    // The size is taken in the profile's own unit, whatever unit was shown before.
    EXPECT_EQ(s.page.sizeMode, TPageSizeMode::psmCustom);
    EXPECT_EQ(s.page.predefinedIndex, 9);
    EXPECT_EQ(s.page.unit, TUnit::unMillimeters);
    EXPECT_DOUBLE_EQ(s.page.width, 209.98);
    EXPECT_DOUBLE_EQ(s.page.height, 296.81);
    // The size in inches is derived from the millimetre height at 25.39 mm per inch.
    EXPECT_DOUBLE_EQ(s.page.heightOfInch, 296.81 / 25.39);
    EXPECT_EQ(s.page.resolution, 72);
    EXPECT_EQ(s.page.scale, 55.5);
    EXPECT_EQ(s.page.orientation, TOrientation::orPortrait);

    EXPECT_EQ(s.layout.rows, 4);     // 0 is not applied
    EXPECT_EQ(s.layout.columns, 10); // kept within 1..10
    EXPECT_EQ(s.layout.aroundSpace, 0);
    EXPECT_TRUE(s.layout.autoFit);
    EXPECT_FALSE(s.layout.splitFrames);
    EXPECT_TRUE(s.layout.autoRotate); // unreadable counts as absent
    EXPECT_FALSE(s.layout.fullResolution);

    EXPECT_TRUE(s.watermark.enabled); // no group: unchanged
    EXPECT_EQ(s.watermark.text, "wm");

    EXPECT_TRUE(s.security.enabled);
    EXPECT_TRUE(s.security.requireOpenPassword);
    EXPECT_EQ(s.security.openPassword, "s3cret"); // read, though never written
    EXPECT_EQ(s.security.openPasswordRepeat, "");
    EXPECT_FALSE(s.security.requirePermissionPassword);
    EXPECT_EQ(s.security.algorithm, TEncryptAlgorithm::ea256AES); // code 3
}

// Keeping full resolution is read as any other boolean of the layout group; a profile from
// before it existed turns it off.
TEST(ProfileFile, FullResolutionElement) {
    // Each case starts from the opposite of the expected result, so a value kept from before would
    // fail; an absent or unreadable element inside a present layout group ends as false.
    struct Case {
        const char* element; // inside PageLayout
        bool before, after;
    };
    const Case cases[] = {
        {"<ImageFullResolution>true</ImageFullResolution>", false, true},
        {"<ImageFullResolution>TRUE</ImageFullResolution>", false, true},
        {"<ImageFullResolution>1</ImageFullResolution>", false, true},
        {"<ImageFullResolution>false</ImageFullResolution>", true, false},
        {"<ImageFullResolution>0</ImageFullResolution>", true, false},
        {"", true, false},
        {"<ImageFullResolution>yes</ImageFullResolution>", true, false},
    };
    for (const Case& c : cases) {
        TSettingsModel m;
        m.SetFullResolution(c.before);
        // The element is wrapped in a minimal profile holding only the layout group.
        const std::string xml =
            std::string("<profile><PageLayout>") + c.element + "</PageLayout></profile>";
        auto r = LoadProfileFromBytes(
            {reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()}, m);
        EXPECT_EQ(r.status, TProfileStatus::psLoaded) << c.element;
        EXPECT_EQ(m.Settings().layout.fullResolution, c.after) << c.element;
    }
    // Saved in the layout group, beside the other image settings.
    TSettingsModel on;
    on.SetFullResolution(true);
    TempDir dir;
    ASSERT_EQ(SaveProfile(dir / "p.xml", on.Settings()), "");
    const std::string text = ReadText(dir / "p.xml");
    // The element must lie between the layout group's opening and closing tags.
    const auto layout = text.find("<PageLayout>"), end = text.find("</PageLayout>");
    const auto element = text.find("<ImageFullResolution>true</ImageFullResolution>");
    EXPECT_TRUE(element != std::string::npos && layout < element && element < end) << text;
}

// Text recognition round-trips through a profile; one from before it existed leaves it off.
TEST(ProfileFile, TextRecognitionElements) {
    // Languages and both image options are set, so the whole recognition group is compared after
    // the round trip.
    TSettingsModel on;
    on.SetRecognitionEnabled(true);
    on.SetRecognitionLanguages("eng+deu");
    on.SetRecognitionTurnUpright(true);
    on.SetRecognitionStraighten(true);
    TempDir dir;
    ASSERT_EQ(SaveProfile(dir / "p.xml", on.Settings()), "");
    TSettingsModel back;
    EXPECT_EQ(LoadProfile(dir / "p.xml", back).status, TProfileStatus::psLoaded);
    EXPECT_EQ(back.Settings().recognition, on.Settings().recognition);

    // A profile whose layout group has no recognition elements is loaded over the same model,
    // which still has recognition on; that must switch recognition and its options off.
    const std::string older = "<profile><PageLayout><ImageAutoFit>true</ImageAutoFit>"
                              "</PageLayout></profile>";
    EXPECT_EQ(LoadProfileFromBytes(
                  {reinterpret_cast<const std::uint8_t*>(older.data()), older.size()}, on)
                  .status,
              TProfileStatus::psLoaded);
    EXPECT_FALSE(on.Settings().recognition.enabled);
    EXPECT_FALSE(on.Settings().recognition.turnUpright);
    EXPECT_FALSE(on.Settings().recognition.straighten);
}

TEST(ProfileFile, EmptyWatermarkTextClearsButEmptyTitleDoesNot) {
    TSettingsModel m;
    m.SetTitle("Title");
    m.SetWatermarkText("wm");
    // The title element is present but empty, and the watermark text element is self-closing.
    const std::string xml = "<profile><DocInfo><DocTitle></DocTitle></DocInfo>"
                            "<Watermarks><WatermarksText/></Watermarks></profile>";
    auto r =
        LoadProfileFromBytes({reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()}, m);
    EXPECT_EQ(r.status, TProfileStatus::psLoaded);
    EXPECT_EQ(m.Settings().general.title, "Title");
    EXPECT_EQ(m.Settings().watermark.text, "");
    // Booleans absent from a present group take their read defaults.
    EXPECT_FALSE(m.Settings().general.openFolder);
}

// The predefined size is taken as listed and then turned by the orientation; a stored width
// and height are shown as stored; the size shown before loading makes no difference.
TEST(ProfileFile, PredefinedSizeThenOrientation) {
    // Portrait keeps the listed size and landscape puts the longer side across. Ledger, listed 17
    // × 11, stays so either way, while A4, listed 8.27 × 11.69, swaps only in landscape. A stored
    // custom width and height win over both.
    struct Case {
        const char* what;
        int predefined, orientation;
        const char* custom; // PageSizeCustWidth and PageSizeCustHeight elements, or ""
        double width, height;
    };
    const Case cases[] = {
        {"Ledger landscape", 20, 1, "", 17, 11},
        {"Ledger portrait", 20, 0, "", 17, 11},
        {"A4 landscape", 9, 1, "", 11.69, 8.27},
        {"A4 portrait", 9, 0, "", 8.27, 11.69},
        {"Ledger landscape, stored 11 x 17", 20, 1,
         "<PageSizeCustWidth>11</PageSizeCustWidth><PageSizeCustHeight>17</PageSizeCustHeight>", 11,
         17},
        {"Ledger portrait, stored 17 x 11", 20, 0,
         "<PageSizeCustWidth>17</PageSizeCustWidth><PageSizeCustHeight>11</PageSizeCustHeight>", 17,
         11},
    };
    for (const Case& c : cases) {
        // Each profile is loaded over both earlier orientations, showing the previous one has no
        // effect.
        for (TOrientation before : {TOrientation::orPortrait, TOrientation::orLandscape}) {
            SCOPED_TRACE(std::string(c.what) + (before == TOrientation::orPortrait
                                                    ? ", loaded over portrait"
                                                    : ", loaded over landscape"));
            TSettingsModel m;
            m.SetOrientation(before);
            const std::string xml =
                "<profile><PageSetting><PageSizeMode>0</PageSizeMode><PageSizePredefined>" +
                std::to_string(c.predefined) + "</PageSizePredefined>" + c.custom +
                "<PageSizeUnit>0</PageSizeUnit><PageOrientation>" + std::to_string(c.orientation) +
                "</PageOrientation></PageSetting></profile>";
            auto r = LoadProfileFromBytes(
                {reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()}, m);
            ASSERT_EQ(r.status, TProfileStatus::psLoaded);
            const TPageSettings& page = m.Settings().page;
            EXPECT_EQ(int(page.orientation), c.orientation);
            EXPECT_DOUBLE_EQ(page.width, c.width);
            EXPECT_DOUBLE_EQ(page.height, c.height);
            // With unit 0 the inch figures equal the shown ones.
            EXPECT_DOUBLE_EQ(page.widthOfInch, c.width);
            EXPECT_DOUBLE_EQ(page.heightOfInch, c.height);
        }
    }
}

// A root that is never closed is unreadable; a file with only a declaration and a comment, or with
// binary bytes, counts as empty; a missing file gets its own status. None may change the model,
// and all but the missing one give a message.
TEST(ProfileFile, UnusableFilesChangeNothing) {
    TempDir dir;
    WriteText(dir / "broken.xml", "<profile><DocInfo><OutMode>1</OutMode></DocInfo>");
    WriteText(dir / "empty.xml", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
    // The length is given because the bytes include NULs, which would end a plain C string early.
    WriteText(dir / "binary.xml", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    struct Case {
        const char* file;
        TProfileStatus status;
    };
    const Case cases[] = {
        {"broken.xml", TProfileStatus::psUnreadable},
        {"empty.xml", TProfileStatus::psEmpty},
        {"binary.xml", TProfileStatus::psEmpty},
        {"missing.xml", TProfileStatus::psMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TSettingsModel m;
        TConversionSettings before = m.Settings();
        TProfileLoadResult r = LoadProfile(dir / c.file, m);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(m.Settings() == before);
        if (c.status != TProfileStatus::psMissing) {
            EXPECT_FALSE(r.message.empty());
        }
    }
}

// The file has its own root name and attributes, a comment, an unknown element, the DocInfo group
// nested one level deeper with an unknown child, and an old open password.
TEST(ProfileFile, SavingKeepsOtherContentOfTheFile) {
    TempDir dir;
    WriteText(dir / "p.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!-- mine -->\n"
              "<root version=\"3\">\n"
              "  <Extra keep=\"yes\">text</Extra>\n"
              "  <nest><DocInfo><OutMode>1</OutMode><Custom>x</Custom></DocInfo></nest>\n"
              "  <Security><OpenPassword>old</OpenPassword></Security>\n"
              "</root>\n");
    TSettingsModel m;
    m.SetOpenPassword("new");
    ASSERT_EQ(SaveProfile(dir / "p.xml", m.Settings()), "");
    std::string text = ReadText(dir / "p.xml");
    EXPECT_NE(text.find("<!-- mine -->"), std::string::npos);
    EXPECT_NE(text.find("<root version=\"3\">"), std::string::npos);
    EXPECT_NE(text.find("<Extra keep=\"yes\">text</Extra>"), std::string::npos);
    EXPECT_NE(text.find("<Custom>x</Custom>"), std::string::npos);
    // The nested DocInfo is updated in place, indented by its depth, and takes the default model's
    // output mode.
    EXPECT_NE(text.find("\t\t\t<OutMode>0</OutMode>"), std::string::npos); // nested group updated
    // The old password is removed and the new one is not written.
    EXPECT_EQ(text.find(">old<"), std::string::npos);
    EXPECT_EQ(text.find(">new<"), std::string::npos);
    EXPECT_EQ(text.find("<DocInfo>"), text.rfind("<DocInfo>")); // not added a second time
    // Groups the file lacked are added directly under the root, one tab deep.
    for (const char* group : {"<PageSetting>", "<PageLayout>", "<Watermarks>"})
        EXPECT_NE(text.find(std::string("\n\t") + group), std::string::npos) << group;
}

// Points XDG_DOCUMENTS_DIR at a Docs folder inside a temporary directory for each test. Afterwards
// it restores the earlier value, or removes the variable if there was none.
class DefaultProfile : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("XDG_DOCUMENTS_DIR"))
            saved_ = v;
        setenv("XDG_DOCUMENTS_DIR", (dir_ / "Docs").c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            setenv("XDG_DOCUMENTS_DIR", saved_->c_str(), 1);
        else
            unsetenv("XDG_DOCUMENTS_DIR");
    }
    TempDir dir_;
    // Holds the variable's value from before the test; the optional is empty when the variable was
    // unset.
    std::optional<std::string> saved_;
};

TEST_F(DefaultProfile, FirstStartWritesTheTemplateLineByLine) {
    fs::create_directory(dir_ / "Docs");
    // The Documents folder exists here, so the profile is made under Docs/Zembrask; the program
    // path matters only for the fallback tested below.
    auto path = PrepareStartupProfile(dir_ / "bin" / "zembrask");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, dir_ / "Docs" / "Zembrask" / "default.xml");

    std::string golden = ReadText(DataPath("conversion/default_profile.xml"));
    // The golden file holds one @HOME@ mark, six characters long, which is replaced by the home
    // folder before comparing.
    golden.replace(golden.find("@HOME@"), 6, platform::HomeFolder().string());
    std::vector<std::string> want = Lines(golden), got = Lines(ReadText(*path));
    // Comparing line by line names the first differing line instead of dumping both files.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "line " << i + 1;

    // The template holds exactly the default settings.
    TSettingsModel m;
    // The template is loaded over settings away from the defaults, so equality afterwards proves
    // it restores every default.
    m.SetOrientation(TOrientation::orLandscape);
    m.SetPageUnit(TUnit::unCentimeters);
    m.SetAutoRotate(false);
    ASSERT_EQ(LoadProfile(*path, m).status, TProfileStatus::psLoaded);
    EXPECT_TRUE(m.Settings() == DefaultSettings());

    // An existing default profile is left as it is.
    WriteText(*path, "<profile/>");
    // A second call finds the file and returns the same path without rewriting it.
    EXPECT_EQ(PrepareStartupProfile(dir_ / "bin" / "zembrask"), path);
    EXPECT_EQ(ReadText(*path), "<profile/>");
}

TEST_F(DefaultProfile, MissingDocumentsFolderIsMadeElseTheProgramFolderServes) {
    // A fresh account may have no Documents folder yet: it is made, as the desktop would.
    EXPECT_EQ(PrepareStartupProfile(dir_ / "bin" / "zembrask"),
              dir_ / "Docs" / "Zembrask" / "default.xml");

    // Where no folder can be made there (a file in the way), the program's folder serves.
    fs::remove_all(dir_ / "Docs");
    // A plain file at the Documents path blocks making the folder. Without default.xml beside the
    // program nothing is returned; with one, that path is returned.
    WriteText(dir_ / "Docs", "not a folder");
    fs::create_directories(dir_ / "bin");
    EXPECT_EQ(PrepareStartupProfile(dir_ / "bin" / "zembrask"), std::nullopt);
    WriteText(dir_ / "bin" / "default.xml", "<profile/>");
    EXPECT_EQ(PrepareStartupProfile(dir_ / "bin" / "zembrask"), dir_ / "bin" / "default.xml");
    // The file that blocked the folder is left alone.
    EXPECT_TRUE(fs::is_regular_file(dir_ / "Docs"));
}

} // namespace
} // namespace zembrask::conversion

namespace zembrask::conversion {
namespace {

// Profile codes and the in-memory algorithms map both ways, and every algorithm survives a
// save and a load (256-bit AES once came back as 40-bit RC4).
TEST(ProfileFile, EncryptAlgorithmCodesBothWays) {
    // Each profile code must map to one algorithm and back, appear as written in the saved file,
    // and load over a model set to no algorithm.
    const struct {
        int code;
        TEncryptAlgorithm algorithm;
        const char* element;
    } cases[] = {
        {0, TEncryptAlgorithm::ea40Bit, "<EncryptAlogrithm>0</EncryptAlogrithm>"},
        {1, TEncryptAlgorithm::ea128AES, "<EncryptAlogrithm>1</EncryptAlogrithm>"},
        {2, TEncryptAlgorithm::ea128RC4, "<EncryptAlogrithm>2</EncryptAlogrithm>"},
        {3, TEncryptAlgorithm::ea256AES, "<EncryptAlogrithm>3</EncryptAlogrithm>"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(EncryptAlgorithmOfProfileCode(c.code), c.algorithm);
        EXPECT_EQ(ProfileCodeOf(c.algorithm), c.code);
        TSettingsModel source;
        source.SetSecurityEnabled(true);
        source.SetEncryptAlgorithm(c.algorithm);
        ASSERT_EQ(SaveProfile(dir / "p.xml", source.Settings()), "");
        EXPECT_NE(ReadText(dir / "p.xml").find(c.element), std::string::npos);
        TSettingsModel loaded;
        loaded.SetEncryptAlgorithm(TEncryptAlgorithm::eaNone);
        ASSERT_EQ(LoadProfile(dir / "p.xml", loaded).status, TProfileStatus::psLoaded);
        EXPECT_EQ(loaded.Settings().security.algorithm, c.algorithm);
    }
    // No button selected is written as -1; codes nobody wrote select nothing on loading.
    EXPECT_EQ(ProfileCodeOf(TEncryptAlgorithm::eaNone), -1);
    // -1, which no algorithm selects, and codes past 3 map to nothing; each one is put into an
    // otherwise normal saved file in place of the default model's code 0.
    for (int unknown : {-1, 4, 5, 99, -2}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(EncryptAlgorithmOfProfileCode(unknown), std::nullopt);
        TSettingsModel source;
        ASSERT_EQ(SaveProfile(dir / "u.xml", source.Settings()), "");
        std::string xml = ReadText(dir / "u.xml");
        const std::string from = "<EncryptAlogrithm>0</EncryptAlogrithm>";
        const std::size_t at = xml.find(from);
        ASSERT_NE(at, std::string::npos);
        xml.replace(at, from.size(),
                    "<EncryptAlogrithm>" + std::to_string(unknown) + "</EncryptAlogrithm>");
        WriteText(dir / "u.xml", xml);
        TSettingsModel loaded;
        // The algorithm chosen before loading must survive, showing an unknown code leaves the
        // setting untouched.
        loaded.SetEncryptAlgorithm(TEncryptAlgorithm::ea128RC4);
        ASSERT_EQ(LoadProfile(dir / "u.xml", loaded).status, TProfileStatus::psLoaded);
        EXPECT_EQ(loaded.Settings().security.algorithm, TEncryptAlgorithm::ea128RC4);
    }
}

} // namespace
} // namespace zembrask::conversion
