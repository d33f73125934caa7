#include "pdfengine/pdf_font_name.h"

#include <algorithm>
#include <charconv>

namespace zembrask::pdf {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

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

TFontNameSpec ReadFontNameSpec(std::string_view spec) {
    TFontNameSpec out;
    std::string_view rest = spec;
    const auto open = spec.find('{');
    if (open != std::string_view::npos) {
        const auto close = spec.find('}', open + 1);
        if (close != std::string_view::npos) {
            out.HasCodePage = true;
            out.CodePage = Decimal(spec.substr(open + 1, close - open - 1));
            rest = Trim(spec.substr(0, open));
        }
    }
    struct {
        std::string_view Suffix;
        bool Bold, Italic;
    } constexpr kStyles[] = {
        {" [Bold]", true, false}, {" [Italic]", false, true}, {" [BoldItalic]", true, true}};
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

int CharsetOfCodePage(const TFontNameSpec& spec) {
    if (!spec.HasCodePage)
        return 1;
    for (const auto& c : kCharsets)
        if (c.CodePage == spec.CodePage)
            return c.Charset;
    return 1;
}

std::string PDFFontName(const TFontNameSpec& spec) {
    std::string name;
    std::copy_if(spec.FaceName.begin(), spec.FaceName.end(), std::back_inserter(name),
                 [](char c) { return c != ' '; });
    if (spec.Bold && spec.Italic)
        name += ",BoldItalic";
    else if (spec.Bold)
        name += ",Bold";
    else if (spec.Italic)
        name += ",Italic";
    return name;
}

} // namespace zembrask::pdf
