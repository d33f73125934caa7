// Placement in the cell, orientation per page, image-sized pages and margins as
// zembrask-convert writes them, read back with qpdf, pdfinfo and pdftoppm.
#include "support/test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace zembrask::cli {
namespace {

namespace fs = std::filesystem;
using test::DataPath;
using test::Quote;

// A4 as the page list gives it: 8.27 x 11.69 inches.
constexpr double kA4Width = 8.27 * 72, kA4Height = 11.69 * 72;

struct Rect {
    double a = 0, d = 0, e = 0, f = 0; // width, height, left, bottom in points
};

// The numbers of a "w 0 0 h x y cm" placement line.
Rect ParsePlacement(const std::string& line) {
    std::istringstream in(line);
    Rect r;
    double b = 0, c = 0;
    in >> r.a >> b >> c >> r.d >> r.e >> r.f;
    return r;
}

struct PageSize {
    double width = 0, height = 0;
};

class PageLookE2E : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdfinfo", "pdftoppm", "convert"})
            if (!test::HaveTool(tool))
                GTEST_SKIP() << tool << " missing";
    }

    test::CommandResult Run(const fs::path& pdf, const std::vector<std::string>& options,
                            const std::vector<fs::path>& files) {
        std::string cmd = Quote(std::string(ZEMBRASK_CONVERT)) + " --quiet -o " + Quote(pdf);
        for (const std::string& o : options)
            cmd += " " + Quote(o);
        for (const fs::path& f : files)
            cmd += " " + Quote(f);
        return test::Run(cmd);
    }

    // Converts, and checks the PDF with qpdf.
    fs::path Convert(const std::string& name, const std::vector<std::string>& options,
                     const std::vector<fs::path>& files) {
        const fs::path pdf = dir.path() / (name + ".pdf");
        const test::CommandResult r = Run(pdf, options, files);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const test::CommandResult check = test::Run("qpdf --check " + Quote(pdf));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        return pdf;
    }

    // A plain colour image made by ImageMagick.
    fs::path Picture(const std::string& name, int width, int height, const char* colour,
                     int dpi = 96) {
        const fs::path file = dir.path() / name;
        const std::string cmd = "convert -size " + std::to_string(width) + "x" +
                                std::to_string(height) + " xc:" + colour +
                                " -units PixelsPerInch -density " + std::to_string(dpi) + " " +
                                Quote(file);
        EXPECT_EQ(test::Run(cmd).exitCode, 0);
        return file;
    }

    // Each page's size as pdfinfo gives it.
    static std::vector<PageSize> PageSizes(const fs::path& pdf, int pages) {
        const std::string out =
            test::Run("pdfinfo -f 1 -l " + std::to_string(pages) + " " + Quote(pdf)).output;
        // "Page    1 size: 595.44 x 841.68 pts (A4)"
        std::istringstream lines(out);
        std::vector<PageSize> sizes;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find(" size: ");
            if (line.rfind("Page ", 0) != 0 || at == std::string::npos)
                continue;
            std::istringstream fields(line.substr(at + 7));
            PageSize size;
            std::string by;
            fields >> size.width >> by >> size.height;
            sizes.push_back(size);
        }
        return sizes;
    }

    test::TempDir dir;
};

// A 320 x 240 image (printed 240 x 180 points) in each of the nine places of an A4 page.
TEST_F(PageLookE2E, NinePositionsPlaceTheImageInItsCell) {
    const fs::path cat = DataPath("jpeg/image-rs__cat.jpg");
    const double w = 240, h = 180, freeX = kA4Width - w, freeY = kA4Height - h;
    struct Case {
        const char* align;
        double left, top; // from the page's top left, in points
    };
    const Case cases[] = {
        {"top-left", 0, 0},
        {"top", freeX / 2, 0},
        {"top-right", freeX, 0},
        {"left", 0, freeY / 2},
        {"center", freeX / 2, freeY / 2},
        {"right", freeX, freeY / 2},
        {"bottom-left", 0, freeY},
        {"bottom", freeX / 2, freeY},
        {"bottom-right", freeX, freeY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        const fs::path pdf = Convert(c.align, {"--page-size", "A4", "--align", c.align}, {cat});
        const std::vector<std::string> lines = test::PlacementLines(pdf, dir.path());
        ASSERT_EQ(lines.size(), 1u);
        const Rect r = ParsePlacement(lines[0]);
        EXPECT_NEAR(r.a, w, 0.01);
        EXPECT_NEAR(r.d, h, 0.01);
        EXPECT_NEAR(r.e, c.left, 0.01);
        EXPECT_NEAR(r.f, kA4Height - c.top - h, 0.01);
    }
}

// The default placement writes the same drawing as no --align at all.
TEST_F(PageLookE2E, TopLeftIsTodaysPlacement) {
    const fs::path cat = DataPath("jpeg/image-rs__cat.jpg");
    const fs::path plain = Convert("plain", {"--grid", "2x2"}, {cat, cat, cat});
    const std::vector<std::string> want = test::PlacementLines(plain, dir.path());
    const fs::path aligned = Convert(
        "aligned", {"--grid", "2x2", "--align", "top-left", "--margin", "0cm"}, {cat, cat, cat});
    EXPECT_EQ(test::PlacementLines(aligned, dir.path()), want);
}

// Landscape and portrait images mixed: each page turned to suit its image, and with a grid
// to suit its first image.
TEST_F(PageLookE2E, AutomaticOrientationFollowsEachPagesImage) {
    const fs::path wide = Picture("wide.png", 320, 240, "red");
    const fs::path tall = Picture("tall.png", 240, 320, "blue");
    const fs::path pdf =
        Convert("auto", {"--page-size", "A4", "--orientation", "auto"}, {wide, tall, tall, wide});
    const std::vector<PageSize> sizes = PageSizes(pdf, 4);
    ASSERT_EQ(sizes.size(), 4u);
    const bool landscape[] = {true, false, false, true};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_NEAR(sizes[k].width, landscape[k] ? kA4Height : kA4Width, 0.01);
        EXPECT_NEAR(sizes[k].height, landscape[k] ? kA4Width : kA4Height, 0.01);
    }
    const fs::path grid =
        Convert("auto-grid", {"--orientation", "auto", "--grid", "1x2"}, {tall, wide, wide, tall});
    const std::vector<PageSize> gridSizes = PageSizes(grid, 2);
    ASSERT_EQ(gridSizes.size(), 2u);
    EXPECT_LT(gridSizes[0].width, gridSizes[0].height);
    EXPECT_GT(gridSizes[1].width, gridSizes[1].height);
    // --landscape still turns every page.
    const std::vector<PageSize> turned =
        PageSizes(Convert("landscape", {"--landscape"}, {tall, wide}), 2);
    ASSERT_EQ(turned.size(), 2u);
    for (const PageSize& s : turned)
        EXPECT_GT(s.width, s.height);
}

// A 300 dpi scan of an A5 sheet (1748 x 2480 pixels) gives an A5 page; a 96 dpi image with
// around space gets the space on each side.
TEST_F(PageLookE2E, ImagePageSizeIsTheImagesPrintedSize) {
    const fs::path scan = Picture("a5.jpg", 1748, 2480, "white", 300);
    const fs::path small = Picture("small.png", 192, 96, "green", 96);
    const fs::path pdf = Convert("image", {"--page-size", "image"}, {scan});
    const std::vector<PageSize> a5 = PageSizes(pdf, 1);
    ASSERT_EQ(a5.size(), 1u);
    // A5, 148 x 210 mm, to within the scan's pixel.
    EXPECT_NEAR(a5[0].width, 148 / 25.4 * 72, 0.25);
    EXPECT_NEAR(a5[0].height, 210 / 25.4 * 72, 0.25);

    const std::vector<PageSize> spaced =
        PageSizes(Convert("spaced", {"--page-size", "image", "--space", "48"}, {small}), 1);
    ASSERT_EQ(spaced.size(), 1u);
    EXPECT_NEAR(spaced[0].width, (2 + 1) * 72, 0.05);
    EXPECT_NEAR(spaced[0].height, (1 + 1) * 72, 0.05);
}

// Files that state no resolution are taken at 96 ppi, not at the readers' 300 default: a PNG
// without pHYs, a JPEG whose JFIF density is an aspect ratio only, a BMP with no pixels per
// metre.
TEST_F(PageLookE2E, ImagePageSizeOfAFileWithoutResolution) {
    struct Case {
        const char* name;
        const char* options;
    } const cases[] = {
        {"bare.png", "-strip"},
        {"bare.jpg", "-strip -units Undefined -density 1"},
        {"bare.bmp", "-strip -units Undefined -density 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.path() / c.name;
        ASSERT_EQ(
            test::Run(std::string("convert -size 192x96 xc:gray ") + c.options + " " + Quote(file))
                .exitCode,
            0);
        const std::vector<PageSize> size =
            PageSizes(Convert(std::string(c.name) + ".pdf", {"--page-size", "image"}, {file}), 1);
        ASSERT_EQ(size.size(), 1u);
        EXPECT_NEAR(size[0].width, 2 * 72, 0.05);
        EXPECT_NEAR(size[0].height, 1 * 72, 0.05);
    }
}

TEST_F(PageLookE2E, ImagePageSizeRefusesAGrid) {
    const fs::path small = Picture("small.png", 192, 96, "green", 96);
    const fs::path pdf = dir.path() / "grid.pdf";
    const test::CommandResult r = Run(pdf, {"--page-size", "image", "--grid", "2x1"}, {small});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("1 x 1 grid"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(pdf));
}

// The colour of the rendered page at a point, as 'r', 'w' or '?'.
char ColourAt(const test::RgbImage& page, int x, int y) {
    const std::uint8_t* p = page.at(x, y);
    if (p[0] > 200 && p[1] < 60 && p[2] < 60)
        return 'r';
    if (p[0] > 235 && p[1] > 235 && p[2] > 235)
        return 'w';
    return '?';
}

// A red image larger than the page, fitted: without margins it touches the page's top left;
// with margins of 1 inch top and left (2 and 0.5 inches right and bottom) it starts and ends
// inside them. Rendered at 72 dpi, one pixel a point.
TEST_F(PageLookE2E, MarginsMoveTheGridInside) {
    const fs::path red = Picture("red.png", 1000, 1000, "red");
    const test::RgbImage plain =
        test::RenderPage(Convert("plain", {"--page-size", "A4"}, {red}), 1, 72);
    EXPECT_EQ(ColourAt(plain, 5, 5), 'r');
    EXPECT_EQ(ColourAt(plain, 590, 5), 'r');

    const fs::path pdf =
        Convert("margins", {"--page-size", "A4", "--margins", "1in,2in,0.5in,25.39mm"}, {red});
    const test::RgbImage page = test::RenderPage(pdf, 1, 72);
    ASSERT_GT(page.width, 590);
    // The image takes the width between the margins: 8.27 - 3 inches.
    const int left = 72, right = int(std::lround((8.27 - 2) * 72)), top = 72;
    EXPECT_EQ(ColourAt(page, left - 3, top + 10), 'w');
    EXPECT_EQ(ColourAt(page, left + 3, top - 3), 'w');
    EXPECT_EQ(ColourAt(page, left + 3, top + 3), 'r');
    EXPECT_EQ(ColourAt(page, right - 3, top + 3), 'r');
    EXPECT_EQ(ColourAt(page, right + 3, top + 3), 'w');

    // Centred between the margins.
    const test::RgbImage centred = test::RenderPage(
        Convert("centred", {"--margin", "1in", "--align", "center"}, {red}), 1, 72);
    const int middleY = int((11.69 * 72) / 2);
    EXPECT_EQ(ColourAt(centred, 75, middleY), 'r');
    EXPECT_EQ(ColourAt(centred, 69, middleY), 'w');
    EXPECT_EQ(ColourAt(centred, int(8.27 * 72) - 75, middleY), 'r');
}

TEST(PageLookOptions, WrongValuesAreUsageErrors) {
    const std::vector<std::vector<std::string>> wrong = {
        {"--align", "middle"},
        {"--orientation", "sideways"},
        {"--margin", "1"},
        {"--margin", "-1cm"},
        {"--margins", "1cm,1cm,1cm"},
        {"--margins", "1cm,1cm,1cm,1cm,1cm"},
        {"--caption-size", "3"},
        {"--caption", "title"},
        {"--page-numbers-at", "left"},
        {"--margin", "30in"},
    };
    for (const auto& options : wrong) {
        SCOPED_TRACE(options[0] + " " + options[1]);
        std::string cmd = Quote(std::string(ZEMBRASK_CONVERT));
        for (const std::string& o : options)
            cmd += " " + Quote(o);
        const test::CommandResult r = test::Run(cmd + " x.png");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(options[0]), std::string::npos) << r.output;
    }
}

} // namespace
} // namespace zembrask::cli
