/*
 * Gives read access to the generated font data: the two base-encoding columns, the standard-font
 * metrics by ID, glyph-name lookup and code-page Differences text.
 */
#include "pdfengine/pdf_font_tables.h"

#include "pdfengine/pdf_font_table_data.h"

#include <algorithm>

namespace zembrask::pdf {

const std::array<char16_t, 256>& WinAnsiToUnicode() {
    return font_data::kWinAnsi;
}

const std::array<char16_t, 256>& MacRomanToUnicode() {
    return font_data::kMacRoman;
}

const TStdFontMetrics* StandardFontMetrics(int id) {
    return id >= 0 && id < 14 ? &font_data::kStdFonts[id] : nullptr;
}

std::optional<char16_t> GlyphNameToUnicode(std::string_view name) {
    const auto list = font_data::kGlyphList;
    // The binary search needs kGlyphList sorted by name; only an exact match counts.
    auto it = std::lower_bound(list.begin(), list.end(), name,
                               [](const TGlyphName& g, std::string_view n) { return g.Name < n; });
    if (it == list.end() || it->Name != name)
        return std::nullopt;
    return it->Unicode;
}

std::string_view CodePageDifferences(int codePage) {
    // A linear scan; a code page without a table gives an empty view.
    for (const auto& t : font_data::kCodePages)
        if (t.CodePage == codePage)
            return t.Differences;
    return {};
}

} // namespace zembrask::pdf
