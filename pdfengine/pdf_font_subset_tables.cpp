/*
 * Builds the tables the engine writes itself for a subsetted font keyed by UTF-16 code units.
 * SortedSubsetChars sorts and deduplicates the characters, ToUnicodeRanges groups them into
 * identity ranges, and ToUnicodeCMapText prints those ranges as a ToUnicode CMap. MakeWArray
 * compresses code and width pairs into a W array, and CIDToGIDMapData lays out a glyph for every
 * code up to the highest mapped one. ToUnicodeRanges and MakeWArray rely on ascending codes.
 */
#include "pdfengine/pdf_font_subset_tables.h"

#include "pdfengine/pdf_objects.h"
#include "pdfengine/pdf_structure.h"

#include <algorithm>
#include <cstdio>

namespace zembrask::pdf {
namespace {

// A ToUnicode CMap is split into bfrange sections of at most this many lines.
constexpr std::size_t kRangesPerSection = 100;

// The fixed header declares one two-byte codespace 0000-FFFF, the codes an Identity-H font uses.
const char* const kCMapHead = "%!PS-Adobe-3.0 Resource-CMap\r"
                              "/CIDInit /ProcSet findresource begin\n"
                              "12 dict begin\n"
                              "\n"
                              "begincmap\n"
                              "/CIDSystemInfo 3 dict dup begin\n"
                              "/Registry (Adobe) def\n"
                              "/Ordering (Identity) def\n"
                              "/Supplement 0 def\n"
                              "end def\n"
                              "\n"
                              "/CMapName /Identity-H def\n"
                              "/CMapType 2 def\n"
                              "\n"
                              "WMode 0 def\n"
                              "\n"
                              "1 begincodespacerange\n"
                              "<0000> <FFFF>\n"
                              "endcodespacerange\n";

const char* const kCMapTail = "\n"
                              "endcmap\n"
                              "CMapName currentdict /CMap\n"
                              "defineresource pop\n"
                              "end\n"
                              "end";

// Formats a code as four uppercase hex digits in angle brackets: 0x4E2D gives "<4E2D>".
std::string Hex4(std::uint16_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "<%04X>", unsigned(v));
    return buf;
}

// A range grows only when next starts right after its end, its destination keeps pace and the high
// byte stays the same, so 0x00FF followed by 0x0100 starts a new range. The 32-bit sums keep an
// End of 0xFFFF from wrapping to 0.
bool Continues(const TUnicodeRange& r, const TUnicodeRange& next) {
    const std::uint32_t span = std::uint32_t(r.End) - r.Start;
    return std::uint32_t(next.Start) == std::uint32_t(r.End) + 1 &&
           std::uint32_t(next.Dest) == std::uint32_t(r.Dest) + span + 1 &&
           (next.Start >> 8) == (r.End >> 8);
}

// The length of the run of equal widths starting at i within the consecutive block.
std::size_t EqualRun(const std::vector<TCodeWidth>& w, std::size_t i, std::size_t blockEnd) {
    std::size_t j = i + 1;
    while (j < blockEnd && w[j].Width == w[i].Width)
        ++j;
    return j - i;
}

} // namespace

std::vector<char16_t> SortedSubsetChars(std::u16string_view chars) {
    std::vector<char16_t> sorted(chars.begin(), chars.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

// Each character maps to itself, so ascending input merges A, B, C into the single range <0041>
// <0043> <0041>.
std::vector<TUnicodeRange> ToUnicodeRanges(const std::vector<char16_t>& chars) {
    std::vector<TUnicodeRange> ranges;
    for (char16_t c : chars) {
        TUnicodeRange next{c, c, c};
        if (!ranges.empty() && Continues(ranges.back(), next))
            ranges.back().End = c;
        else
            ranges.push_back(next);
    }
    return ranges;
}

std::string ToUnicodeCMapText(const std::vector<TUnicodeRange>& ranges) {
    std::string text = kCMapHead;
    // 250 ranges give sections of 100, 100 and 50; no ranges give only the head and tail.
    for (std::size_t at = 0; at < ranges.size(); at += kRangesPerSection) {
        const std::size_t count = std::min(kRangesPerSection, ranges.size() - at);
        text += std::to_string(count) + " beginbfrange\n";
        for (std::size_t i = at; i < at + count; ++i)
            text += Hex4(ranges[i].Start) + " " + Hex4(ranges[i].End) + " " + Hex4(ranges[i].Dest) +
                    "\n";
        text += "endbfrange\n";
    }
    return text + kCMapTail;
}

TPDFDictionary* IdentityCIDSystemInfo(TPDFStructure& s) {
    auto* d = s.NewDictionary();
    d->Add("Registry", s.NewString("Adobe"));
    d->Add("Ordering", s.NewString("Identity"));
    d->Add("Supplement", s.NewNumeric(0));
    return d;
}

// Codes must ascend without repeats. Example: 65:500, 66:500, 67:600, 70:300 gives 65 66 500, 67
// [600], 70 [300].
TPDFArray* MakeWArray(TPDFStructure& store, const std::vector<TCodeWidth>& widths) {
    TPDFArray* w = store.NewArray();
    std::size_t i = 0;
    while (i < widths.size()) {
        std::size_t blockEnd = i + 1;
        // A block ends at the first gap in the codes; lists and runs never cross it.
        while (blockEnd < widths.size() && widths[blockEnd].Code == widths[blockEnd - 1].Code + 1)
            ++blockEnd;
        TPDFArray* list = nullptr;
        while (i < blockEnd) {
            const std::size_t run = EqualRun(widths, i, blockEnd);
            // Runs of two or more equal widths use the first-last-width form and close any open
            // list, so singles after them start a new list.
            if (run >= 2) {
                w->Add(store.NewNumeric(widths[i].Code));
                w->Add(store.NewNumeric(widths[i + run - 1].Code));
                w->Add(store.NewNumeric(widths[i].Width));
                list = nullptr;
                i += run;
                continue;
            }
            if (!list) {
                w->Add(store.NewNumeric(widths[i].Code));
                list = store.NewArray();
                w->Add(list);
            }
            list->Add(store.NewNumeric(widths[i].Width));
            ++i;
        }
    }
    return w;
}

// Example: code 0x41 with glyph 0x0123 makes the data 132 bytes long, with bytes 130 and 131 set
// to 01 and 23.
std::string CIDToGIDMapData(const codecs::CharGlyphMap& map) {
    std::uint32_t highest = 0;
    bool any = false;
    for (const auto& [code, glyph] : map)
        if (code <= 0xFFFF) {
            highest = std::max<std::uint32_t>(highest, code);
            any = true;
        }
    if (!any)
        return {};
    std::string data(2 * (std::size_t(highest) + 1), '\0');
    for (const auto& [code, glyph] : map) {
        if (code > 0xFFFF)
            continue;
        data[2 * code] = char(glyph >> 8);
        data[2 * code + 1] = char(glyph & 0xFF);
    }
    return data;
}

} // namespace zembrask::pdf
