// The glyphless font's TrueType file as FreeType reads it, and the text layer's operators.
#include "pdfengine/pdf_glyphless_font.h"
#include "pdfengine/pdf_text_layer.h"
#include "platform/font_service.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace zembrask::pdf {
namespace {

TEST(GlyphlessFont, FreeTypeReadsItsOneEmptyGlyph) {
    const std::vector<std::uint8_t> font = GlyphlessTrueType();
    ASSERT_EQ(font.size() % 4, 0u);
    // The whole file sums to the checksum's magic number, as head's adjustment makes it.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < font.size(); i += 4)
        sum += std::uint32_t(font[i]) << 24 | std::uint32_t(font[i + 1]) << 16 |
               std::uint32_t(font[i + 2]) << 8 | font[i + 3];
    EXPECT_EQ(sum, 0xB1B0AFBAu);
    test::TempDir dir;
    test::WriteBytes(dir / "glyphless.ttf", font.data(), font.size());
    auto face = platform::FontFace::OpenFile(dir / "glyphless.ttf");
    ASSERT_TRUE(face);
    EXPECT_EQ(face->FamilyName(), "ZembraskGlyphless");
    EXPECT_EQ(face->AdvanceWidth(U'A'), kGlyphlessAdvance);
}

TEST(TextLayer, WordsAreInvisibleRunsScaledToTheirBoxes) {
    // A word over the left half of the box's top quarter, its baseline at 20 %.
    const TPDFTextWord words[] = {{u"Wort", 0.0, 0.1, 0.5, 0.25, 0.2}};
    const std::string ops = TextLayerOperators(words, "F", {100, 200, 400, 200});
    // The word's top lies at 380 points, its baseline at 360: size (380 - 360) / 0.8 = 25;
    // four codes of half an em at 25 points are 50 points wide, stretched to 200.
    EXPECT_EQ(ops, "q BT 3 Tr\n/F 25 Tf 400 Tz 1 0 0 1 100 360 Tm <0057006F00720074> Tj\nET Q");
    EXPECT_EQ(TextLayerOperators({}, "F", {0, 0, 10, 10}), "");
    // Characters beyond 16-bit codes are left out; a word of none is no run.
    const TPDFTextWord astral[] = {{u"\U0001F600", 0, 0, 1, 1, 1}};
    EXPECT_EQ(TextLayerOperators(astral, "F", {0, 0, 10, 10}), "");
}

} // namespace
} // namespace zembrask::pdf
