/*
 * Answers text drawing's questions about a built font: character widths, the bytes a string
 * encodes to, kerning, and which characters can be shown. CharWidth tries the width lookup first,
 * then the Asian width table, then the Widths array reached through the encoding map's code.
 */
#include "pdfengine/pdf_font.h"

#include <algorithm>

namespace zembrask::pdf {

namespace {

constexpr char16_t kNoBreakSpace = 0x00A0;
constexpr std::size_t kCIDWidthBlock = 513; // high byte, then 256 big-endian widths
constexpr std::int32_t kCIDDefaultWidth = 1000;

// Scans the 513-byte blocks for the one whose first byte matches the character's high byte, then
// reads the big-endian width at 1 + 2 × low byte; U+0041 reads offsets 131 and 132 of block 0x00.
// A zero width or a missing block gives 1000.
std::int32_t CIDWidth(std::string_view table, char16_t c) {
    const auto high = static_cast<std::uint8_t>(c >> 8);
    const std::size_t low = c & 0xFF;
    for (std::size_t at = 0; at + kCIDWidthBlock <= table.size(); at += kCIDWidthBlock) {
        if (static_cast<std::uint8_t>(table[at]) != high)
            continue;
        const std::size_t p = at + 1 + low * 2;
        const std::int32_t w =
            (static_cast<std::uint8_t>(table[p]) << 8) | static_cast<std::uint8_t>(table[p + 1]);
        return w == 0 ? kCIDDefaultWidth : w;
    }
    return kCIDDefaultWidth;
}

} // namespace

TPDFFont::TPDFFont(TPDFStructure* store, std::string name, bool compress)
    : FStructure(store), FCompress(compress), FName(std::move(name)) {
    // 0xFFFF lies outside the single-byte codes, so no glyph index has a code until one is set.
    FGIDToCID.fill(0xFFFF);
}

std::int32_t TPDFFont::CharWidth(char16_t c) {
    if (c == kNoBreakSpace)
        c = u' ';
    if (FWidthLookup.Count() > 0)
        return FWidthLookup.GetWidth(c);
    if (FFontType == TPDFFontType::ftCJK)
        return CIDWidth(FCIDWidths, c);
    auto code = FEncodingCMap.GetMappingToWord(c);
    if (!code || static_cast<std::int64_t>(*code) < FirstChar ||
        static_cast<std::int64_t>(*code) > LastChar)
        return 0;
    // Widths starts at FirstChar, so with FirstChar 32, code 65 reads Widths[33].
    const auto index = static_cast<std::size_t>(*code - static_cast<std::uint32_t>(FirstChar));
    return index < Widths.size() ? Widths[index] : 0;
}

std::string TPDFFont::GetCharacterCodes(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t c : text)
        out += FEncodingCMap.GetMappingToByteArray(c);
    return out;
}

std::u16string TPDFFont::FixWideText(std::u16string_view text) {
    if (FAutoUpdate)
        UpdateSubset(text);
    // Characters of a subsetted CID font pass unchecked.
    if (FFontType == TPDFFontType::ftTrueTypeCID)
        return std::u16string(text);
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text)
        if (c == kNoBreakSpace || CharacterExists(c))
            out += c;
    return out;
}

std::int32_t TPDFFont::GetKernAmount(char16_t a, char16_t b) const {
    // Match packs the pair as first × 65536 + second, the key the binary search over the sorted
    // KernPairs uses; 'A','V' gives 0x00410056.
    const std::int32_t match = static_cast<std::int32_t>((static_cast<std::uint32_t>(a) << 16) |
                                                         static_cast<std::uint32_t>(b));
    auto it = std::lower_bound(KernPairs.begin(), KernPairs.end(), match,
                               [](const TPDFKernPair& p, std::int32_t m) { return p.Match < m; });
    return it != KernPairs.end() && it->Match == match ? it->Adjust : 0;
}

bool TPDFFont::UpdateSubset(std::u16string_view chars) {
    // False when no updater is set.
    return FSubsetUpdater ? FSubsetUpdater(*this, chars) : false;
}

} // namespace zembrask::pdf
