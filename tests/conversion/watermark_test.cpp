/*
 * Checks the watermark helpers one by one, then runs the conversion driver over three fake images
 * with a PDF fake that logs each watermark draw. The driver tests share one fixture whose model,
 * fakes and warning-collecting host live through all of a test's cases. Pages must carry the
 * watermark after their image drawing, and a failure must give one warning while the files are
 * still written.
 */
#include "conversion/conversion_driver.h"
#include "conversion/settings_model.h"
#include "conversion/watermark.h"
#include "conversion_fakes.h"

#include <gtest/gtest.h>

namespace zembrask::conversion {
namespace {

using namespace test_fakes;

TEST(Watermark, AngleTransparencyAndLines) {
    // Negative rotations come out with 360 added, so -30 is drawn at 330 and -90 at 270, while 0,
    // 45 and 90 stay as they are.
    struct AngleCase {
        double rotation, drawn;
    } angles[] = {{-30, 330}, {45, 45}, {0, 0}, {-90, 270}, {90, 90}};
    for (auto c : angles)
        EXPECT_DOUBLE_EQ(NormalizeAngle(c.rotation), c.drawn) << c.rotation;

    // Transparency is 100 minus the opacity, kept within 0..100: 40 gives 60, 33.7 gives 66, -5
    // gives 100 and 120 gives 0.
    struct OpacityCase {
        double opacity;
        int transparency;
    } opacities[] = {{100, 0}, {40, 60}, {0, 100}, {33.7, 66}, {-5, 100}, {120, 0}};
    for (auto c : opacities)
        EXPECT_EQ(WatermarkTransparency(c.opacity), c.transparency) << c.opacity;

    // Bold and italic play no part; underline alone gives a single line, strikeout alone a
    // strikeout, and both together a double line.
    struct LineCase {
        int style;
        TWatermarkLines lines;
    } lines[] = {{0, TWatermarkLines::wlNone},
                 {fsBold | fsItalic, TWatermarkLines::wlNone},
                 {fsUnderline, TWatermarkLines::wlSingle},
                 {fsStrikeOut, TWatermarkLines::wlStrikeout},
                 {fsUnderline | fsStrikeOut | fsBold, TWatermarkLines::wlDouble}};
    for (auto c : lines)
        EXPECT_EQ(WatermarkLines(c.style), c.lines) << c.style;
}

// Offsets are kept in inches and drawn in the page unit, whatever unit they were typed in.
TEST(Watermark, OffsetsInThePageUnit) {
    // The expected values put one inch at 25.39 in both the centimetre and the millimetre page
    // unit, and turn a typed 2.54 cm into 2.54 * 10 / 25.39 inches.
    struct Case {
        TUnit offsetUnit;
        double left, top;
        TUnit pageUnit;
        double x, y;
    } cases[] = {
        {TUnit::unInches, 1, 2, TUnit::unCentimeters, 25.39, 50.78},
        {TUnit::unInches, 1, 2, TUnit::unMillimeters, 25.39, 50.78},
        {TUnit::unInches, 1, 2, TUnit::unInches, 1, 2},
        {TUnit::unCentimeters, 2.54, 0, TUnit::unInches, 2.54 * 10 / 25.39, 0},
        {TUnit::unMillimeters, 25.39, 50.78, TUnit::unCentimeters, 25.39, 50.78},
    };
    for (const Case& c : cases) {
        TSettingsModel model;
        model.SetPageUnit(c.pageUnit);
        model.SetWatermarkOffsetUnit(c.offsetUnit);
        model.SetWatermarkOffsetLeft(c.left);
        model.SetWatermarkOffsetTop(c.top);
        const TOffsets at = WatermarkOffsets(model.Settings().watermark, c.pageUnit);
        EXPECT_NEAR(at.x, c.x, 1e-9) << c.left;
        EXPECT_NEAR(at.y, c.y, 1e-9) << c.top;
    }
}

// Text the whole font's code page holds needs no subset; anything else does.
TEST(Watermark, DoubleByteTextTakesASubset) {
    struct Case {
        std::u16string text;
        int charset;
        bool subset;
    } cases[] = {
        {u"DRAFT 2024", 1, false},
        {u"Brouillon: été, garçon, Ærø, €5", 1, false},
        {u"Brouillon: été", 0, false},
        {u"Łódź", 1, true},    // Polish letters are outside windows-1252
        {u"Łódź", 238, false}, // but inside windows-1250
        {u"Черновик", 204, false},
        {u"Черновик", 1, true},
        {u"社外秘", 1, true},
        {u"社外秘", 128, true}, // Shift-JIS is no single-byte code page
        {u"ｱｲｳ", 128, false},   // except for its half-width katakana
        {u"\U0001F600", 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedsSubsetFont(c.text, c.charset), c.subset)
            << std::string(c.text.begin(), c.text.end()) << " charset " << c.charset;
}

TEST(Watermark, PlanFollowsTheMode) {
    // In picture mode these bytes are expected to reach the plan unchanged.
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    struct Case {
        bool enabled;
        TWatermarkMode mode;
        const char* text;
        bool picture;
        TWatermarkKind kind;
    } cases[] = {
        {false, TWatermarkMode::wmText, "DRAFT", true, TWatermarkKind::wkNone},
        {true, TWatermarkMode::wmText, "DRAFT", true, TWatermarkKind::wkText},
        // Empty text draws nothing, even with a picture chosen.
        {true, TWatermarkMode::wmText, "", true, TWatermarkKind::wkNone},
        {true, TWatermarkMode::wmImage, "DRAFT", true, TWatermarkKind::wkPicture},
        {true, TWatermarkMode::wmImage, "DRAFT", false, TWatermarkKind::wkNone},
        {true, TWatermarkMode::wmNone, "DRAFT", true, TWatermarkKind::wkNone},
    };
    for (const Case& c : cases) {
        TSettingsModel model;
        model.SetWatermarkEnabled(c.enabled);
        model.SetWatermarkMode(c.mode);
        model.SetWatermarkText(c.text);
        // Opacity 40 and rotation -30 are the same in every case, so any plan that is drawn must
        // carry transparency 60 and, for text, angle 330.
        model.SetWatermarkOpacity(40);
        model.SetWatermarkRotation(-30);
        TWatermarkPlan plan =
            PlanWatermark(model.Settings(), c.picture ? jpeg : std::vector<std::uint8_t>{});
        EXPECT_EQ(plan.kind, c.kind) << c.enabled << " " << int(c.mode) << " " << c.text;
        if (plan.kind == TWatermarkKind::wkNone)
            continue;
        EXPECT_EQ(plan.transparency, 60);
        if (plan.kind == TWatermarkKind::wkText) {
            EXPECT_EQ(plan.text, u"DRAFT");
            EXPECT_DOUBLE_EQ(plan.angle, 330);
        } else {
            EXPECT_EQ(plan.pictureJpeg, jpeg);
        }
    }
}

// A PDF writer that logs watermarks among the other drawing.
class WatermarkPdf : public FakePdf {
public:
    // "keep" makes FontShowing return the requested font's name; any other value replaces it, and
    // the empty string is what the driver takes as no font able to show the text.
    std::string family = "keep";
    bool drawable = true;
    std::vector<TWatermarkPlan> drawn;
    std::string FontShowing(const TWatermarkFont& font, std::u16string_view, bool) override {
        return family == "keep" ? font.name : family;
    }
    // Logs one "watermark" entry and keeps the plan on every call, then answers drawable, so a
    // false value lets the driver see each draw fail.
    bool DrawWatermark(const TWatermarkPlan& plan) override {
        log.push_back("watermark");
        drawn.push_back(plan);
        return drawable;
    }
};

struct WarningHost : TConversionHost {
    std::vector<std::string> warnings;
    bool AskOverwrite(const fs::path&) override { return true; }
    void Warning(const fs::path& f, const std::string& m) override {
        warnings.push_back(f.string() + ": " + m);
    }
};

class WatermarkDriver : public ::testing::Test {
protected:
    // Three image paths are entered in the fake reader's table, their entries differing by 40 + i;
    // the save path and the enabled watermark hold for every test.
    WatermarkDriver() {
        model.SetSavePath((dir / "out.pdf").string());
        model.SetWatermarkEnabled(true);
        for (int i = 0; i < 3; ++i) {
            images.push_back(dir / ("p" + std::to_string(i) + ".png"));
            reader.files[images.back()] = {{}, {{40 + i, 30}}, "", ""};
        }
    }
    TConversionResult Run(std::vector<std::uint8_t> picture = {}) {
        // Settings are taken from the model at each call, so changes made between runs take
        // effect; picture holds the watermark's JPEG bytes, empty when none was read.
        TConversionJob job{model.Settings(), images, false, std::move(picture)};
        TConversionServices services{reader, encoder, pdf, 1, nullptr, nullptr};
        return RunConversion(job, services, host);
    }
    int Count(const std::string& entry) const {
        return int(std::count(pdf.log.begin(), pdf.log.end(), entry));
    }
    test::TempDir dir;
    TSettingsModel model;
    FakeReader reader;
    FakeEncoder encoder;
    WatermarkPdf pdf;
    WarningHost host;
    std::vector<fs::path> images;
};

// Every page gets the watermark, after its images.
TEST_F(WatermarkDriver, DrawnOnEveryPageOverItsImages) {
    model.SetWatermarkText("Entwurf – ÄÖÜ");
    for (TOutputMode mode : {TOutputMode::omSinglePDF, TOutputMode::omMultiPDF}) {
        pdf.log.clear();
        model.SetOutputMode(mode);
        if (mode == TOutputMode::omMultiPDF)
            model.SetSavePath((dir / "each").string());
        ASSERT_EQ(Run().outcome, TConversionOutcome::coCompleted);
        EXPECT_EQ(Count("watermark"), 3);
        // Each watermark entry must come straight after an entry starting with "draw " and can
        // never be the first; rfind at position 0 is a prefix test.
        for (std::size_t i = 0; i < pdf.log.size(); ++i)
            if (pdf.log[i] == "watermark") {
                ASSERT_GT(i, 0u);
                EXPECT_EQ(pdf.log[i - 1].rfind("draw ", 0), 0u) << pdf.log[i - 1];
            }
        EXPECT_TRUE(host.warnings.empty());
    }
}

// What cannot be drawn is said once, and the pages are still written.
TEST_F(WatermarkDriver, WhatCannotBeDrawnIsReportedOnce) {
    struct Case {
        TWatermarkMode mode;
        std::string family;
        bool drawable;
        bool picture;
        int drawCalls;
        const char* warning;
    } cases[] = {
        {TWatermarkMode::wmText, "", true, false, 0, "no installed font can show"},
        {TWatermarkMode::wmText, "WenQuanYi Zen Hei", false, false, 3, "could not be drawn"},
        {TWatermarkMode::wmImage, "keep", true, false, 0, "picture was not read"},
        {TWatermarkMode::wmImage, "keep", false, true, 3, "could not be drawn"},
    };
    model.SetWatermarkText("社外秘");
    model.SetWatermarkImagePath((dir / "stamp.png").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // The fixture's fakes live through all cases, so the log, the recorded plans and the
        // warnings are cleared before each run.
        pdf.log.clear();
        pdf.drawn.clear();
        host.warnings.clear();
        pdf.family = c.family;
        pdf.drawable = c.drawable;
        model.SetWatermarkMode(c.mode);
        TConversionResult r =
            Run(c.picture ? std::vector<std::uint8_t>{0xFF, 0xD8} : std::vector<std::uint8_t>{});
        EXPECT_EQ(r.outcome, TConversionOutcome::coCompleted);
        EXPECT_EQ(r.written.size(), 1u);
        EXPECT_EQ(Count("watermark"), c.drawCalls);
        // Three pages are tried when drawing fails, yet only one warning is expected, and the
        // single output file is still written.
        ASSERT_EQ(host.warnings.size(), 1u);
        EXPECT_NE(host.warnings[0].find(c.warning), std::string::npos) << host.warnings[0];
        if (c.drawCalls > 0 && c.mode == TWatermarkMode::wmText) {
            EXPECT_EQ(pdf.drawn[0].font.name, c.family); // the family that shows the text
        }
    }
}

} // namespace
} // namespace zembrask::conversion
