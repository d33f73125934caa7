// Pages and images that must come out of a save as drawn: drawing on a loaded page whose
// content another tool compressed, an image kept after the pages using it are deleted, and
// transparent PNG areas over white. Checked by rendering with poppler.
#include "pdfengine/orven_pdf.h"
#include "support/test_support.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

using namespace zembrask::pdf;
using namespace zembrask::test;

namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

void ExpectColour(const RgbImage& image, int x, int y, std::array<int, 3> rgb,
                  const std::string& what) {
    ASSERT_LT(x, image.width);
    ASSERT_LT(y, image.height);
    const std::uint8_t* p = image.at(x, y);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[c], rgb[std::size_t(c)], 3)
            << what << " at " << x << "," << y << ": " << int(p[0]) << " " << int(p[1]) << " "
            << int(p[2]);
}

void ExpectCleanFile(const std::filesystem::path& pdf) {
    auto check = zembrask::test::Run("qpdf --check " + Quote(pdf));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
    auto render = zembrask::test::Run("pdftoppm -r 10 -f 1 -l 99 " + Quote(pdf) + " " +
                                      Quote(pdf.string() + ".x"));
    EXPECT_EQ(render.output, "") << "poppler complains";
}

// ---- a minimal PNG writer, so each case states its exact samples ----

void Chunk(std::string& png, const char* type, const std::string& data) {
    const std::uint32_t size = std::uint32_t(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(char(size >> shift));
    std::string body = std::string(type, 4) + data;
    png += body;
    const auto crc =
        std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(char(crc >> shift));
}

struct PngDescription {
    int width;
    int height;
    int depth;
    int colourType;
    std::string rows; // each row: filter byte 0 and the samples
    std::string palette = {};
    std::string transparency = {};
};

std::string MakePng(const PngDescription& d) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    for (std::uint32_t v : {std::uint32_t(d.width), std::uint32_t(d.height)})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(char(v >> shift));
    ihdr += {char(d.depth), char(d.colourType), 0, 0, 0};
    Chunk(png, "IHDR", ihdr);
    if (!d.palette.empty())
        Chunk(png, "PLTE", d.palette);
    if (!d.transparency.empty())
        Chunk(png, "tRNS", d.transparency);
    uLongf size = compressBound(uLong(d.rows.size()));
    std::string idat(size, '\0');
    compress(reinterpret_cast<Bytef*>(idat.data()), &size,
             reinterpret_cast<const Bytef*>(d.rows.data()), uLong(d.rows.size()));
    idat.resize(size);
    Chunk(png, "IDAT", idat);
    Chunk(png, "IEND", "");
    return png;
}

std::string S(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes)
        out.push_back(char(b));
    return out;
}

// A 3 x 1 image drawn over a 300 x 100 point page: left, middle and right thirds.
struct AlphaCase {
    const char* name;
    PngDescription png;
    std::array<int, 3> left, middle, right;
};

const AlphaCase kAlphaCases[] = {
    // Red under alpha 0, red under alpha 128, opaque blue.
    {"Rgba8",
     {3, 1, 8, 6, S({0, 255, 0, 0, 0, 255, 0, 0, 128, 0, 0, 255, 255})},
     {255, 255, 255},
     {255, 127, 127},
     {0, 0, 255}},
    {"Rgba16",
     {3, 1, 16, 6, S({0, 255, 255, 0, 0, 0, 0, 0, 0,   255, 255, 0,  0,
                      0, 0,   128, 0, 0, 0, 0, 0, 255, 255, 255, 255})},
     {255, 255, 255},
     {255, 127, 127},
     {0, 0, 255}},
    // Black under alpha 0, black under alpha 128, opaque black.
    {"GreyAlpha8",
     {3, 1, 8, 4, S({0, 0, 0, 0, 128, 0, 255})},
     {255, 255, 255},
     {127, 127, 127},
     {0, 0, 0}},
    // Palette: red transparent, red half transparent, blue opaque (no tRNS entry).
    {"PaletteTransparency",
     {3, 1, 8, 3, S({0, 0, 1, 2}), S({255, 0, 0, 255, 0, 0, 0, 0, 255}), S({0, 128})},
     {255, 255, 255},
     {255, 127, 127},
     {0, 0, 255}},
    // RGB whose red is the transparent colour.
    {"RgbColourKey",
     {3, 1, 8, 2, S({0, 255, 0, 0, 0, 0, 255, 0, 0, 255}), "", S({0, 255, 0, 0, 0, 0})},
     {255, 255, 255},
     {0, 0, 255},
     {0, 0, 255}},
};

class PngTransparency : public testing::TestWithParam<AlphaCase> {};

} // namespace

TEST_P(PngTransparency, TransparentAreasPrintAsWhite) {
    if (!HaveTool("pdftoppm") || !HaveTool("qpdf"))
        GTEST_SKIP() << "poppler or qpdf missing";
    const AlphaCase& c = GetParam();
    TOrvenPDF api;
    api.SetPageDimensions(300, 100);
    ASSERT_NE(api.AddImageFromBytes(Bytes(MakePng(c.png)), 0), 0);
    ASSERT_EQ(api.DrawImage(0, 100, 300, 100), 1);
    TempDir dir;
    ASSERT_EQ(api.SaveToFile(dir / "png.pdf"), 1);
    ExpectCleanFile(dir / "png.pdf");
    RgbImage page = RenderPage(dir / "png.pdf", 1, 72);
    ExpectColour(page, 50, 50, c.left, "left");
    ExpectColour(page, 150, 50, c.middle, "middle");
    ExpectColour(page, 250, 50, c.right, "right");
}

INSTANTIATE_TEST_SUITE_P(Cases, PngTransparency, testing::ValuesIn(kAlphaCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Drawing on a page loaded from a file whose content stream another tool compressed.
TEST(PageFaults, DrawingOnACompressedLoadedPageKeepsWhatWasThere) {
    if (!HaveTool("pdftoppm") || !HaveTool("qpdf"))
        GTEST_SKIP() << "poppler or qpdf missing";
    TempDir dir;
    {
        TOrvenPDF api;
        api.SetPageDimensions(200, 100);
        api.SetFillColor(1, 0, 0);
        api.DrawBox(10, 90, 80, 80, 1); // red, left
        ASSERT_EQ(api.SaveToFile(dir / "plain.pdf"), 1);
    }
    auto made = zembrask::test::Run("qpdf --compress-streams=y --recompress-flate " +
                                    Quote(dir / "plain.pdf") + " " + Quote(dir / "packed.pdf"));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    ASSERT_NE(ReadText(dir / "packed.pdf").find("/FlateDecode"), std::string::npos);
    TOrvenPDF api;
    ASSERT_EQ(api.LoadFromFile(dir / "packed.pdf"), 1) << api.LastErrorCode();
    api.SelectPage(1);
    api.SetFillColor(0, 0, 1);
    api.DrawBox(110, 90, 80, 80, 1); // blue, right
    ASSERT_EQ(api.SaveToFile(dir / "drawn.pdf"), 1);
    ExpectCleanFile(dir / "drawn.pdf");
    RgbImage page = RenderPage(dir / "drawn.pdf", 1, 72);
    ExpectColour(page, 50, 50, {255, 0, 0}, "first drawing");
    ExpectColour(page, 150, 50, {0, 0, 255}, "new drawing");
}

// Deleting the pages that showed an image leaves it whole while the API can still select it.
TEST(PageFaults, ImageOfDeletedPagesStaysDrawable) {
    if (!HaveTool("pdftoppm") || !HaveTool("qpdf"))
        GTEST_SKIP() << "poppler or qpdf missing";
    PngDescription blue{1, 1, 8, 2, S({0, 0, 0, 255})};
    TOrvenPDF api;
    api.SetPageDimensions(100, 100);
    const auto handle = api.AddImageFromBytes(Bytes(MakePng(blue)), 0);
    ASSERT_NE(handle, 0);
    api.NewPage();
    ASSERT_EQ(api.DrawImage(0, 100, 100, 100), 1); // on page 2 only
    ASSERT_EQ(api.DeletePages(2, 1), 1);
    ASSERT_EQ(api.SelectImage(handle), 1);
    api.SelectPage(1);
    ASSERT_EQ(api.DrawImage(0, 100, 100, 100), 1);
    TempDir dir;
    ASSERT_EQ(api.SaveToFile(dir / "kept.pdf"), 1);
    ExpectCleanFile(dir / "kept.pdf");
    ExpectColour(RenderPage(dir / "kept.pdf", 1, 72), 50, 50, {0, 0, 255}, "image");
}
