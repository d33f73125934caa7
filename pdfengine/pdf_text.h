#pragma once
// Number and text-string forms shared by every writer of PDF text.

#include "platform/unicode_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zembrask::pdf {

// The bytes as the body of a literal string: ( ) \ and the five control escapes written
// with a backslash, everything else as it stands.
std::string EscapeLiteralString(std::string_view bytes);

// Value rounded to digits decimals (ties to even), trailing zeros and a bare "." removed:
// 612, 0.3, 1234.5679, -2.5; anything that rounds to zero is "0".
std::string FormatPDFNumber(double value, int digits);

// The Unicode character of a PDFDocEncoding code, or nothing for the undefined codes.
std::optional<char16_t> PDFDocEncodingChar(std::uint8_t code);
// The PDFDocEncoding code of a character, or nothing when it has none.
std::optional<std::uint8_t> PDFDocEncodingCode(char16_t ch);

// PDFDocEncoding when every character has a code there, else FE FF and UTF-16BE
// (unpaired surrogates become U+FFFD).
std::string EncodeTextString(std::u16string_view text);
// FE FF: UTF-16BE; FF FE: UTF-16LE; otherwise PDFDocEncoding (undefined codes give U+FFFD).
std::u16string DecodeTextString(std::string_view bytes);

// UTF-8 <-> UTF-16 for the engine's edges (XML, file names).
using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

} // namespace zembrask::pdf
