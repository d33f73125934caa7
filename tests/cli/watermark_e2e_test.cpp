// Watermarks as zembrask-convert writes them, checked with qpdf, pdffonts, pdftotext,
// pdfimages and pages rendered by pdftoppm.
#include "support/magick_reference.h"
#include "support/test_support.h"

#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace zembrask::cli {
namespace {

namespace fs = std::filesystem;
using test::DataPath;
using test::Quote;

// Three pages of three formats, each image small enough to leave the watermark's area blank.
const char* const kPages[] = {"tiff/commons-imaging__Imaging258.tiff", "png/pngsuite__basi2c08.png",
                              "gif/pillow__transparent.gif"};

struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
    int minRed = 255, minGreen = 255, maxBlue = 0;
    double slope = 0; // least-squares dy/dx of the inked pixels, y downwards
    std::size_t count = 0;
};

// What is not white in a region of a rendered page.
Ink InkIn(const test::RgbImage& img, int x0, int y0, int x1, int y1) {
    Ink ink;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            const std::uint8_t* p = img.at(x, y);
            if (p[0] > 235 && p[1] > 235 && p[2] > 235)
                continue;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = ink.top < 0 ? y : ink.top;
            ink.bottom = y;
            ink.minRed = std::min<int>(ink.minRed, p[0]);
            ink.minGreen = std::min<int>(ink.minGreen, p[1]);
            ink.maxBlue = std::max<int>(ink.maxBlue, p[2]);
            ++ink.count;
            sx += x, sy += y, sxx += double(x) * x, sxy += double(x) * y;
        }
    if (ink.count > 1)
        ink.slope = (ink.count * sxy - sx * sy) / (ink.count * sxx - sx * sx);
    return ink;
}

class WatermarkE2E : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdftoppm", "pdftotext", "pdffonts", "pdfimages"})
            if (!test::HaveTool(tool))
                GTEST_SKIP() << tool << " missing";
    }

    // Status and standard error of a run over the three pages with the given options.
    std::pair<int, std::string> Convert(const fs::path& out, std::vector<std::string> args,
                                        bool pages = true) {
        std::string cmd = Quote(std::string(ZEMBRASK_CONVERT)) + " -o " + Quote(out);
        for (const std::string& a : args)
            cmd += " " + Quote(a);
        if (pages)
            for (const char* page : kPages)
                cmd += " " + Quote(DataPath(page));
        cmd += " 2>" + Quote(dir / "stderr.txt");
        const int status = test::Run(cmd).exitCode;
        return {status, test::ReadText(dir / "stderr.txt")};
    }

    static void ExpectClean(const fs::path& pdf) {
        test::CommandResult r = test::Run("qpdf --check " + Quote(pdf));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("WARNING"), std::string::npos) << r.output;
    }

    // The page's text without white space: turned CJK text comes out a character a line.
    static std::string PageText(const fs::path& pdf, int page) {
        const std::string n = std::to_string(page);
        std::string text =
            test::Run("pdftotext -raw -f " + n + " -l " + n + " " + Quote(pdf) + " -").output;
        std::erase_if(text, [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); });
        return text;
    }

    test::TempDir dir;
};

// Latin and Japanese text, upright and turned: on every page at its offset, at 40% of its
// colour over white, turned as asked, and readable as text.
TEST_F(WatermarkE2E, TextOnEveryPage) {
    struct Case {
        const char* name;
        std::string text;
        const char* rotation;
        bool embedded; // a subset travels with the PDF; single-byte text names the font
    } cases[] = {
        {"latin", "Brouillon à Zürich – été", "0", false},
        {"latin-turned", "Brouillon à Zürich – été", "-30", false},
        {"japanese", "社外秘 ドラフト", "0", true},
        {"japanese-turned", "社外秘 ドラフト", "-30", true},
    };
    constexpr int kDpi = 72; // one pixel per point: the offsets 1 in, 4 in are (72, 288)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pdf = dir / (std::string(c.name) + ".pdf");
        auto [status, err] = Convert(pdf, {"--watermark-text", c.text, "--watermark-size", "40",
                                           "--watermark-color", "#0000FF", "--opacity", "40",
                                           "--rotation", c.rotation, "--offset", "1,4"});
        ASSERT_EQ(status, 0) << err;
        EXPECT_EQ(err, "");
        ExpectClean(pdf);
        const std::string fonts = test::Run("pdffonts " + Quote(pdf)).output;
        EXPECT_NE(fonts.find(c.embedded ? "CID TrueType" : "TrueType"), std::string::npos) << fonts;
        EXPECT_NE(fonts.find(c.embedded ? " yes yes yes" : " no  no  yes"), std::string::npos)
            << fonts;
        for (int page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            std::string text = c.text;
            std::erase_if(text, [](char ch) { return ch == ' '; });
            EXPECT_NE(PageText(pdf, page).find(text), std::string::npos) << PageText(pdf, page);
            const test::RgbImage img = test::RenderPage(pdf, page, kDpi);
            const Ink ink = InkIn(img, 40, 160, img.width, img.height);
            ASSERT_GT(ink.count, 100u);
            // The baseline starts at the offset; glyphs may sit a little either side.
            EXPECT_NEAR(ink.left, 72, 5);
            if (std::string(c.rotation) == "0") {
                EXPECT_NEAR(ink.bottom, 288, 10);
                EXPECT_GE(ink.top, 288 - 40);
                EXPECT_NEAR(ink.slope, 0, 0.05);
            } else {
                // Turned clockwise by 30 degrees: down the page to the right.
                EXPECT_NEAR(ink.slope, std::tan(30 * M_PI / 180), 0.08);
                EXPECT_GT(ink.bottom, 288 + 40);
            }
            // Pure blue at 40% over white: red and green 255 x 0.6 where a glyph is solid.
            EXPECT_NEAR(ink.minRed, 153, 8);
            EXPECT_NEAR(ink.minGreen, 153, 8);
            EXPECT_GE(ink.maxBlue, 245);
        }
    }
}

// Opacity 40 is transparency 60; on a centimetre page, offsets of 1 and 2 inches are drawn at
// (25.39, 50.78) millimetres from the top-left corner (the application's 25.39 mm to the inch;
// a PDF point is 25.4 / 72 mm).
TEST_F(WatermarkE2E, CentimetrePageOffsetsAndOpacityAsWritten) {
    const fs::path pdf = dir / "cm.pdf";
    auto [status, err] =
        Convert(pdf, {"--page-size", "21x29.7cm", "--watermark-text", "DRAFT", "--opacity", "40",
                      "--rotation", "0", "--offset", "1,2", "--offset-unit", "in"});
    ASSERT_EQ(status, 0) << err;
    const fs::path qdf = dir / "cm.qdf";
    ASSERT_EQ(
        test::Run("qpdf --qdf --object-streams=disable " + Quote(pdf) + " " + Quote(qdf)).exitCode,
        0);
    std::istringstream lines(test::ReadText(qdf));
    const double pointsPerMm = 72 / 25.4;
    int placed = 0, opacities = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("/ca 0.4") != std::string::npos)
            ++opacities;
        if (line.size() < 3 || line.compare(line.size() - 3, 3, " cm") != 0)
            continue;
        std::istringstream numbers(line);
        double m[6];
        if (numbers >> m[0] >> m[1] >> m[2] >> m[3] >> m[4] >> m[5] && m[0] == 1 && m[3] == 1 &&
            std::abs(m[4] - 25.39 * pointsPerMm) < 0.0001 &&
            std::abs(m[5] - (297 - 50.78) * pointsPerMm) < 0.0001)
            ++placed;
    }
    EXPECT_EQ(placed, 3);    // once per page
    EXPECT_EQ(opacities, 1); // one graphics state, shared by the pages
}

// A picture at 40% over white, at its size at 96 dpi, at the offsets on every page; stored
// once and drawn by reference; each page's own image stays opaque.
TEST_F(WatermarkE2E, PictureOnEveryPageStoredOnce) {
    const fs::path picture = DataPath("jpeg/pillow__hopper.jpg");
    const fs::path plain = dir / "plain.pdf", marked = dir / "marked.pdf";
    ASSERT_EQ(Convert(plain, {}).first, 0);
    auto [status, err] = Convert(
        marked, {"--watermark-image", picture.string(), "--opacity", "40", "--offset", "2,3"});
    ASSERT_EQ(status, 0) << err;
    ExpectClean(marked);

    // pdfimages: page, number, type, width, height, ..., object ID
    std::istringstream list(test::Run("pdfimages -list " + Quote(marked)).output);
    std::string line;
    std::getline(list, line), std::getline(list, line);
    std::map<std::string, int> watermarkObjects;
    int watermarks = 0;
    while (std::getline(list, line)) {
        std::istringstream f(line);
        std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
        f >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >>
            object;
        if (width == "128" && height == "128") {
            ++watermarks;
            ++watermarkObjects[object];
        }
    }
    EXPECT_EQ(watermarks, 3);
    EXPECT_EQ(watermarkObjects.size(), 1u);

    const test::RgbImage reference = test::MagickRgb(picture);
    ASSERT_EQ(reference.width, 128);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const test::RgbImage img = test::RenderPage(marked, page, 96);
        const test::RgbImage without = test::RenderPage(plain, page, 96);
        // Blended at 40%: 0.4 x picture + 0.6 x white, not the picture itself.
        double blended = 0, opaque = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                for (int k = 0; k < 3; ++k) {
                    const int got = img.at(192 + x, 288 + y)[k], own = reference.at(x, y)[k];
                    blended += std::abs(got - (0.4 * own + 0.6 * 255));
                    opaque += std::abs(got - own);
                }
        blended /= 128 * 128 * 3;
        opaque /= 128 * 128 * 3;
        EXPECT_LT(blended, 4) << "mean difference from the blend";
        EXPECT_GT(opaque, 20) << "mean difference from the picture itself";
        const Ink outside = InkIn(img, 0, 200, img.width, img.height);
        EXPECT_NEAR(outside.left, 192, 1);
        EXPECT_NEAR(outside.top, 288, 1);
        EXPECT_NEAR(outside.right, 192 + 127, 1);
        EXPECT_NEAR(outside.bottom, 288 + 127, 1);
        // The page's own image is drawn before the watermark's transparency, on each page.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(img.at(x, y)[k], without.at(x, y)[k]) << x << "," << y;
    }
}

// Text no installed font has glyphs for is reported and left out, not drawn as empty boxes.
TEST_F(WatermarkE2E, TextNoFontCanShowIsReported) {
    const fs::path pdf = dir / "boxes.pdf";
    auto [status, err] = Convert(pdf, {"--watermark-text", "DRAFT \U0010FFFD"});
    EXPECT_EQ(status, 0) << err;
    EXPECT_NE(err.find("zembrask-convert: warning: no installed font can show the watermark "
                       "text \"DRAFT \U0010FFFD\"; pages are written without a watermark"),
              std::string::npos)
        << err;
    ExpectClean(pdf);
    EXPECT_EQ(PageText(pdf, 1), "");
    const std::string fonts = test::Run("pdffonts " + Quote(pdf)).output;
    EXPECT_EQ(fonts.find("TrueType"), std::string::npos) << fonts;
}

// The picture a profile names is read when the profile is; one that cannot be read stops
// the command before anything is written, naming it.
TEST_F(WatermarkE2E, ProfilePictureReadAndUnreadablePictureNamed) {
    const fs::path profile = dir / "stamp.xml";
    const fs::path stamp = dir / "stamp.png";
    fs::copy_file(DataPath("png/pngsuite__basi2c08.png"), stamp);
    ASSERT_EQ(Convert(dir / "unused.pdf",
                      {"--save-profile", profile.string(), "--watermark-image", stamp.string()},
                      false)
                  .first,
              0);
    const fs::path fromProfile = dir / "profile.pdf";
    auto [status, err] = Convert(fromProfile, {"-p", profile.string()});
    ASSERT_EQ(status, 0) << err;
    // One 32 x 32 page image, and the picture on each of the three pages.
    std::istringstream list(test::Run("pdfimages -list " + Quote(fromProfile)).output);
    int pictures = 0;
    for (std::string line; std::getline(list, line);)
        pictures += line.find(" image      32    32 ") != std::string::npos;
    EXPECT_EQ(pictures, 4);

    test::WriteText(stamp, "no longer a picture");
    const fs::path missing = dir / "nowhere" / "gone.jpg";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-p", profile.string()},
          std::vector<std::string>{"--watermark-image", missing.string()}}) {
        const fs::path out = dir / "not-written.pdf";
        auto [failed, message] = Convert(out, args);
        EXPECT_EQ(failed, 1);
        const fs::path named = args[0] == "-p" ? stamp : missing;
        EXPECT_NE(message.find("watermark picture " + named.string() + ":"), std::string::npos)
            << message;
        EXPECT_FALSE(fs::exists(out));
    }
}

} // namespace
} // namespace zembrask::cli
