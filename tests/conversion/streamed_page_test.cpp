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

// The first image's colour and coding as pdfimages -list names them.
std::string ColourAndCoding(const fs::path& pdf) {
    std::istringstream lines(test::Run("pdfimages -list " + Quote(pdf)).output);
    std::string line;
    for (int skip = 0; skip < 3 && std::getline(lines, line); ++skip) {
    }
    std::istringstream fields(line);
    std::string page, num, type, width, height, colour, comp, bpc, enc;
    fields >> page >> num >> type >> width >> height >> colour >> comp >> bpc >> enc;
    return colour + " " + enc;
}

// Converts `source` with every page streamed and compares what pdfimages extracts with what
// ImageMagick reads of the file.
void ExpectStreamedPageExact(const fs::path& source, const std::string& expected) {
    SCOPED_TRACE(source.string());
    auto backend = MakeProductionBackend();
    ASSERT_TRUE(backend);
    test::TempDir dir;
    const fs::path out = dir / "out.pdf";
    TSettingsModel model;
    model.SetSavePath(out.string());
    model.SetFullResolution(true);
    TImageInputReader reader;
    reader.SetStreamedFrom(1);
    auto pdf = backend->NewPdf();
    TConversionServices services{reader, backend->Encoder(), *pdf, 1, {}, {}};
    QuietHost host;
    const auto result = RunConversion({model.Settings(), {source}}, services, host);
    ASSERT_EQ(result.outcome, TConversionOutcome::coCompleted) << result.error;
    ASSERT_EQ(test::Run("qpdf --check " + Quote(out)).exitCode, 0);
    EXPECT_EQ(ColourAndCoding(out), expected);
    ASSERT_EQ(test::Run("cd " + Quote(dir.path()) + " && pdfimages -png out.pdf img").exitCode, 0);
    const auto diff = test::Run("compare -metric AE " + Quote(source.string() + "[0]") + " " +
                                Quote(dir / "img-000.png") + " null: 2>&1");
    EXPECT_EQ(diff.output, "0");
    EXPECT_EQ(test::Run("mutool info " + Quote(out) + " >/dev/null 2>&1").exitCode, 0);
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
        {"tiff/commons-imaging__TestSample.tiff", "rgb image"},            // RGB, deflate strips
        {"tiff/imagecodecs__gray.bigtiff.u1.tif", "gray image"},           // 8-bit grey
        {"tiff/commons-imaging__IndexColorPaletteTiled.tif", "rgb image"}, // palette, tiles
        {"tiff/imagecodecs__gray.b1.tif", "gray ccitt"},                   // 1-bit, uncompressed
        {"tiff/zembrask__fax_g4_strips.tif", "gray ccitt"},                // Group 4 in strips
    };
    for (const auto& c : cases)
        ExpectStreamedPageExact(test::DataPath(c.file), c.expected);
}

// Large enough that its rows are deflated in more than one block, joined into one stream.
TEST(StreamedPage, PageOfSeveralDeflateBlocksComesBackPixelForPixel) {
    if (!HaveTools())
        GTEST_SKIP() << "qpdf, poppler-utils, ImageMagick or mupdf-tools missing";
    test::TempDir dir;
    const fs::path source = dir / "plasma.tif";
    ASSERT_EQ(test::Run("convert -size 1100x1000 -seed 7 plasma:fractal -depth 8 -compress LZW " +
                        Quote(source))
                  .exitCode,
              0);
    ExpectStreamedPageExact(source, "rgb image");
}

} // namespace
} // namespace zembrask::conversion
