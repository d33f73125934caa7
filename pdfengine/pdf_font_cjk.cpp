// The two predefined Asian fonts (IDs 1-8): Type0 fonts over CIDFontType0 fonts that the
// reader supplies, codes being the characters' UTF-16 values; nothing is embedded.

#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_structure.h"

#include <array>
#include <span>

namespace zembrask::pdf {
namespace {

// Fixed data of one predefined Asian face: the names and encoding for the font dictionaries, the
// CIDSystemInfo values, the descriptor metrics and the W array runs.
struct TCJKFace {
    const char* Name;
    const char* Encoding;
    const char* Ordering;
    int Supplement;
    int Ascent, CapHeight, Descent;
    std::array<std::int64_t, 4> BBox;
    std::span<const std::int64_t> W; // runs "first last width" of half-width CIDs
};

// Japan1 has two half-width runs, CIDs 1-95 and 231-389, while Korea1 has only the first.
constexpr std::array<std::int64_t, 6> kJapaneseW{1, 95, 500, 231, 389, 500};
constexpr std::array<std::int64_t, 3> kKoreanW{1, 95, 500};

// Half-width Latin (and, in Japan1, half-width katakana) at 500; the rest takes DW 1000.
const TCJKFace kJapanese{"HeiseiKakuGo-W5",      "UniJIS-UCS2-H", "Japan1", 4, 752, 737, -221,
                         {-92, -250, 1010, 922}, kJapaneseW};
const TCJKFace kKorean{"HYGoThic-Medium",     "UniKS-UCS2-H", "Korea1", 1, 880, 880, -120,
                       {-6, -145, 1003, 880}, kKoreanW};

constexpr std::array<std::uint8_t, 12> kPanose{0x08, 0x01, 0x02, 0x0B, 0x06, 0x00,
                                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Id modulo 4 picks the style: ids 1 and 5 are plain, 2 and 6 bold, 3 and 7 bold italic, and 4 and
// 8 italic.
const char* StyleOf(int id) {
    switch (id % 4) {
    case 2:
        return ",Bold";
    case 3:
        return ",BoldItalic";
    case 0:
        return ",Italic";
    default:
        return "";
    }
}

// Measuring widths: blocks of the high byte and 256 big-endian widths; 0 means 1000.
std::string MeasuringWidths(bool japanese) {
    std::string table;
    // Appends one block: the high byte, then 512 zero bytes with 500 set for the codes from..to,
    // so every other code in the block measures 1000.
    auto block = [&table](std::uint8_t high, char16_t from, char16_t to) {
        table += char(high);
        std::string widths(512, '\0');
        for (char16_t c = from; c <= to; ++c) {
            widths[2 * (c & 0xFF)] = char(500 >> 8);
            widths[2 * (c & 0xFF) + 1] = char(500 & 0xFF);
        }
        table += widths;
    };
    // Printable ASCII U+0020-U+007E is half width for both faces, and the Japanese table adds
    // U+FF61-U+FF9F.
    block(0x00, 0x0020, 0x007E);
    if (japanese)
        block(0xFF, 0xFF61, 0xFF9F);
    return table;
}

// Registers obj as an indirect object and returns a reference to its object and generation
// numbers.
TPDFIndRef* RefTo(TPDFStructure& s, TPDFObject* obj) {
    const auto n = s.OnNewIndObj(obj);
    return s.NewIndirectRef(n.ObjNum, n.GenNum);
}

void FillDescriptor(TPDFStructure& s, TPDFDictionary* d, const TCJKFace& f, const std::string& name,
                    bool bold) {
    d->Add("Type", s.NewCommonName("FontDescriptor"));
    d->Add("FontName", s.NewName(name));
    d->Add("ItalicAngle", s.NewNumeric(0));
    d->Add("StemV", s.NewNumeric(bold ? 140 : 80));
    d->Add("XHeight", s.NewNumeric(553));
    auto* style = s.NewDictionary();
    style->Add("Panose",
               s.NewString(std::string(kPanose.begin(), kPanose.end()), TPDFStringMode::smHex));
    d->Add("Style", style);
    d->Add("Ascent", s.NewNumeric(f.Ascent));
    d->Add("CapHeight", s.NewNumeric(f.CapHeight));
    d->Add("Descent", s.NewNumeric(f.Descent));
    d->Add("Flags", s.NewNumeric(4));
    d->Add("FontBBox", s.NewIntArray(f.BBox));
}

} // namespace

bool TPDFFont::NewCJKFont(int cjkFontID) {
    // Ids 1-4 are Japanese and 5-8 Korean. The check comes before any object is made, so a false
    // result leaves nothing in the store.
    if (cjkFontID < 1 || cjkFontID > 8 || !FStructure || !FStructure->OnNewIndObj)
        return false;
    TPDFStructure& s = *FStructure;
    const bool japanese = cjkFontID <= 4;
    const TCJKFace& f = japanese ? kJapanese : kKorean;
    const std::string style = StyleOf(cjkFontID);
    const std::string styled = f.Name + style;

    auto* type0 = s.NewDictionary();
    auto* cidFont = s.NewDictionary();
    auto* descriptor = s.NewDictionary();
    // All three objects are registered first, so their references exist before the dictionaries
    // that point at them are filled.
    FIndRef = RefTo(s, type0);
    TPDFIndRef* cidRef = RefTo(s, cidFont);
    TPDFIndRef* descriptorRef = RefTo(s, descriptor);

    type0->Add("Type", s.NewCommonName("Font"));
    type0->Add("DescendantFonts", s.NewArray({cidRef}));
    // The Type0 name joins face, encoding and style; id 2 gives
    // HeiseiKakuGo-W5-UniJIS-UCS2-H,Bold, while the CID font and descriptor use
    // HeiseiKakuGo-W5,Bold.
    type0->Add("BaseFont", s.NewName(std::string(f.Name) + "-" + f.Encoding + style));
    type0->Add("Subtype", s.NewCommonName("Type0"));
    type0->Add("Encoding", s.NewName(f.Encoding));

    cidFont->Add("Type", s.NewCommonName("Font"));
    cidFont->Add("DW", s.NewNumeric(1000));
    auto* info = s.NewDictionary();
    // A string Supplement is no valid CIDSystemInfo; readers want the integer.
    info->Add("Supplement", s.NewNumeric(f.Supplement));
    info->Add("Ordering", s.NewString(f.Ordering));
    info->Add("Registry", s.NewString("Adobe"));
    cidFont->Add("CIDSystemInfo", info);
    cidFont->Add("FontDescriptor", descriptorRef);
    cidFont->Add("BaseFont", s.NewName(styled));
    cidFont->Add("Subtype", s.NewCommonName("CIDFontType0"));
    cidFont->Add("W", s.NewIntArray(f.W));

    // Bold is true for both the Bold and the BoldItalic styles.
    FillDescriptor(s, descriptor, f, styled, style.find("Bold") != std::string::npos);

    FFontDict = type0;
    FFontName = styled;
    FFontType = TPDFFontType::ftCJK;
    FAscent = 880;
    FDescent = -120;
    FCIDWidths = MeasuringWidths(japanese);
    // Every UTF-16 code unit maps to its own two big-endian bytes (U+3042 to 0x30 0x42). This
    // matches the UCS2 encoding, so GetCharacterCodes writes text as UTF-16BE.
    FEncodingCMap.AddCodespaceRange(0x0000, 0xFFFF, 2);
    for (std::uint32_t c = 0; c <= 0xFFFF; ++c)
        FEncodingCMap.AddMapping(2, c, std::string{char(c >> 8), char(c & 0xFF)});
    return true;
}

} // namespace zembrask::pdf
