#pragma once
// Code-page bytes to Unicode: through iconv, standing in for the Windows code-page tables, and
// the Symbol font's own code page (symbol_code_page.cpp, generated).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zembrask::platform {

// The character a single byte stands for in a Windows or OEM code page (1250, 1252, 437...);
// nothing when the code page is unknown or leaves the byte undefined or as a lead byte.
std::optional<char16_t> CodePageByteToUnicode(int codePage, std::uint8_t byte);

// The iconv name of a code page ("CP1250"), empty for one iconv does not know.
std::string CodePageIconvName(int codePage);

// The Symbol font's characters for codes 32..254 (0: none), by Adobe's Symbol encoding: the
// code page of text in the Symbol font (0xA3 is U+2264, 0x2D U+2212).
std::span<const char16_t> SymbolCodeToUnicode();
inline constexpr int kFirstSymbolCode = 32;

// The character a byte stands for in the Symbol font's code page; nothing where it has none.
std::optional<char16_t> SymbolByteToUnicode(std::uint8_t byte);

} // namespace zembrask::platform
