/*
 * Converts between Unicode text and the byte forms PDF stores. A PDFDocEncoding table built at
 * compile time backs single-byte lookup in both directions. EncodeTextString picks that form, or
 * UTF-16BE with a byte-order mark, and DecodeTextString reverses the choice. EscapeLiteralString
 * and FormatPDFNumber give writers the body of a literal string and the decimal form of a number.
 */
#include "pdfengine/pdf_text.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace zembrask::pdf {

namespace {

constexpr char16_t kUndefined = 0; // no PDFDocEncoding code is mapped to U+0000 but code 0

// PDFDocEncoding, codes 0x00-0xFF. Code 0x16 maps to U+0017 as the engine has always read it.
constexpr std::array<char16_t, 256> MakePDFDocTable() {
    // The table starts as the identity on all 256 codes, and the assignments below override only
    // the codes that differ.
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<char16_t>(i);
    t[0x16] = 0x0017;
    const char16_t accents[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
    for (int i = 0; i < 8; ++i)
        t[0x18 + i] = accents[i];
    // Undefined codes hold kUndefined, and Defined tells them apart from the real code 0 by the
    // code alone.
    t[0x7F] = kUndefined;
    const char16_t high[33] = {
        0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A,     0x2212,
        0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02,     0x0141,
        0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, kUndefined, 0x20AC};
    // The 33 entries fill codes 0x80 through 0xA0 in order.
    for (int i = 0; i < 33; ++i)
        t[0x80 + i] = high[i];
    t[0xAD] = kUndefined;
    return t;
}

constexpr std::array<char16_t, 256> kPDFDoc = MakePDFDocTable();

bool Defined(int code) {
    // Code 0 is the one exception: its value equals kUndefined, yet it counts as defined.
    return code == 0 || kPDFDoc[code] != kUndefined;
}

void AppendUtf16BE(std::string& out, char16_t unit) {
    // The high byte goes first, which gives big-endian order.
    out.push_back(static_cast<char>(unit >> 8));
    out.push_back(static_cast<char>(unit & 0xFF));
}

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::string EscapeLiteralString(std::string_view bytes) {
    std::string out;
    // The eight spare bytes cover a few escapes; if there are more, the string simply grows.
    out.reserve(bytes.size() + 8);
    for (char b : bytes) {
        switch (b) {
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        case '(':
        case ')':
        case '\\':
            // Parentheses are escaped even when balanced, so the body stays valid however it
            // nests.
            out += '\\';
            out += b;
            break;
        default:
            // Every other byte passes through unchanged, including other control bytes and bytes
            // above 127.
            out += b;
        }
    }
    return out;
}

std::string FormatPDFNumber(double value, int digits) {
    // NaN and the infinities have no PDF form, so they are written as "0".
    if (!std::isfinite(value))
        return "0";
    // The cap keeps the scaling factor at 1e15 or below.
    if (digits > 15)
        digits = 15;
    double scaled = digits <= 0 ? value : value * std::pow(10.0, digits);
    double n = std::nearbyint(scaled); // default rounding mode: ties to even
    // This catches -0, values that round to zero and scaled values that overflow, so "-0" is never
    // printed.
    if (n == 0 || !std::isfinite(n))
        return "0";
    char buf[400];
    // %.0f prints the rounded integer in full, and 400 bytes hold the roughly 309 digits of the
    // largest finite double.
    std::snprintf(buf, sizeof buf, "%.0f", n);
    std::string text = buf;
    if (digits <= 0)
        return text;
    bool negative = text[0] == '-';
    std::string mag = negative ? text.substr(1) : text;
    // Example: 0.3 with 4 digits scales to 3000, which is padded to "03000"; adding the point
    // gives "0.3000", and trimming leaves "0.3".
    if (mag.size() < static_cast<std::size_t>(digits) + 1)
        mag.insert(0, static_cast<std::size_t>(digits) + 1 - mag.size(), '0');
    // Example: 1234.56789 with 4 digits rounds to 12345679, and the point goes before the last
    // four digits: "1234.5679".
    mag.insert(mag.size() - static_cast<std::size_t>(digits), 1, '.');
    while (mag.back() == '0')
        mag.pop_back();
    if (mag.back() == '.')
        mag.pop_back();
    return negative ? "-" + mag : mag;
}

std::optional<char16_t> PDFDocEncodingChar(std::uint8_t code) {
    if (!Defined(code))
        return std::nullopt;
    return kPDFDoc[code];
}

std::optional<std::uint8_t> PDFDocEncodingCode(char16_t ch) {
    // Most characters map to the code equal to their low byte, so that code is tried before the
    // full scan.
    int low = ch & 0xFF;
    if (Defined(low) && kPDFDoc[low] == ch)
        return static_cast<std::uint8_t>(low);
    // The scan returns the lowest code that maps to ch, and Defined skips the undefined entries.
    for (int code = 0; code < 256; ++code)
        if (Defined(code) && kPDFDoc[code] == ch)
            return static_cast<std::uint8_t>(code);
    return std::nullopt;
}

std::string EncodeTextString(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    bool allCoded = true;
    // The first character without a code stops the loop, and the partial output is then thrown
    // away.
    for (char16_t c : text) {
        auto code = PDFDocEncodingCode(c);
        if (!code) {
            allCoded = false;
            break;
        }
        out.push_back(static_cast<char>(*code));
    }
    if (allCoded)
        return out;
    // The partial single-byte output is replaced by the byte-order mark that starts UTF-16BE.
    out.assign("\xFE\xFF");
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // A valid surrogate pair is copied as two units, and the index then skips the low half.
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            AppendUtf16BE(out, c);
            AppendUtf16BE(out, text[++i]);
        } else if (IsHigh(c) || IsLow(c)) {
            AppendUtf16BE(out, 0xFFFD);
        } else {
            AppendUtf16BE(out, c);
        }
    }
    return out;
}

std::u16string DecodeTextString(std::string_view bytes) {
    std::u16string out;
    auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    if (bytes.size() >= 2 &&
        ((byteAt(0) == 0xFE && byteAt(1) == 0xFF) || (byteAt(0) == 0xFF && byteAt(1) == 0xFE))) {
        bool bigEndian = byteAt(0) == 0xFE;
        // Each step needs two bytes, so an odd trailing byte is dropped; surrogates pass through
        // unchecked.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            auto hi = bigEndian ? byteAt(i) : byteAt(i + 1);
            auto lo = bigEndian ? byteAt(i + 1) : byteAt(i);
            out.push_back(static_cast<char16_t>((hi << 8) | lo));
        }
        return out;
    }
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out.push_back(PDFDocEncodingChar(byteAt(i)).value_or(0xFFFD));
    return out;
}

} // namespace zembrask::pdf
