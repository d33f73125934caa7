/*
 * Checks how the watermark options on the command line become TWatermarkSettings. The parsed
 * general changes are applied to a fresh TSettingsModel holding the built-in default profile, and
 * ApplyWatermarkOptions then lays the watermark options on top. The tests cover which options
 * switch the watermark on and in which mode, how offsets are converted to inches, and which values
 * ParseCommandLine rejects with a usage error.
 */
#include "cli/options.h"
#include "cli/watermark_options.h"

#include <gtest/gtest.h>

namespace zembrask::cli {
namespace {

using namespace conversion;

// The settings the options give over the built-in default profile.
TWatermarkSettings Applied(const std::vector<std::string>& args) {
    TParseResult parsed = ParseCommandLine(args);
    EXPECT_EQ(parsed.error, "");
    TSettingsModel model;
    // The general changes run before ApplyWatermarkOptions, so the watermark options override
    // anything those changes set.
    for (const auto& change : parsed.options.changes)
        change(model);
    ApplyWatermarkOptions(parsed.options.watermark, model);
    return model.Settings().watermark;
}

TEST(WatermarkOptions, TurnWatermarksOnInTheirMode) {
    TWatermarkSettings none = Applied({"--opacity", "40", "--rotation", "-30", "x.png"});
    EXPECT_FALSE(none.enabled); // opacity, rotation and offsets alone change only values
    EXPECT_EQ(none.opacity, 40);
    EXPECT_EQ(none.rotation, -30);

    TWatermarkSettings text = Applied(
        {"--watermark-text", "社外秘", "--watermark-font", "WenQuanYi Zen Hei", "--watermark-size",
         "36", "--watermark-style", "bold,underline", "--watermark-color", "#FF8000", "x.png"});
    EXPECT_TRUE(text.enabled);
    EXPECT_EQ(text.mode, TWatermarkMode::wmText);
    EXPECT_EQ(text.text, "社外秘");
    EXPECT_EQ(text.font.name, "WenQuanYi Zen Hei");
    EXPECT_EQ(text.font.size, 36);
    EXPECT_EQ(text.font.style, fsBold | fsUnderline);
    EXPECT_EQ(text.font.color, 0x0080FF); // the window system's BGR order
    EXPECT_EQ(text.font.charset, 1);

    // Any one of the size, colour or style options is enough on its own to switch on text mode,
    // even without --watermark-text.
    for (const char* option : {"--watermark-size", "--watermark-color", "--watermark-style"}) {
        const char* value = std::string(option) == "--watermark-size"    ? "20"
                            : std::string(option) == "--watermark-color" ? "#000000"
                                                                         : "regular";
        TWatermarkSettings w = Applied({option, value, "x.png"});
        EXPECT_TRUE(w.enabled) << option;
        EXPECT_EQ(w.mode, TWatermarkMode::wmText) << option;
    }

    TWatermarkSettings picture = Applied({"--watermark-image", "stamp.png", "x.png"});
    EXPECT_TRUE(picture.enabled);
    EXPECT_EQ(picture.mode, TWatermarkMode::wmImage);
    EXPECT_EQ(picture.imagePath, "stamp.png");
}

// The offsets are in the unit given, wherever --offset-unit stands.
TEST(WatermarkOptions, OffsetsTakeTheirUnit) {
    struct Case {
        std::vector<std::string> args;
        TUnit unit;
        double left, top, leftInches, topInches;
    } cases[] = {
        {{"--offset", "1,2"}, TUnit::unInches, 1, 2, 1, 2},
        {{"--offset", "2.54,5.08", "--offset-unit", "cm"},
         TUnit::unCentimeters,
         2.54,
         5.08,
         2.54 * 10 / 25.39,
         5.08 * 10 / 25.39},
        {{"--offset-unit", "mm", "--offset", "25.39,0"}, TUnit::unMillimeters, 25.39, 0, 1, 0},
    };
    for (Case& c : cases) {
        // An input file is appended so that parsing does not fail for want of one. The third case
        // puts --offset-unit first to show that the order of the two options does not matter.
        c.args.push_back("x.png");
        TWatermarkSettings w = Applied(c.args);
        EXPECT_EQ(w.offsetUnit, c.unit);
        EXPECT_DOUBLE_EQ(w.offsetLeft, c.left);
        EXPECT_DOUBLE_EQ(w.offsetTop, c.top);
        EXPECT_NEAR(w.offsetLeftOfInch, c.leftInches, 1e-12);
        EXPECT_NEAR(w.offsetTopOfInch, c.topInches, 1e-12);
    }
}

TEST(WatermarkOptions, WrongValuesAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--watermark-text"}, "--watermark-text needs a value"},
        {{"--watermark-text", ""}, "--watermark-text takes"},
        {{"--watermark-size", "0"}, "--watermark-size takes 1..1638"},
        {{"--watermark-size", "12.5"}, "--watermark-size takes"},
        {{"--watermark-style", "bold,heavy"}, "--watermark-style takes"},
        {{"--watermark-style", "bold,"}, "--watermark-style takes"},
        {{"--watermark-color", "red"}, "--watermark-color takes a colour as #RRGGBB"},
        {{"--watermark-color", "#12345G"}, "--watermark-color takes"},
        {{"--opacity", "101"}, "--opacity takes 0..100"},
        {{"--rotation", "-91"}, "--rotation takes -90..90"},
        {{"--rotation", "nan"}, "--rotation takes"},
        {{"--offset", "1"}, "--offset takes X,Y"},
        {{"--offset", "-1,2"}, "--offset takes X,Y"},
        {{"--offset-unit", "pt"}, "--offset-unit takes in, cm or mm"},
        {{"--watermark-text", "A", "--watermark-image", "b.png"}, "exclude each other"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The input goes in front so that an option missing its value, such as a bare
        // --watermark-text, stands last on the line. The size must be a whole number from 1 to
        // 1638. A trailing comma in the style list is rejected, offsets cannot be negative, and a
        // text and a picture watermark cannot be asked for together.
        args.insert(args.begin(), "x.png");
        const std::string error = ParseCommandLine(args).error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.args[0] << ": " << error;
    }
    // The usage text must list the picture and offset-unit options together with their argument
    // names.
    EXPECT_NE(UsageText().find("--watermark-image FILE"), std::string::npos);
    EXPECT_NE(UsageText().find("--offset-unit UNIT"), std::string::npos);
}

} // namespace
} // namespace zembrask::cli
