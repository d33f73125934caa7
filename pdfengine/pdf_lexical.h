#pragma once
// The character classes of PDF syntax and hex digit runs, shared by the object parser, the
// ASCIIHex filter and the writer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zembrask::pdf {

inline bool IsPdfWhite(unsigned char c) {
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

inline bool IsPdfDelimiter(unsigned char c) {
    switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
        return true;
    default:
        return false;
    }
}

// 0..15, or -1 for a byte that is no hex digit.
inline int HexDigitValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct THexRun {
    std::size_t consumed = 0; // bytes read, the closing '>' included
    bool closed = false;      // the run ended at a '>' (else at the end of the input)
};

// Appends the bytes of the hex digit pairs of `in` up to a '>' or the end to `out`, skipping
// white space; an odd last digit counts as followed by 0. Nothing when a byte is neither.
std::optional<THexRun> DecodeHexRun(std::string_view in, std::string& out);

} // namespace zembrask::pdf
