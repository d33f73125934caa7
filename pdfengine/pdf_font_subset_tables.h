#pragma once
// The tables of a subsetted (Type0) font that the engine writes itself: the ToUnicode map in
// bfrange sections, the W array of the descendant font and the CIDToGIDMap data. Codes are
// the characters' UTF-16 code units.

#include "codecs/truetype_tables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zembrask::pdf {

class TPDFArray;
class TPDFDictionary;
class TPDFStructure;

struct TUnicodeRange {
    std::uint16_t Start = 0;
    std::uint16_t End = 0;
    std::uint16_t Dest = 0;
};

// The characters once each, ascending.
std::vector<char16_t> SortedSubsetChars(std::u16string_view chars);

// One range per character, merged with the next while it continues this one (code and
// destination) and keeps its high byte. chars ascending.
std::vector<TUnicodeRange> ToUnicodeRanges(const std::vector<char16_t>& chars);

// The text of the ToUnicode stream, ranges in sections of at most 100.
std::string ToUnicodeCMapText(const std::vector<TUnicodeRange>& ranges);

struct TCodeWidth {
    std::uint16_t Code = 0;
    std::int32_t Width = 0;
};

// The CIDSystemInfo of Identity-H fonts: Adobe, Identity, 0.
TPDFDictionary* IdentityCIDSystemInfo(TPDFStructure& store);

// The W array for codes ascending: runs of consecutive codes of one width as
// "first last width", other consecutive codes as "first [widths]".
TPDFArray* MakeWArray(TPDFStructure& store, const std::vector<TCodeWidth>& widths);

// Two big-endian bytes per code 0..highest mapped code, holding the glyph of the code (0 for
// codes without one); codes beyond the 16-bit range are left out. Empty for an empty map.
std::string CIDToGIDMapData(const codecs::CharGlyphMap& map);

} // namespace zembrask::pdf
