/*
 * Splits a font name string into face name, style and code page, then derives from those parts the
 * Windows character set used to ask for a face and the BaseFont name written into the PDF.
 * ParseFontName comes first; the other two only read the TFontNameParts it returns.
 */
#include "pdfengine/pdf_font_name.h"

#include <algorithm>
#include <charconv>

namespace zembrask::pdf {

namespace {

// Strips only blanks, not tabs, from both ends; an all-blank view becomes empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Gives 0 unless the whole view is a decimal number, so "{12a}" and "{}" both yield code page 0.
int Decimal(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() ? value : 0;
}

struct TCodePageCharset {
    int CodePage;
    int Charset;
};

constexpr TCodePageCharset kCharsets[] = {
    {437, 255},  {850, 255},  {852, 255},  {874, 222},  {932, 128},  {936, 134},
    {949, 129},  {950, 136},  {1250, 238}, {1251, 204}, {1252, 0},   {1253, 161},
    {1254, 162}, {1255, 177}, {1256, 178}, {1257, 186}, {1258, 163}, {1361, 130}};

} // namespace

TFontNameParts ParseFontName(std::string_view text) {
    TFontNameParts out;
    std::string_view rest = text;
    const auto open = text.find('{');
    if (open != std::string_view::npos) {
        const auto close = text.find('}', open + 1);
        if (close != std::string_view::npos) {
            out.HasCodePage = true;
            out.CodePage = Decimal(text.substr(open + 1, close - open - 1));
            // Only a closed brace pair cuts the name before "{" and trims it, so "Arial [Bold]
            // {1250}" leaves "Arial [Bold]"; without braces the text stays untrimmed.
            rest = Trim(text.substr(0, open));
        }
    }
    struct {
        std::string_view Suffix;
        bool Bold, Italic;
    } constexpr kStyles[] = {
        {" [Bold]", true, false}, {" [Italic]", false, true}, {" [BoldItalic]", true, true}};
    // At most one suffix is removed: "Arial [Bold]" becomes face "Arial" with Bold set.
    for (const auto& s : kStyles) {
        if (rest.ends_with(s.Suffix)) {
            rest.remove_suffix(s.Suffix.size());
            out.Bold = s.Bold;
            out.Italic = s.Italic;
            break;
        }
    }
    out.FaceName = std::string(rest);
    return out;
}

int CharsetOfCodePage(const TFontNameParts& parts) {
    if (!parts.HasCodePage)
        return 1;
    for (const auto& c : kCharsets)
        if (c.CodePage == parts.CodePage)
            return c.Charset;
    // Code pages missing from the table, 0 included, fall back to 1 like a name without braces.
    return 1;
}

std::string PDFFontName(const TFontNameParts& parts) {
    std::string name;
    // Blanks are dropped, so "Times New Roman" with Bold and Italic gives
    // "TimesNewRoman,BoldItalic".
    std::copy_if(parts.FaceName.begin(), parts.FaceName.end(), std::back_inserter(name),
                 [](char c) { return c != ' '; });
    if (parts.Bold && parts.Italic)
        name += ",BoldItalic";
    else if (parts.Bold)
        name += ",Bold";
    else if (parts.Italic)
        name += ",Italic";
    return name;
}

} // namespace zembrask::pdf
