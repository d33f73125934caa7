#pragma once
// Code-page bytes to Unicode through iconv, standing in for the Windows code-page tables.

#include <cstdint>
#include <optional>
#include <string>

namespace zembrask::platform {

// The character a single byte stands for in a Windows or OEM code page (1250, 1252, 437...);
// nothing when the code page is unknown or leaves the byte undefined or as a lead byte.
std::optional<char16_t> CodePageByteToUnicode(int codePage, std::uint8_t byte);

// The iconv name of a code page ("CP1250"), empty for one iconv does not know.
std::string CodePageIconvName(int codePage);

} // namespace zembrask::platform
