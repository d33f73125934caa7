/*
 * Converts text between UTF-8, UTF-16 and code points. Utf8ToUtf16 decodes one sequence at a time
 * with DecodeUtf8 and re-encodes it with AppendUtf16. Utf16ToUtf8 first joins surrogate pairs
 * through Utf16ToCodePoints, then swaps each lone surrogate for U+FFFD before AppendUtf8.
 */
#include "platform/unicode_text.h"

#include <cstdint>

namespace zembrask::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHigh(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Trailing bytes after a lead byte; -1 for a byte no sequence starts with.
int TrailingBytes(std::uint8_t lead) {
    if (lead < 0x80)
        return 0;
    // 0xC0 and 0xC1 pass here, but DecodeUtf8 later rejects their sequences as overlong, and
    // rejects 0xF5 to 0xF7 as above U+10FFFF.
    if ((lead >> 5) == 6)
        return 1;
    if ((lead >> 4) == 14)
        return 2;
    if ((lead >> 3) == 30)
        return 3;
    return -1;
}

// The code point of the sequence at `at` and its length; nothing when it is malformed.
bool DecodeUtf8(std::string_view text, std::size_t at, char32_t& cp, int& extra) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    extra = TrailingBytes(byte(at));
    // Counts the bytes left from `at`, lead included: with E2 82 at the very end, extra 2 is not
    // below the 2 bytes left, so the sequence fails as cut off.
    if (extra < 0 || static_cast<std::size_t>(extra) >= text.size() - at)
        return false;
    static constexpr std::uint8_t kLeadMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
    cp = byte(at) & kLeadMask[extra];
    for (int k = 1; k <= extra; ++k) {
        const std::uint8_t b = byte(at + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80)
            return false;
        // E2 82 AC builds 0x02, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, such as C0 80 decoding to 0, which is below 0x80.
    return cp >= kMinimum[extra] && cp <= 0x10FFFF && !IsHigh(cp) && !IsLow(cp);
}

void AppendUtf8(std::string& out, char32_t cp) {
    auto put = [&](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // This is never too small, since each byte yields at most one unit and a four-byte sequence
    // yields two.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        int extra = 0;
        // Only one byte is consumed, so E2 82 41 yields U+FFFD, U+FFFD and then 'A'.
        if (!DecodeUtf8(text, i, cp, extra)) {
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    for (char32_t cp : Utf16ToCodePoints(text))
        AppendUtf8(out, IsHigh(cp) || IsLow(cp) ? kReplacement : cp);
    return out;
}

std::u32string Utf16ToCodePoints(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

void AppendUtf16(std::u16string& text, char32_t c) {
    if (c < 0x10000) {
        text.push_back(static_cast<char16_t>(c));
        return;
    }
    // 0x1F600 becomes 0xF600, which splits into D83D and DE00; values below 0x10000, surrogates
    // included, go out as a single unit.
    c -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

} // namespace zembrask::platform
