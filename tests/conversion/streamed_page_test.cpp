// TIFF pages kept at full resolution without being held whole (coded as their rows are read:
// 1-bit ones as Group 4, others deflated on worker threads) come back from real PDF tools
// pixel for pixel as the file holds them.
#include "conversion/conversion_backend.h"
#include "conversion/conversion_driver.h"
#include "conversion/image_input_reader.h"
#include "conversion/settings_model.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sstream>

namespace zembrask::conversion {
namespace {

namespace fs = std::filesystem;
using test::Quote;

struct QuietHost : TConversionHost {
    bool AskOverwrite(const fs::path&) override { return true; }
};

// The first image's colour, bits per component and coding as pdfimages -list names them.
std::string ColourAndCoding(const fs::path& pdf) {
    std::istringstream lines(test::Run("pdfimages -list " + Quote(pdf)).output);
    std::string line;
    for (int skip = 0; skip < 3 && std::getline(lines, line); ++skip) {
    }
    std::istringstream fields(line);
    std::string page, num, type, width, height, colour, comp, bpc, enc;
    fields >> page >> num >> type >> width >> height >> colour >> comp >> bpc >> enc;
    return colour + " " + bpc + " " + enc;
}

struct TStreamedRun {
    std::uint64_t spoolFrom = std::uint64_t{64} << 20; // coded bytes held in memory at most
    bool encrypted = false;
    // Compared with the file's pixels laid onto white and taken to 8 bits, within rounding.
    bool overWhite = false;
    // Compared with these pixels instead of ImageMagick's reading of the file.
    fs::path reference = {};
};

// Converts `source` with every page streamed and compares what pdfimages extracts with what
// ImageMagick reads of the file.
void ExpectStreamedPageExact(const fs::path& source, const std::string& expected,
                             TStreamedRun run = {}) {
    SCOPED_TRACE(source.string() + (run.encrypted ? " encrypted" : "") + " spooled from " +
                 std::to_string(run.spoolFrom));
    auto backend = MakeProductionBackend();
    ASSERT_TRUE(backend);
    test::TempDir dir;
    const fs::path out = dir / "out.pdf";
    TSettingsModel model;
    model.SetSavePath(out.string());
    model.SetFullResolution(true);
    if (run.encrypted) {
        model.SetSecurityEnabled(true);
        model.SetRequirePermissionPassword(true);
        model.SetPermissionPassword("owner");
        model.SetPermissionPasswordRepeat("owner");
    }
    TImageInputReader reader;
    reader.SetStreamedFrom(1);
    reader.SetSpoolFrom(run.spoolFrom);
    auto pdf = backend->NewPdf();
    TConversionServices services{reader, backend->Encoder(), *pdf, 1, {}, {}};
    QuietHost host;
    const auto result = RunConversion({model.Settings(), {source}}, services, host);
    ASSERT_EQ(result.outcome, TConversionOutcome::coCompleted) << result.error;
    ASSERT_EQ(test::Run("qpdf --check " + Quote(out)).exitCode, 0);
    EXPECT_EQ(ColourAndCoding(out), expected);
    ASSERT_EQ(test::Run("cd " + Quote(dir.path()) + " && pdfimages -png out.pdf img").exitCode, 0);
    fs::path reference = run.reference.empty() ? fs::path(source.string() + "[0]") : run.reference;
    if (run.overWhite) {
        reference = dir / "reference.png";
        ASSERT_EQ(test::Run("convert " + Quote(source) + " -background white -alpha remove " +
                            "-alpha off " + Quote(reference))
                      .exitCode,
                  0);
    }
    // Laid onto white, a sample may round the other way.
    const auto diff =
        test::Run("compare -metric AE " + std::string(run.overWhite ? "-fuzz 1% " : "") +
                  Quote(reference) + " " + Quote(dir / "img-000.png") + " null: 2>&1");
    EXPECT_EQ(diff.output, "0");
    EXPECT_EQ(test::Run("mutool info " + Quote(out) + " >/dev/null 2>&1").exitCode, 0);
}

// Large enough that its rows are deflated in more than one block.
fs::path PlasmaTiff(const test::TempDir& dir) {
    const fs::path source = dir / "plasma.tif";
    EXPECT_EQ(test::Run("convert -size 1100x1000 -seed 7 plasma:fractal -depth 8 -compress LZW " +
                        Quote(source))
                  .exitCode,
              0);
    return source;
}

bool HaveTools() {
    for (const char* tool : {"qpdf", "pdfimages", "compare", "convert", "mutool"})
        if (!test::HaveTool(tool))
            return false;
    return true;
}

TEST(StreamedPage, TiffPagesComeBackPixelForPixel) {
    if (!HaveTools())
        GTEST_SKIP() << "qpdf, poppler-utils, ImageMagick or mupdf-tools missing";
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"tiff/commons-imaging__TestSample.tiff", "rgb 8 image"},            // RGB, deflate strips
        {"tiff/imagecodecs__gray.bigtiff.u1.tif", "gray 8 image"},           // 8-bit grey
        {"tiff/commons-imaging__IndexColorPaletteTiled.tif", "rgb 8 image"}, // palette, tiles
        {"tiff/imagecodecs__gray.b1.tif", "gray 1 ccitt"},                   // 1-bit, uncompressed
        {"tiff/zembrask__fax_g4_strips.tif", "gray 1 ccitt"},                // Group 4 in strips
    };
    for (const auto& c : cases)
        ExpectStreamedPageExact(test::DataPath(c.file), c.expected);
}

// Rows deflated in several blocks joined into one stream.
TEST(StreamedPage, PageOfSeveralDeflateBlocksComesBackPixelForPixel) {
    if (!HaveTools())
        GTEST_SKIP() << "qpdf, poppler-utils, ImageMagick or mupdf-tools missing";
    test::TempDir dir;
    const fs::path source = PlasmaTiff(dir);
    ExpectStreamedPageExact(source, "rgb 8 image");
}

// Non-interlaced PNGs of every kind coded row by row: 1-bit grey as Group 4, others at their
// 8 bits, alpha laid onto white.
TEST(StreamedPage, PngImagesComeBackPixelForPixel) {
    if (!HaveTools())
        GTEST_SKIP() << "qpdf, poppler-utils, ImageMagick or mupdf-tools missing";
    test::TempDir dir;
    const fs::path bilevel = dir / "bilevel.png";
    ASSERT_EQ(test::Run("convert -size 301x203 pattern:checkerboard -threshold 50% "
                        "-define png:color-type=0 -define png:bit-depth=1 " +
                        Quote(bilevel))
                  .exitCode,
              0);
    ExpectStreamedPageExact(bilevel, "gray 1 ccitt");
    const struct {
        const char* file;
        const char* expected;
        bool overWhite;
    } cases[] = {
        {"png/image-rs__basn2c16.png", "rgb 8 image", true},   // 16-bit RGB
        {"png/pngsuite__basn0g02.png", "gray 8 image", false}, // 2-bit grey
        {"png/pngsuite__tbwn3p08.png", "rgb 8 image", true},   // palette, a transparent entry
        {"png/pngsuite__basn4a08.png", "gray 8 image", true},  // grey and alpha
        {"png/pngsuite__bgan6a16.png", "rgb 8 image", true},   // 16-bit RGBA
        {"png/commons-imaging__trns-gray.png", "gray 8 image", true}, // a transparent grey
    };
    for (const auto& c : cases)
        ExpectStreamedPageExact(test::DataPath(c.file), c.expected, {.overWhite = c.overWhite});
}

// BMP, PNM and PSD rows coded by their readers: 1-bit as Group 4, others deflated.
TEST(StreamedPage, BmpPnmAndPsdImagesComeBackPixelForPixel) {
    if (!HaveTools())
        GTEST_SKIP() << "qpdf, poppler-utils, ImageMagick or mupdf-tools missing";
    test::TempDir dir;
    const fs::path plasma = PlasmaTiff(dir);
    const struct {
        const char* name;
        const char* options;
        const char* expected;
    } cases[] = {
        {"bilevel.pbm", "-threshold 50%", "gray 1 ccitt"},
        {"colour.ppm", "", "rgb 8 image"},
        {"colour.bmp", "-type TrueColor BMP3:", "rgb 8 image"},
        {"bilevel.bmp", "-threshold 50% -type Bilevel", "gray 1 ccitt"},
        {"colour.psd", "", "rgb 8 image"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / c.name;
        // BMP3: ends the options: a version 3 header, as the reader takes version 5 headers of
        // 24-bit pixels for transparent ones.
        const std::string options = c.options;
        const bool v3 = options.ends_with("BMP3:");
        ASSERT_EQ(test::Run("convert " + Quote(plasma) + " " +
                            options.substr(0, options.size() - (v3 ? 5 : 0)) + " " +
                            (v3 ? "BMP3:" : "") + Quote(file))
                      .exitCode,
                  0);
        ExpectStreamedPageExact(file, c.expected);
    }
}

// JPEG 2000 decoded in several bands, cut on tile borders and inside tiles, with the image
// and its tiles away from the grid's origin (which ImageMagick misreads, hence the source
// pixels as reference).
TEST(StreamedPage, Jpeg2000BandsComeBackPixelForPixel) {
    if (!HaveTools() || !test::HaveTool("opj_compress"))
        GTEST_SKIP() << "qpdf, poppler-utils, ImageMagick, mupdf-tools or opj_compress missing";
    test::TempDir dir;
    const fs::path pixels = dir / "pixels.ppm";
    ASSERT_EQ(
        test::Run("convert " + Quote(PlasmaTiff(dir)) + " -resize '2600x1000!' " + Quote(pixels))
            .exitCode,
        0);
    const struct {
        const char* name;
        const char* options;
    } cases[] = {
        {"untiled.jp2", "-d 7,13"},
        {"tiled.j2k", "-t 256,256 -T 5,9 -d 7,13"},
        {"tall_tiles.jp2", "-t 2600,1024"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / c.name;
        ASSERT_EQ(test::Run("opj_compress -i " + Quote(pixels) + " -o " + Quote(file) + " " +
                            c.options + " >/dev/null")
                      .exitCode,
                  0);
        ExpectStreamedPageExact(file, "rgb 8 image", {.reference = pixels});
    }
}

// Coded data past the memory limit waits in a temporary file and is copied into the PDF as
// it is written, or read back whole where it must be encrypted first.
TEST(StreamedPage, SpooledPagesComeBackPixelForPixel) {
    if (!HaveTools())
        GTEST_SKIP() << "qpdf, poppler-utils, ImageMagick or mupdf-tools missing";
    test::TempDir dir;
    const fs::path source = PlasmaTiff(dir);
    for (const std::uint64_t spoolFrom : {0, 100'000})
        for (const bool encrypted : {false, true})
            ExpectStreamedPageExact(source, "rgb 8 image", {spoolFrom, encrypted});
    ExpectStreamedPageExact(test::DataPath("tiff/imagecodecs__gray.bigtiff.u1.tif"), "gray 8 image",
                            {0, false});
}

} // namespace
} // namespace zembrask::conversion
