#pragma once
// Font descriptions as the window system gives them, and the engine's font name
// name strings built from them ("Arial [BoldItalic] {1251}").

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zembrask::pdflib {

// A font chosen in the window system: family, style and Windows character set.
struct TFontDescription {
    std::u16string Name;
    bool Bold = false;
    bool Italic = false;
    int Charset = 1; // DEFAULT_CHARSET
};

// "ANSI_CHARSET" for 0 and so on; empty for a number without a name.
std::u16string CharsetToName(int charset);
// The code-page tag of a charset name ("{1250}"), letter case aside; the name itself when it
// has none.
std::u16string CodePageTag(std::u16string_view charsetName);
// The font name string for AddTrueTypeFont (subset false) or AddTrueTypeSubsettedFont.
std::u16string FontNameString(const TFontDescription& font, bool subset);

using TFontInstalledCheck = std::function<bool(std::string_view family)>;
// "Arial Unicode MS", else the first installed of the fallback list; empty when none is.
std::u16string ChooseDefaultFontName(const TFontInstalledCheck& installed);

// Whether a locale name (as in LANG: "zh_CN.UTF-8") is one of the languages whose default
// font registration covers Chinese, Japanese and Korean.
bool IsCJKLocale(std::string_view locale);

// A window-system colour (0x00BBGGRR, or a system colour with the top bit set) as RGB 0..255.
struct TRGB {
    int Red = 0, Green = 0, Blue = 0;
};
TRGB ResolveColor(std::uint32_t color);

} // namespace zembrask::pdflib
