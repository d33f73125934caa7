/*
 * Turns glyph names into Unicode and builds a font's encoding from a base encoding and its
 * Differences. ReadDifferences flattens a Differences array into code and name pairs, and
 * GlyphUnicode resolves each name. BuildEncodingMap and CodePageToUnicodeCMap use both to fill an
 * encoding map or to write a ToUnicode CMap.
 */
#include "pdfengine/pdf_font_encoding.h"

#include "pdfengine/pdf_font_tables.h"
#include "pdfengine/pdf_objects.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace zembrask::pdf {

namespace {

// Empty text is not a number.
bool AllDigits(std::string_view s, bool hex) {
    if (s.empty())
        return false;
    for (char c : s) {
        const bool ok =
            hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '9');
        if (!ok)
            return false;
    }
    return true;
}

// Returns 0 for anything that does not parse whole or exceeds 0xFFFF, the same value as an unknown
// name.
char16_t NumberIn(std::string_view digits, int base) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc() || end != digits.data() + digits.size() || value > 0xFFFF)
        return 0;
    return static_cast<char16_t>(value);
}

std::string Hex(unsigned value, int digits) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

} // namespace

// A number sets the current code, and each name after it takes that code and advances it; [32
// /space /exclam 65 /A] gives 32, 33 and 65. Names outside 0..255 are dropped but still advance
// the code, and other item kinds are ignored.
std::vector<TDifference> ReadDifferences(const TPDFArray* differences) {
    std::vector<TDifference> out;
    if (!differences)
        return out;
    double code = 0;
    for (const TPDFObject* item : differences->Items) {
        if (const auto* n = dynamic_cast<const TPDFNumeric*>(item)) {
            code = n->Value();
        } else if (const auto* name = dynamic_cast<const TPDFName*>(item)) {
            if (code >= 0 && code <= 255)
                out.push_back({static_cast<int>(code), name->Value()});
            code += 1;
        }
    }
    return out;
}

// Tries the glyph list first, then Cnnn decimal and uniXXXX hex names (uni0041 gives U+0041); 0
// means unknown.
char16_t GlyphUnicode(std::string_view name) {
    if (auto u = GlyphNameToUnicode(name))
        return *u;
    if (name.size() > 1 && name[0] == 'C' && AllDigits(name.substr(1), false))
        return NumberIn(name.substr(1), 10);
    if (name.size() == 7 && name.starts_with("uni") && AllDigits(name.substr(3), true))
        return NumberIn(name.substr(3), 16);
    return 0;
}

void BuildEncodingMap(TTolvanePDFLibraryCMap& map, std::string_view baseEncoding,
                      const std::vector<TDifference>& differences) {
    // Any base name other than MacRomanEncoding falls back to WinAnsi.
    const auto& base =
        baseEncoding == "MacRomanEncoding" ? MacRomanToUnicode() : WinAnsiToUnicode();
    std::array<char16_t, 256> byCode = base;
    for (const auto& d : differences)
        byCode[static_cast<std::size_t>(d.Code)] = GlyphUnicode(d.Name);
    // The codespace spans the lowest to the highest code that shows a character, and codes with no
    // Unicode value get no mapping.
    int low = 256, high = -1;
    for (int c = 0; c < 256; ++c) {
        if (byCode[static_cast<std::size_t>(c)] == 0)
            continue;
        low = std::min(low, c);
        high = std::max(high, c);
    }
    map.Clear();
    if (high < 0)
        return;
    map.AddCodespaceRange(static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(high), 1);
    for (int c = low; c <= high; ++c) {
        const char16_t u = byCode[static_cast<std::size_t>(c)];
        // Keys are Unicode, so when two codes show the same character, the higher code, added
        // later, replaces the lower one.
        if (u != 0)
            map.AddMapping(2, u, std::string(1, static_cast<char>(c)));
    }
}

std::string CodePageToUnicodeCMap(const std::vector<TDifference>& differences) {
    static constexpr std::string_view kHead = "/CIDInit /ProcSet findresource begin\r\n"
                                              "12 dict begin\r\n"
                                              "begincmap\r\n"
                                              "/CIDSystemInfo\r\n"
                                              "<< /Registry (Adobe)\r\n"
                                              "/Ordering ()\r\n"
                                              "/Supplement 0\r\n"
                                              ">> def\r\n"
                                              "/CMapName /Adobe--000 def\r\n"
                                              "/CMapType 2 def\r\n"
                                              "1 begincodespacerange\r\n"
                                              "<00> <FF>\r\n"
                                              "endcodespacerange\r\n";
    static constexpr std::string_view kTail = "endbfchar\r\n"
                                              "endcmap\r\n"
                                              "CMapName currentdict /CMap defineresource pop\r\n"
                                              "end\r\n"
                                              "end\r\n";
    std::string out(kHead);
    // Every Difference gets one bfchar line, with its code as two hex digits and its Unicode as
    // four, so the count written matches the lines.
    out += std::to_string(differences.size()) + " beginbfchar\r\n";
    for (const auto& d : differences)
        out += "<" + Hex(static_cast<unsigned>(d.Code), 2) + "> <" + Hex(GlyphUnicode(d.Name), 4) +
               ">\r\n";
    out += "\r\n";
    out += kTail;
    return out;
}

} // namespace zembrask::pdf
