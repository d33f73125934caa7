#pragma once
// Text between UTF-8 (files, settings, Qt), UTF-16 (the engine's API) and code points (fonts).
// Bad input never stops a conversion: what cannot be decoded becomes U+FFFD, except where
// noted.

#include <string>
#include <string_view>

namespace zembrask::platform {

// Each byte of a malformed, overlong, surrogate or out-of-range sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Surrogate pairs joined; a lone surrogate stays as it is, so a caller can tell it apart.
std::u32string Utf16ToCodePoints(std::u16string_view text);

// One code point, as a surrogate pair above the first plane.
void AppendUtf16(std::u16string& text, char32_t c);

} // namespace zembrask::platform
