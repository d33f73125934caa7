/*
 * Turns the API's UTF-16 passwords into the bytes the hashes take, and shapes them to the lengths
 * each revision uses. Below 256-bit AES, each character maps to one windows-1252 byte through
 * Cp1252Byte. CanEncodePassword uses the same mapping to tell ahead whether PasswordBytes would
 * alter a password.
 */
#include "pdfengine/pdf_security_password.h"

#include "platform/unicode_text.h"

#include <cstdint>
#include <optional>

namespace zembrask::pdf {
namespace {

constexpr char kPadding[] = "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
                            "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A";

// Code points of windows-1252 bytes 0x80..0x9F (0 where the code page has no character).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code points below 0x80 and in 0xA0..0xFF are the same byte; the others are looked up in the
// table. So U+20AC gives 0x80, while U+0085 has no byte.
std::optional<char> Cp1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (unsigned i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

char ToCp1252(char32_t c) {
    return Cp1252Byte(c).value_or('?');
}

} // namespace

const std::string_view kPasswordPadding(kPadding, 32);

std::string PasswordBytes(std::u16string_view password, TPDFEncryptionStrength strength) {
    if (IsAes256(strength))
        return platform::Utf16ToUtf8(password);
    std::string out;
    for (char32_t c : platform::Utf16ToCodePoints(password))
        out += ToCp1252(c); // a lone surrogate has no byte there either
    return out;
}

bool CanEncodePassword(std::u16string_view password, TPDFEncryptionStrength strength) {
    for (char32_t c : platform::Utf16ToCodePoints(password))
        if ((c >= 0xD800 && c <= 0xDFFF) || (!IsAes256(strength) && !Cp1252Byte(c)))
            return false;
    return true;
}

// A 5-byte password keeps its 5 bytes and gets the first 27 padding bytes; a 40-byte password is
// cut to 32 and gets none.
std::string PadPassword(std::string_view password) {
    std::string out(password.substr(0, 32));
    out.append(kPasswordPadding.substr(0, 32 - out.size()));
    return out;
}

std::string_view CutPassword127(std::string_view password) {
    return password.substr(0, 127);
}

} // namespace zembrask::pdf
