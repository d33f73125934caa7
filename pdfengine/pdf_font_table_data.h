#pragma once
// The data behind pdf_font_tables.h, generated into pdf_font_table_data.cpp by
// scripts/gen-font-tables.py; read it through pdf_font_tables.h.

#include "pdfengine/pdf_font_tables.h"

#include <array>
#include <span>
#include <string_view>

namespace zembrask::pdf::font_data {

struct TCodePageTable {
    int CodePage;
    std::string_view Differences;
};

extern const std::array<char16_t, 256> kWinAnsi;
extern const std::array<char16_t, 256> kMacRoman;
extern const TStdFontMetrics kStdFonts[14];
extern const std::span<const TGlyphName> kGlyphList; // sorted by name
extern const std::span<const TCodePageTable> kCodePages;

} // namespace zembrask::pdf::font_data
