// Documents made through the facade, checked by independent readers: every image type drawn
// on a page of its own, rendered by poppler and compared with the source decoded by
// ImageMagick, at the place measured on the rendered page.
#include "pdflib/pdf_library.h"
#include "support/test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace zembrask::pdflib;
using namespace zembrask::test;

namespace {

struct Placed {
    const char* file;
    int tolerance;        // per channel, for lossy decoders
    bool onWhite = false; // transparent areas come out as paper
};

const Placed kImages[] = {
    {"jpeg/pillow__hopper.jpg", 6},
    {"jpeg/pillow__hopper_gray.jpg", 6},
    {"png/pngsuite__z06n2c08.png", 2},
    {"png/image-rs__basn2c16.png", 2},
    {"png/pngsuite__cs5n3p08.png", 2},
    {"png/pngsuite__basi2c08.png", 2},
    {"png/pngsuite__basn0g02.png", 2},
    {"png/pngsuite__basi0g16.png", 2},
    {"png/pngsuite__bgan6a16.png", 2, true},
    {"bmp/image-rs__rgb24.bmp", 2},
    {"bmp/pillow__1.bmp", 2},
    {"bmp/twelvemonkeys__pal8.bmp", 2},
    {"bmp/pillow__hopper_rle8_grayscale.bmp", 2},
    {"gif/image-rs__interlaced.gif", 2},
    {"tiff/image-rs__hpredict.tiff", 2, true},
};

// The value of one "Name:   value" line of pdfinfo's report.
std::string InfoField(const std::string& report, const std::string& name) {
    const auto at = report.find(name + ":");
    if (at == std::string::npos)
        return {};
    const auto start = report.find_first_not_of(' ', at + name.size() + 1);
    return report.substr(start, report.find('\n', start) - start);
}

constexpr int kScale = 4;
constexpr int kLeft = 36, kTop = 36;

RgbImage Decode(const std::filesystem::path& file, bool onWhite, const TempDir& dir) {
    const auto out = dir / "reference.ppm";
    const std::string alpha = onWhite ? " -background white -alpha remove" : " -alpha off";
    const auto r =
        zembrask::test::Run("convert " + Quote(file) + "[0] -set colorspace sRGB -strip" + alpha +
                            " -depth 8 -type TrueColor " + Quote("ppm:" + out.string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return ReadPPM(out);
}

// The smallest rectangle holding every pixel that is not paper white.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box InkBox(const RgbImage& page) {
    Box b;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const auto* p = page.at(x, y);
            if (p[0] < 250 || p[1] < 250 || p[2] < 250) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
        }
    return b;
}

class FacadeRender : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdfinfo", "pdftoppm", "mutool", "gs", "convert"})
            if (!HaveTool(tool))
                GTEST_SKIP() << tool << " is not installed";
    }
    TempDir dir;
};

TEST_F(FacadeRender, EveryImageTypeAtItsPlaceAndInItsColours) {
    const auto pdf = dir / "images.pdf";
    {
        TPDFLibrary lib;
        ASSERT_NE(lib.NewDocument(), 0);
        lib.SetPageMeasurementUnits(TPDFMeasurementUnits::pmuInches);
        lib.SetOrigin(TPDFOriginCoord::pocTopLeft);
        lib.SetPageDimensions({16, 16}); // room for the widest image at four times its size
        bool first = true;
        for (const auto& image : kImages) {
            SCOPED_TRACE(image.file);
            if (!first) {
                ASSERT_NE(lib.NewPage(), 0);
            }
            first = false;
            ASSERT_NE(lib.AddImageFromFile(DataPath(image.file)), 0);
            // Four points per image pixel, half an inch from the left and from the top: rendered
            // at 72 dpi every image pixel becomes a 4 x 4 block whose centre is not smoothed.
            ASSERT_EQ(lib.DrawImage(0.5, 0.5, kScale * lib.ImageWidth() / 72.0,
                                    kScale * lib.ImageHeight() / 72.0),
                      1);
        }
        ASSERT_EQ(lib.SaveToFile(pdf), 1);
    }

    const auto check = zembrask::test::Run("qpdf --check " + Quote(pdf));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    const auto info = zembrask::test::Run("pdfinfo " + Quote(pdf));
    EXPECT_EQ(info.exitCode, 0) << info.output;
    EXPECT_EQ(InfoField(info.output, "Pages"), std::to_string(std::size(kImages)));
    // 16-bit samples need PDF 1.5.
    EXPECT_EQ(InfoField(info.output, "PDF version"), "1.5");
    const auto mutool = zembrask::test::Run("mutool info " + Quote(pdf) + " 2>&1");
    EXPECT_EQ(mutool.exitCode, 0) << mutool.output;
    EXPECT_EQ(mutool.output.find("error"), std::string::npos) << mutool.output;
    const auto gs =
        zembrask::test::Run("gs -q -dNOPAUSE -dBATCH -sDEVICE=nullpage " + Quote(pdf) + " 2>&1");
    EXPECT_EQ(gs.exitCode, 0) << gs.output;
    EXPECT_EQ(gs.output.find("rror"), std::string::npos) << gs.output;

    for (std::size_t i = 0; i < std::size(kImages); ++i) {
        SCOPED_TRACE(kImages[i].file);
        const RgbImage reference = Decode(DataPath(kImages[i].file), kImages[i].onWhite, dir);
        const RgbImage page = RenderPage(pdf, int(i) + 1, 72);
        ASSERT_EQ(page.width, 16 * 72);
        // Placed at (36, 36) on the rendered page, four times its pixel size.
        const Box ink = InkBox(page);
        EXPECT_GE(ink.left, kLeft - 1);
        EXPECT_GE(ink.top, kTop - 1);
        EXPECT_LE(ink.right, kLeft + kScale * reference.width);
        EXPECT_LE(ink.bottom, kTop + kScale * reference.height);
        int worst = 0;
        for (int y = 0; y < reference.height; ++y)
            for (int x = 0; x < reference.width; ++x)
                for (int c = 0; c < 3; ++c) {
                    const auto* p =
                        page.at(kLeft + kScale * x + kScale / 2, kTop + kScale * y + kScale / 2);
                    worst = std::max(worst, std::abs(int(p[c]) - int(reference.at(x, y)[c])));
                }
        EXPECT_LE(worst, kImages[i].tolerance);
    }
}

TEST_F(FacadeRender, ReleasedImageStillShowsClearedImageShowsNothing) {
    const auto pdf = dir / "release.pdf";
    {
        TPDFLibrary lib;
        lib.NewDocument();
        lib.SetPageMeasurementUnits(TPDFMeasurementUnits::pmuInches);
        lib.SetOrigin(TPDFOriginCoord::pocTopLeft);
        const auto kept = lib.AddImageFromFile(DataPath("jpeg/pillow__hopper.jpg"));
        lib.DrawImage(1, 1, 2, 2);
        ASSERT_EQ(lib.ReleaseImage(kept), 1);
        EXPECT_EQ(lib.SelectImage(kept), 0);
        lib.NewPage();
        const auto cleared = lib.AddImageFromFile(DataPath("jpeg/pillow__hopper.jpg"));
        lib.DrawImage(1, 1, 2, 2);
        ASSERT_EQ(lib.ClearImage(cleared), 1);
        ASSERT_EQ(lib.SaveToFile(pdf), 1);
    }
    EXPECT_EQ(zembrask::test::Run("qpdf --check " + Quote(pdf)).exitCode, 0);
    const Box shown = InkBox(RenderPage(pdf, 1, 36));
    EXPECT_NEAR(shown.left, 36, 1);
    EXPECT_NEAR(shown.right, 36 + 72 - 1, 1);
    EXPECT_EQ(InkBox(RenderPage(pdf, 2, 36)).right, -1); // nothing drawn
}

} // namespace
