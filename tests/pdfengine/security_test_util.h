/*
 * Converts between byte strings and hexadecimal text for the security tests, two digits per byte.
 */
#pragma once
// Small helpers shared by the security tests.

#include <string>
#include <string_view>

namespace zembrask::test {

inline std::string FromHex(std::string_view hex) {
    // Upper- and lower-case digits both work, as c | 0x20 folds 'A' into 'a'; an odd final digit
    // is ignored by the loop bound.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1]));
    return out;
}

inline std::string ToHex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace zembrask::test
