#pragma once
// UTF-8 text of the settings to the UTF-16 of the engine's API, and that to code points.

#include <string>
#include <string_view>

namespace zembrask::conversion {

// Malformed sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// Surrogate pairs joined; a lone surrogate stays as it is.
std::u32string Utf16ToCodePoints(std::u16string_view text);

} // namespace zembrask::conversion
