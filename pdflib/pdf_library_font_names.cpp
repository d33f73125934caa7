/*
 * Turns font descriptions into the name strings the engine accepts, picks a default font by asking
 * an installed-font check, recognises CJK locales and resolves window-system colours to RGB. A
 * charset number is named through kCharsetNames, and that name is matched case-insensitively in
 * kTags to get a codepage tag in braces. FontNameString joins the font name, its style and that
 * tag with spaces.
 */
#include "pdflib/pdf_library_font_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zembrask::pdflib {

namespace {

struct TCharsetName {
    int Charset;
    std::u16string_view Name;
};

constexpr TCharsetName kCharsetNames[] = {
    {0, u"ANSI_CHARSET"},      {128, u"SHIFTJIS_CHARSET"}, {129, u"HANGEUL_CHARSET"},
    {130, u"JOHAB_CHARSET"},   {134, u"GB2312_CHARSET"},   {136, u"CHINESEBIG5_CHARSET"},
    {161, u"GREEK_CHARSET"},   {162, u"TURKISH_CHARSET"},  {163, u"VIETNAMESE_CHARSET"},
    {177, u"HEBREW_CHARSET"},  {178, u"ARABIC_CHARSET"},   {186, u"BALTIC_CHARSET"},
    {204, u"RUSSIAN_CHARSET"}, {222, u"THAI_CHARSET"},     {238, u"EASTEUROPE_CHARSET"},
    {255, u"OEM_CHARSET"}};

struct TTag {
    std::u16string_view Name;
    std::u16string_view Tag;
};

// First match wins, so OEM always gives {437}.
constexpr TTag kTags[] = {{u"OEM_CHARSET", u"{437}"},         {u"OEM_CHARSET", u"{850}"},
                          {u"OEM_CHARSET", u"{852}"},         {u"THAI_CHARSET", u"{874}"},
                          {u"SHIFTJIS_CHARSET", u"{932}"},    {u"GB2312_CHARSET", u"{936}"},
                          {u"HANGEUL_CHARSET", u"{949}"},     {u"CHINESEBIG5_CHARSET", u"{950}"},
                          {u"EASTEUROPE_CHARSET", u"{1250}"}, {u"RUSSIAN_CHARSET", u"{1251}"},
                          {u"ANSI_CHARSET", u"{1252}"},       {u"GREEK_CHARSET", u"{1253}"},
                          {u"TURKISH_CHARSET", u"{1254}"},    {u"HEBREW_CHARSET", u"{1255}"},
                          {u"ARABIC_CHARSET", u"{1256}"},     {u"BALTIC_CHARSET", u"{1257}"},
                          {u"VIETNAMESE_CHARSET", u"{1258}"}, {u"JOHAB_CHARSET", u"{1361}"}};

constexpr std::string_view kPreferredDefault = "Arial Unicode MS";
// "Comic Snas MS" is how the list has always spelled it.
constexpr std::string_view kDefaultCandidates[] = {
    "Times New Roman", "Courier",      "Courier New", "Arial",        "Arial Black",
    "Verdana",         "Trebuchet MS", "Georgia",     "Comic Snas MS"};

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // std::equal over both ranges returns false when the lengths differ; only ASCII A to Z are
    // folded, so any other letters must match exactly.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
        return lower(x) == lower(y);
    });
}

std::u16string Widen(std::string_view s) {
    // Each byte becomes one char16_t, which leaves ASCII names such as the candidates unchanged.
    return std::u16string(s.begin(), s.end());
}

} // namespace

std::u16string CharsetToName(int charset) {
    for (const auto& c : kCharsetNames)
        if (c.Charset == charset)
            return std::u16string(c.Name);
    // An unknown charset gives an empty string, which FontNameString takes as the signal to use
    // its fallback tag.
    return {};
}

std::u16string CodePageTag(std::u16string_view charsetName) {
    for (const auto& t : kTags)
        if (SameIgnoringCase(t.Name, charsetName))
            return std::u16string(t.Tag);
    // A name with no tag in kTags is returned unchanged, so the result may be a plain name rather
    // than a braced codepage.
    return std::u16string(charsetName);
}

std::u16string FontNameString(const TFontDescription& font, bool subset) {
    std::u16string name = font.Name;
    std::u16string style;
    if (font.Bold && font.Italic)
        style = u"[BoldItalic],";
    else if (font.Bold)
        style = u"[Bold],";
    else if (font.Italic)
        style = u"[Italic],";
    if (!style.empty()) {
        // Each style literal ends in a comma that pop_back removes; for example, bold italic Arial
        // with charset 204 becomes "Arial [BoldItalic] {1251}".
        style.pop_back();
        name += u" " + style;
    }
    std::u16string tag = CharsetToName(font.Charset);
    // A charset missing from the table gives {1250} when subsetting and {1252} otherwise; charset
    // 0 maps through ANSI_CHARSET to {1252}.
    tag = tag.empty() ? std::u16string(subset ? u"{1250}" : u"{1252}") : CodePageTag(tag);
    return name + u" " + tag;
}

std::u16string ChooseDefaultFontName(const TFontInstalledCheck& installed) {
    // The preferred name is asked first, then the candidates in list order; the first one reported
    // installed wins, and an empty result means none was.
    if (installed(kPreferredDefault))
        return Widen(kPreferredDefault);
    for (auto candidate : kDefaultCandidates)
        if (installed(candidate))
            return Widen(candidate);
    return {};
}

bool IsCJKLocale(std::string_view locale) {
    // The language IDs 2052, 3076, 5124, 4100, 1028 (Chinese), 1041 (Japanese), 1042 (Korean)
    // and 1066 (Vietnamese).
    const std::string_view prefixes[] = {"zh", "ja", "ko", "vi"};
    for (auto p : prefixes)
        if (locale.starts_with(p) && (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' ||
                                      locale[2] == '-' || locale[2] == '@'))
            return true;
    return false;
}

TRGB ResolveColor(std::uint32_t color) {
    // A set high bit marks a system colour whose index is the low byte. Any other value is read as
    // 0x00BBGGRR with the top byte ignored; for example, 0x00336699 gives red 0x99, green 0x66 and
    // blue 0x33.
    if (color & 0x80000000u) {
        // The common system colours at their usual values; any other one reads as black.
        switch (color & 0xFF) {
        case 5:  // window
        case 14: // highlighted text
            return {255, 255, 255};
        case 15: // button face
            return {240, 240, 240};
        case 13: // highlight
            return {0, 120, 215};
        default:
            return {0, 0, 0};
        }
    }
    return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
            static_cast<int>((color >> 16) & 0xFF)};
}

} // namespace zembrask::pdflib
