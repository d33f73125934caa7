#pragma once
// Fixed font data: the metrics of the 14 standard fonts, the WinAnsi and MacRoman columns of
// the standard Latin character set, the Adobe Glyph List and the code-page Differences
// tables. The data is generated into pdf_font_table_data.cpp (scripts/gen-font-tables.py).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zembrask::pdf {

struct TStdFontMetrics {
    std::string_view BaseFont;
    int Ascent;
    int Descent;
    struct {
        int Left, Top, Right, Bottom;
    } BBox;
    int FirstChar;
    int LastChar;
    std::span<const std::int16_t> Widths; // codes FirstChar..LastChar
};

struct TGlyphName {
    std::string_view Name;
    char16_t Unicode;
};

// Code to Unicode (0: no character) of the base encodings.
const std::array<char16_t, 256>& WinAnsiToUnicode();
const std::array<char16_t, 256>& MacRomanToUnicode();
// The standard font of an ID 0..13; nullptr for any other ID.
const TStdFontMetrics* StandardFontMetrics(int id);
// The Unicode value the Adobe Glyph List gives a glyph name.
std::optional<char16_t> GlyphNameToUnicode(std::string_view name);
// The Differences array (PDF syntax) of a code page; empty when it has none.
std::string_view CodePageDifferences(int codePage);

} // namespace zembrask::pdf
