/*
 * Holds the table of named page sizes, each a name and a "WxH" text, and finds an entry by its
 * name. Short names point into that table by position, so FindPredefinedPageSize gives a position
 * for both kinds of name, and the table's order must be kept.
 */
#include "conversion/page_sizes.h"

#include <charconv>
#include <cmath>

namespace zembrask::conversion {

const std::array<TPredefinedPageSize, kPredefinedSizeCount>& PredefinedPageSizes() {
    static constexpr std::array<TPredefinedPageSize, kPredefinedSizeCount> sizes{{
        {"10x11", "10.00x11.00"},
        {"10x14", "10.00x14.00"},
        {"11x17", "11.00x17.00"},
        {"12x11", "12.00x11.00"},
        {"15x11", "15.00x11.00"},
        {"6 3/4 Letter", "3.62x6.50"},
        {"9x11", "9.00x11.00"},
        {"A2", "16.54x23.39"},
        {"A3", "11.69x16.54"},
        {"A4", "8.27x11.69"},
        {"A5", "5.83x8.27"},
        {"A6", "4.13x5.83"},
        {"B4(ISO)", "9.84x13.90"},
        {"B5(ISO)", "7.91x10.87"},
        {"B6(JIS)", "5.04x7.17"},
        {"C size sheet", "17.00x22.00"},
        {"D size sheet", "22.00x34.00"},
        {"E size sheet", "34.00x44.00"},
        {"Executive", "7.25x10.50"},
        {"Folio", "8.50x13.00"},
        {"Ledger", "17.00x11.00"},
        {"PRC 16K", "7.40x10.24"},
        {"PRC 32K", "5.12x7.24"},
        {"Quarto", "8.46x10.83"},
        {"Statement", "5.50x8.50"},
        {"Super A", "8.94x14.02"},
        {"Super B", "12.01x19.17"},
        {"Tabloid", "11.00x17.00"},
        {"Notepaper", "8.50x11.00"},
        {"Envelope", "4.33x9.06"},
        {"Envelope #10", "4.12x9.50"},
        {"Envelope #11", "4.50x10.37"},
        {"Envelope #12", "4.75x11.00"},
        {"Envelope #14", "5.00x11.50"},
        {"Envelope #9", "3.87x8.87"},
        {"Letter paper", "8.50x11.00"},
        {"Legal paper", "8.50x14.00"},
    }};
    return sizes;
}

namespace {

// from_chars reads either the whole piece or fails. Leading blanks, a "+", trailing characters as
// in "8.5 ", and infinities or NaN all give 0.
double ReadSide(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return 0;
    return value;
}

// Only ASCII letters are folded; every other byte, UTF-8 included, must match exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualCaseBlind(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

} // namespace

TParsedPageSize ParsePageSizeText(std::string_view text) {
    // The text splits at its first lowercase 'x': "8.27x11.69" gives 8.27 and 11.69. "8.5X11" has
    // no separator and gives the default result, and an unreadable side reads as 0.
    std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return {};
    return {ReadSide(text.substr(0, x)), ReadSide(text.substr(x + 1))};
}

std::span<const TPageSizeShortName> PageSizeShortNames() {
    // Each index is a position in PredefinedPageSizes: "a4" gives 9, the position of "A4".
    static constexpr TPageSizeShortName names[] = {
        {"letter", 35}, {"legal", 36}, {"ledger", 20}, {"tabloid", 27}, {"a3", 8},
        {"a4", 9},      {"a5", 10},    {"b4", 12},     {"b5", 13},      {"executive", 18},
    };
    return names;
}

std::optional<int> FindPredefinedPageSize(std::string_view name) {
    const auto& sizes = PredefinedPageSizes();
    // Full names are tried before short ones, and the first match in table order wins.
    for (int i = 0; i < kPredefinedSizeCount; ++i)
        if (EqualCaseBlind(sizes[i].name, name))
            return i;
    for (const TPageSizeShortName& n : PageSizeShortNames())
        if (EqualCaseBlind(n.name, name))
            return n.index;
    return std::nullopt;
}

} // namespace zembrask::conversion
