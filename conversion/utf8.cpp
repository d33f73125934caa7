/*
 * Decodes UTF-8 into UTF-16 one sequence at a time, refusing overlong, out-of-range and surrogate
 * code points. It also joins UTF-16 surrogate pairs back into code points.
 */
#include "conversion/utf8.h"

#include <cstdint>

namespace zembrask::conversion {

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = [&](std::size_t k) { return std::uint8_t(text[k]); };
        std::uint8_t b = byte(i);
        // The top bits of the lead byte give the count of continuation bytes: 110xxxxx one,
        // 1110xxxx two, 11110xxx three. A stray continuation byte, or 0xF8 and above, gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        std::uint32_t cp = extra == 0   ? b
                           : extra == 1 ? (b & 0x1F)
                           : extra == 2 ? (b & 0x0F)
                                        : (b & 0x07);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        static const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // ok is tested first, so minimum is never indexed with -1. C0 80 decodes to 0, which is
        // below 0x80, and is refused as overlong.
        if (ok && (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out += char16_t(0xFFFD);
            // Only the lead byte is consumed, so a truncated E2 82 at the end gives two U+FFFD.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // U+1F600 less 0x10000 is 0xF600, which gives D83D then DE00.
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
        i += std::size_t(extra) + 1;
    }
    return out;
}

std::u32string Utf16ToCodePoints(std::u16string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        out += c;
    }
    return out;
}

} // namespace zembrask::conversion
