// The subsetted TrueType font: a Type0 font with Identity-H codes (each character's UTF-16
// value), whose descendant CIDFontType2 embeds only the glyphs of the given characters.

#include "pdfengine/pdf_crypt_random.h"
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_font_name.h"
#include "pdfengine/pdf_font_subset_tables.h"
#include "pdfengine/pdf_structure.h"
#include "platform/font_service.h"
#include "platform/font_subsetter.h"

#include <algorithm>
#include <cmath>

namespace zembrask::pdf {
namespace {

// Length of the random subset prefix placed before "+" in the font name.
constexpr std::size_t kTagLength = 6;

// Keeps each UTF-16 unit at its first appearance, in input order: "abca" gives "abc". The flag
// table covers all 65536 values, so any unit can index it.
std::u16string FirstOccurrences(std::u16string_view chars) {
    std::u16string out;
    std::vector<bool> seen(0x10000, false);
    for (char16_t c : chars)
        if (!seen[c]) {
            seen[c] = true;
            out += c;
        }
    return out;
}

// Each random byte becomes a capital letter by its value modulo 26; a byte of 200 gives 200 % 26 =
// 18, the letter 'S'.
std::string SubsetTag() {
    std::string bytes = RandomBytes(SystemRandomSource(), kTagLength);
    for (char& c : bytes)
        c = char('A' + static_cast<std::uint8_t>(c) % 26);
    return bytes;
}

// Symbolic (4) or nonsymbolic (32), plus 1 for fixed pitch: a fixed-pitch text font gives 33.
std::int32_t DescriptorFlags(const platform::FontMetrics& m) {
    return (m.charset == platform::kSymbolCharset ? 4 : 32) + (m.fixedPitch ? 1 : 0);
}

// Each call numbers an object through OnNewIndObj, so the call order fixes the object numbers.
TPDFIndRef* MakeIndirect(TPDFStructure& s, TPDFObject* obj) {
    const auto n = s.OnNewIndObj(obj);
    return s.NewIndirectRef(n.ObjNum, n.GenNum);
}

// Everything the objects are made from, gathered before the first object exists.
struct TSubsetParts {
    // The face is kept because the descriptor is filled from its metrics after gathering ends.
    std::unique_ptr<platform::FontFace> Face;
    std::vector<char16_t> Chars;
    std::vector<TCodeWidth> Widths;
    std::vector<std::uint8_t> FontFile;
    std::string GlyphMap;
};

std::optional<TSubsetParts> GatherParts(std::string_view fontName, std::u16string_view chars,
                                        int options) {
    // A code page only shortens the name: subsets use Unicode and the default character set.
    const TFontNameParts parts = ParseFontName(fontName);
    TSubsetParts p;
    p.Face = platform::FontFace::Open(
        {parts.FaceName, parts.Bold, parts.Italic, platform::kDefaultCharset});
    // CFF outlines cannot travel as a TrueType font file.
    if (!p.Face || !p.Face->Metrics().trueTypeOutlines)
        return std::nullopt;
    const auto whole = p.Face->FontData();
    // Chars are sorted and unique, and Widths follow them, because ToUnicodeRanges and MakeWArray
    // need ascending codes.
    p.Chars = SortedSubsetChars(chars);
    const std::vector<char32_t> wide(p.Chars.begin(), p.Chars.end());
    // Even options ask the subsetter for a Windows Unicode cmap, odd ones for a Unicode cmap.
    auto subset = platform::SubsetFont(whole, wide,
                                       options % 2 == 0 ? platform::SubsetCmap::cmWindowsUnicode
                                                        : platform::SubsetCmap::cmUnicode);
    if (!subset)
        return std::nullopt;
    p.FontFile = std::move(*subset);
    // When the subset has no readable (3, 1) cmap, GlyphMap stays empty and the CIDToGIDMap stream
    // is written empty.
    if (auto map = codecs::ReadCmap(p.FontFile, 3, 1))
        p.GlyphMap = CIDToGIDMapData(*map);
    for (char16_t c : p.Chars)
        p.Widths.push_back({c, p.Face->AdvanceWidth(c)});
    return p;
}

void FillDescriptor(TPDFStructure& s, TPDFDictionary* d, const std::string& name,
                    const platform::FontMetrics& m) {
    d->Add("Type", s.NewCommonName("FontDescriptor"));
    d->Add("FontName", s.NewName(name));
    d->Add("FontBBox", s.NewIntArray({m.bbox.left, m.bbox.bottom, m.bbox.right, m.bbox.top}));
    d->Add("Flags", s.NewNumeric(DescriptorFlags(m)));
    d->Add("MissingWidth", s.NewNumeric(750));
    d->Add("StemV", s.NewNumeric(0));
    // The italic angle is rounded to a whole number, and the descent is written negative whatever
    // its sign.
    d->Add("ItalicAngle", s.NewNumeric(std::round(m.italicAngle)));
    d->Add("CapHeight", s.NewNumeric(m.ascent));
    d->Add("Ascent", s.NewNumeric(m.ascent));
    d->Add("Descent", s.NewNumeric(-std::abs(m.descent)));
    d->Add("MaxWidth", s.NewNumeric(m.maxCharWidth));
    d->Add("AvgWidth", s.NewNumeric(m.aveCharWidth));
}

// The objects, made indirect in the order ToUnicode, CIDToGIDMap, descriptor, font file,
// CIDFont, Type0.
void MakeSubsetObjects(TPDFFont& f, const TSubsetParts& p) {
    TPDFStructure& s = *f.FStructure;
    // The Type0 dictionary is made first so entries can go in as their objects appear, but it is
    // numbered last.
    auto* type0 = s.NewDictionary();
    auto* toUnicode = s.NewStream(ToUnicodeCMapText(ToUnicodeRanges(p.Chars)), false);
    auto* tu = toUnicode->Dictionary();
    tu->Add("Type", s.NewCommonName("CMap"));
    tu->Add("CMapName", s.NewName("Adobe-Identity-0"));
    tu->Add("CIDSystemInfo", IdentityCIDSystemInfo(s));
    tu->Add("WMode", s.NewNumeric(0));
    type0->Add("ToUnicode", MakeIndirect(s, toUnicode));

    auto* cidFont = s.NewDictionary();
    cidFont->Add("CIDToGIDMap", MakeIndirect(s, s.NewStream(p.GlyphMap, true)));
    auto* descriptor = s.NewDictionary();
    cidFont->Add("FontDescriptor", MakeIndirect(s, descriptor));
    const std::string_view file(reinterpret_cast<const char*>(p.FontFile.data()),
                                p.FontFile.size());
    auto* fontFile = s.NewStream(file, true);
    // Length1 holds the font file's byte count before compression.
    fontFile->Dictionary()->Add("Length1", s.NewNumeric(double(p.FontFile.size())));
    descriptor->Add("FontFile2", MakeIndirect(s, fontFile));
    FillDescriptor(s, descriptor, f.FFontName, p.Face->Metrics());

    cidFont->Add("W", MakeWArray(s, p.Widths));
    cidFont->Add("Type", s.NewCommonName("Font"));
    cidFont->Add("Subtype", s.NewCommonName("CIDFontType2"));
    cidFont->Add("BaseFont", s.NewName(f.FFontName));
    cidFont->Add("CIDSystemInfo", IdentityCIDSystemInfo(s));
    cidFont->Add("DW", s.NewNumeric(1000));
    type0->Add("DescendantFonts", s.NewArray({MakeIndirect(s, cidFont)}));
    type0->Add("Type", s.NewCommonName("Font"));
    type0->Add("Subtype", s.NewCommonName("Type0"));
    type0->Add("Encoding", s.NewCommonName("Identity-H"));
    type0->Add("BaseFont", s.NewName(f.FFontName));
    f.FIndRef = MakeIndirect(s, type0);
    f.FFontDict = type0;
}

} // namespace

bool TPDFFont::NewSubsettedTrueTypeFont(std::string_view fontName, std::u16string_view subsetChars,
                                        int options) {
    // Only options 0..5 are accepted; every failure returns before any member or PDF object is
    // made.
    if (options < 0 || options > 5 || !FStructure || !FStructure->OnNewIndObj)
        return false;
    const std::u16string chars = FirstOccurrences(subsetChars);
    auto parts = GatherParts(fontName, chars, options);
    if (!parts)
        return false;
    // Options 2..5 keep the characters and options so the subset can be updated later; 4 and 5
    // also turn on automatic updates.
    if (options >= 2) {
        FCanUpdate = true;
        FAutoUpdate = options >= 4;
        FOriginalOptions = options;
        FCurrentSubsetChars = chars;
    }
    // The random tag is joined with "+" to fontName exactly as it was passed in.
    FFontName = SubsetTag() + "+" + std::string(fontName);
    FFontType = TPDFFontType::ftTrueTypeCID;
    const platform::FontMetrics& m = parts->Face->Metrics();
    TakeMetrics(m);

    // Two-byte codes equal each character's UTF-16 value, as Identity-H expects: U+00E9 maps to
    // the bytes 00 E9.
    FEncodingCMap.AddCodespaceRange(0x0000, 0xFFFF, 2);
    for (const auto& w : parts->Widths) {
        FEncodingCMap.AddMapping(2, w.Code, std::string{char(w.Code >> 8), char(w.Code & 0xFF)});
        FWidthLookup.AddWidth(w.Code, w.Width);
    }
    MakeSubsetObjects(*this, *parts);
    return true;
}

} // namespace zembrask::pdf
