// A screenshot converted with --full-resolution, rendered by real PDF renderers at the
// resolution its pixels take on the page, comes back pixel for pixel.
#include "support/test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace zembrask::cli {
namespace {

namespace fs = std::filesystem;
using test::Quote;

// The page height and the one image's "cm" operands, read back with qpdf and pdfinfo.
struct PlacedImage {
    double pageHeight = 0;
    double width = 0, height = 0, left = 0, bottom = 0; // points
};

PlacedImage ReadPlacement(const test::TempDir& dir, const fs::path& pdf) {
    PlacedImage p;
    const fs::path qdf = dir / "placement.qdf";
    test::Run("qpdf --qdf --object-streams=disable " + Quote(pdf) + " " + Quote(qdf));
    std::istringstream lines(test::ReadText(qdf));
    int found = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 3 || line.compare(line.size() - 3, 3, " cm") != 0)
            continue;
        double b = 0, c = 0;
        std::istringstream(line) >> p.width >> b >> c >> p.height >> p.left >> p.bottom;
        EXPECT_EQ(b, 0.0);
        EXPECT_EQ(c, 0.0);
        ++found;
    }
    EXPECT_EQ(found, 1);
    const std::string info = test::Run("pdfinfo " + Quote(pdf)).output;
    const std::size_t at = info.find(" x ", info.find("Page size:"));
    if (at != std::string::npos)
        p.pageHeight = std::stod(info.substr(at + 3));
    return p;
}

// How a renderer is asked to draw a region at a resolution, and how many device pixels
// per image pixel it needs so that it does not smooth the image.
struct Renderer {
    const char* name;
    int factor;
    std::string (*command)(double dpi, int x, int y, int w, int h, const fs::path& pdf,
                           const fs::path& prefix);
};

std::string Region(double dpi, int x, int y, int w, int h) {
    std::ostringstream s;
    s << " -r " << dpi << " -x " << x << " -y " << y << " -W " << w << " -H " << h << " ";
    return s.str();
}

const Renderer kRenderers[] = {
    // Splash interpolates every image enlarged less than four times, at 1:1 too, blending
    // each pixel with its neighbours; at four times it repeats pixels as they are.
    {"pdftoppm", 4,
     [](double dpi, int x, int y, int w, int h, const fs::path& pdf, const fs::path& prefix) {
         return "pdftoppm -png -singlefile" + Region(dpi, x, y, w, h) + Quote(pdf) + " " +
                Quote(prefix);
     }},
    {"pdftocairo", 1,
     [](double dpi, int x, int y, int w, int h, const fs::path& pdf, const fs::path& prefix) {
         return "pdftocairo -png -singlefile" + Region(dpi, x, y, w, h) + Quote(pdf) + " " +
                Quote(prefix);
     }},
};

TEST(FullResolutionRender, ScreenshotComesBackPixelForPixel) {
    for (const char* tool : {"qpdf", "pdfinfo", "pdftoppm", "pdftocairo", "compare", "convert"})
        if (!test::HaveTool(tool))
            GTEST_SKIP() << tool << " missing";
    test::TempDir dir;
    // A real screenshot of the application's window under Xvfb, 480 x 360 pixels.
    const fs::path shot = test::DataPath("png/zembrask__window_screenshot.png");
    const int width = 480, height = 360, space = 10;
    const fs::path pdf = dir / "shot.pdf";
    const test::CommandResult converted =
        test::Run(Quote(std::string(ZEMBRASK_CONVERT)) + " --quiet --full-resolution --space " +
                  std::to_string(space) + " -o " + Quote(pdf) + " " + Quote(shot));
    ASSERT_EQ(converted.exitCode, 0) << converted.output;
    ASSERT_EQ(test::Run("qpdf --check " + Quote(pdf)).exitCode, 0);

    // The matching resolution is the image's pixels per page inch, the same both ways; the
    // cell's corner falls on whole pixels there.
    const PlacedImage p = ReadPlacement(dir, pdf);
    const double dpi = 72.0 * width / p.width;
    EXPECT_DOUBLE_EQ(72.0 * height / p.height, dpi);
    EXPECT_DOUBLE_EQ(dpi, 96.0);
    const double left = p.left * dpi / 72, top = (p.pageHeight - p.bottom - p.height) * dpi / 72;
    EXPECT_NEAR(left, space, 1e-6);
    EXPECT_NEAR(top, space, 1e-6);

    for (const Renderer& r : kRenderers) {
        SCOPED_TRACE(r.name);
        const fs::path prefix = dir / r.name, back = dir / (std::string(r.name) + "-back.png");
        const int f = r.factor;
        ASSERT_EQ(
            test::Run(r.command(dpi * f, int(std::lround(left)) * f, int(std::lround(top)) * f,
                                width * f, height * f, pdf, prefix))
                .exitCode,
            0);
        // Point sampling takes one device pixel of each block of f x f.
        ASSERT_EQ(test::Run("convert " + Quote(prefix.string() + ".png") + " -sample " +
                            std::to_string(100 / f) + "% " + Quote(back))
                      .exitCode,
                  0);
        const test::CommandResult differing =
            test::Run("compare -metric AE " + Quote(shot) + " " + Quote(back) + " null: 2>&1");
        // compare exits 0 only for images alike; the count is "0" (ImageMagick 7 adds " (0)").
        EXPECT_EQ(differing.exitCode, 0);
        EXPECT_EQ(differing.output.substr(0, differing.output.find(' ')), "0")
            << "pixels that differ";
    }
}

} // namespace
} // namespace zembrask::cli
