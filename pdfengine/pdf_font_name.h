#pragma once
// The font name string: face name, an optional style suffix (" [Bold]", " [Italic]",
// " [BoldItalic]") and an optional code page in braces ("Arial [Bold] {1250}").

#include <string>
#include <string_view>

namespace zembrask::pdf {

struct TFontNameParts {
    std::string FaceName;
    bool Bold = false;
    bool Italic = false;
    bool HasCodePage = false;
    int CodePage = 0; // 0 when the braces hold no number
};

TFontNameParts ParseFontName(std::string_view text);

// The Windows character set a code page asks for (1, the default, when none is given).
int CharsetOfCodePage(const TFontNameParts& parts);

// The face name without blanks, with ",Bold", ",Italic" or ",BoldItalic".
std::string PDFFontName(const TFontNameParts& parts);

} // namespace zembrask::pdf
