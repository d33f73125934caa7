#include "pdfengine/pdf_security_password.h"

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

constexpr char32_t kLoneSurrogate = 0x110000;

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

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes UTF-16; a lone surrogate becomes kLoneSurrogate.
template <class Sink>
void ForEachCodePoint(std::u16string_view text, Sink sink) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kLoneSurrogate;
        }
        sink(c);
    }
}

} // namespace

const std::string_view kPasswordPadding(kPadding, 32);

std::string PasswordBytes(std::u16string_view password, TPDFEncryptionStrength strength) {
    std::string out;
    if (IsAes256(strength))
        ForEachCodePoint(password,
                         [&](char32_t c) { AppendUtf8(out, c == kLoneSurrogate ? 0xFFFD : c); });
    else
        ForEachCodePoint(password, [&](char32_t c) { out += ToCp1252(c); });
    return out;
}

bool CanEncodePassword(std::u16string_view password, TPDFEncryptionStrength strength) {
    bool ok = true;
    ForEachCodePoint(password, [&](char32_t c) {
        if (c == kLoneSurrogate || (!IsAes256(strength) && !Cp1252Byte(c)))
            ok = false;
    });
    return ok;
}

std::string PadPassword(std::string_view password) {
    std::string out(password.substr(0, 32));
    out.append(kPasswordPadding.substr(0, 32 - out.size()));
    return out;
}

std::string_view CutPassword127(std::string_view password) {
    return password.substr(0, 127);
}

} // namespace zembrask::pdf
