// --resolution and --quality run through zembrask-convert, the PDFs read with qpdf and
// pdfimages: the pixels each image gets of its printed size, and what the quality does.
#include "conversion/profile_file.h"
#include "support/test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace zembrask::cli {
namespace {

namespace fs = std::filesystem;
using test::DataPath;
using test::Quote;

// One row of `pdfimages -list`.
struct ListedImage {
    int width = 0, height = 0;
    int ppiX = 0;
};

class ImageResolutionE2E : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdfimages"})
            if (!test::HaveTool(tool))
                GTEST_SKIP() << tool << " missing";
    }

    // Converts the files with the options into `name`.pdf, checked by qpdf.
    fs::path Convert(const std::string& name, const std::vector<std::string>& options,
                     const std::vector<std::string>& files) {
        const fs::path pdf = dir / (name + ".pdf");
        std::string cmd = Quote(std::string(ZEMBRASK_CONVERT)) + " --quiet -o " + Quote(pdf);
        for (const std::string& o : options)
            cmd += " " + Quote(o);
        for (const std::string& f : files)
            cmd += " " + Quote(DataPath(f));
        const test::CommandResult r = test::Run(cmd);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const test::CommandResult check = test::Run("qpdf --check " + Quote(pdf));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        return pdf;
    }

    static std::vector<ListedImage> List(const fs::path& pdf) {
        std::istringstream lines(test::Run("pdfimages -list " + Quote(pdf)).output);
        std::vector<ListedImage> images;
        std::string line;
        std::getline(lines, line), std::getline(lines, line); // the two header lines
        while (std::getline(lines, line)) {
            std::istringstream f(line);
            std::string skip;
            ListedImage i;
            // page num type width height color comp bpc enc interp object ID x-ppi
            f >> skip >> skip >> skip >> i.width >> i.height;
            for (int k = 0; k < 7; ++k)
                f >> skip;
            f >> i.ppiX;
            images.push_back(i);
        }
        return images;
    }

    // The embedded JPEG streams, as pdfimages -j writes them.
    std::vector<std::vector<std::uint8_t>> Streams(const fs::path& pdf) {
        const fs::path out = dir / (pdf.stem().string() + "-streams");
        fs::create_directories(out);
        EXPECT_EQ(test::Run("pdfimages -j " + Quote(pdf) + " " + Quote(out / "i")).exitCode, 0);
        std::vector<std::vector<std::uint8_t>> streams;
        for (int k = 0; fs::exists(out / Name(k)); ++k)
            streams.push_back(test::ReadBytes(out / Name(k)));
        return streams;
    }

    static std::string Name(int k) {
        char name[32];
        std::snprintf(name, sizeof name, "i-%03d.jpg", k);
        return name;
    }

    test::TempDir dir;
};

// A 1800 x 1200 photograph (turned by its orientation tag) in a quarter of A4 is printed
// 396 layout pixels (4.1 inches) wide: at 300 ppi it gets 1238 pixels, at 600 only its own
// 1800; a small picture keeps its own pixels. The rectangles are those of the default conversion.
TEST_F(ImageResolutionE2E, ImagesGetTheirPrintedSizeAtTheResolution) {
    const std::vector<std::string> files = {"jpeg/twelvemonkeys__Landscape_5.jpg",
                                            "jpeg/image-rs__cat.jpg"};
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int photoWidth, photoHeight;
    };
    const Case cases[] = {
        {"default", {}, 396, 264},
        {"r96", {"--resolution", "96"}, 396, 264},
        {"r300", {"--resolution", "300"}, 1238, 825},
        {"r600", {"--resolution", "600"}, 1800, 1200},
    };
    std::vector<std::string> defaultPlacements;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> options = {"--grid", "2x2", "--page-size", "A4"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        const fs::path pdf = Convert(c.name, options, files);
        const std::vector<ListedImage> images = List(pdf);
        ASSERT_EQ(images.size(), 2u);
        EXPECT_EQ(images[0].width, c.photoWidth);
        EXPECT_EQ(images[0].height, c.photoHeight);
        EXPECT_EQ(images[0].ppiX, int(std::lround(c.photoWidth / (396 / 96.0))));
        EXPECT_EQ(images[1].width, 320);
        EXPECT_EQ(images[1].height, 240);
        EXPECT_EQ(images[1].ppiX, 96);
        const std::vector<std::string> placements = test::PlacementLines(pdf, dir.path());
        if (defaultPlacements.empty())
            defaultPlacements = placements;
        EXPECT_EQ(placements, defaultPlacements);
    }
    EXPECT_EQ(List(dir / "r300.pdf")[0].ppiX, 300);
    // At 96 ppi the images are the very ones of the default conversion, and of a conversion
    // with a profile written before the resolution could apply to images.
    const auto streams = Streams(dir / "default.pdf");
    EXPECT_EQ(Streams(dir / "r96.pdf"), streams);
    const fs::path old = Convert(
        "old-profile", {"-p", DataPath("conversion/default_profile.xml").string(), "--grid", "2x2"},
        files);
    EXPECT_EQ(Streams(old), streams);
}

// The quality is the seed's when not set (100 fitted, 90 scaled) and otherwise the one given:
// the more quality, the more bytes.
TEST_F(ImageResolutionE2E, QualityOrdersTheSize) {
    const std::vector<std::string> photo = {"jpeg/image-rs__3.jpg"};
    EXPECT_EQ(Streams(Convert("auto", {}, photo)),
              Streams(Convert("q100", {"--quality", "100"}, photo)));
    EXPECT_EQ(Streams(Convert("scaled", {"--scale", "80"}, photo)),
              Streams(Convert("scaled90", {"--scale", "80", "--quality", "90"}, photo)));
    std::size_t previous = 0;
    for (const char* q : {"10", "40", "75", "90", "100"}) {
        const auto streams = Streams(Convert(std::string("q") + q, {"--quality", q}, photo));
        ASSERT_EQ(streams.size(), 1u);
        EXPECT_GT(streams[0].size(), previous) << q;
        previous = streams[0].size();
    }
}

// --resolution sets the value and ticks "Apply to images"; the profile keeps both values,
// and --quality its own. Values outside their ranges are usage errors.
TEST_F(ImageResolutionE2E, OptionsSetTheProfileValues) {
    const std::string convert = Quote(std::string(ZEMBRASK_CONVERT));
    const fs::path profile = dir / "p.xml";
    ASSERT_EQ(
        test::Run(convert + " --save-profile " + Quote(profile) + " --resolution 1200 --quality 75")
            .exitCode,
        0);
    conversion::TSettingsModel m;
    ASSERT_EQ(conversion::LoadProfile(profile, m).status, conversion::TProfileStatus::psLoaded);
    EXPECT_TRUE(m.Settings().page.resolutionForImages);
    EXPECT_EQ(m.Settings().page.resolution, 1200);
    EXPECT_EQ(m.Settings().layout.jpegQuality, 75);
    ASSERT_EQ(test::Run(convert + " -p " + Quote(profile) + " --save-profile " + Quote(profile) +
                        " --quality auto")
                  .exitCode,
              0);
    ASSERT_EQ(conversion::LoadProfile(profile, m).status, conversion::TProfileStatus::psLoaded);
    EXPECT_EQ(m.Settings().layout.jpegQuality, 0);
    EXPECT_EQ(m.Settings().page.resolution, 1200);

    for (const char* bad : {"--resolution 71", "--resolution 1201", "--resolution 300dpi",
                            "--resolution", "--quality 0", "--quality 101", "--quality best"}) {
        const test::CommandResult r = test::Run(convert + " " + bad + " x.jpg 2>&1");
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find(std::string(bad).substr(0, std::string(bad).find(' '))),
                  std::string::npos)
            << r.output;
    }
}

} // namespace
} // namespace zembrask::cli
