// The 14 standard fonts: a Type1 font dictionary naming the font, never embedded; widths and
// metrics come from the fonts' published metrics.
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_font_encoding.h"
#include "pdfengine/pdf_font_tables.h"
#include "pdfengine/pdf_structure.h"
#include "platform/code_page.h"

namespace zembrask::pdf {

namespace {

// Maps each nonzero Unicode value of the platform symbol table to the single byte first plus its
// index; the codespace spans first to first plus table size minus 1, and zero entries get no
// mapping.
void BuildSymbolMap(TTolvanePDFLibraryCMap& map, int first) {
    const auto unicode = platform::SymbolCodeToUnicode();
    map.AddCodespaceRange(static_cast<std::uint32_t>(first),
                          static_cast<std::uint32_t>(first + unicode.size() - 1), 1);
    for (std::size_t i = 0; i < unicode.size(); ++i)
        if (unicode[i] != 0)
            map.AddMapping(2, unicode[i], std::string(1, static_cast<char>(first + i)));
}

// Maps every code first..last to the same single byte.
void BuildIdentityMap(TTolvanePDFLibraryCMap& map, int first, int last) {
    map.AddCodespaceRange(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last), 1);
    for (int c = first; c <= last; ++c)
        map.AddMapping(2, static_cast<std::uint32_t>(c), std::string(1, static_cast<char>(c)));
}

} // namespace

bool TPDFFont::NewStandardFont(TPDFStdFont stdFont) {
    const int id = static_cast<int>(stdFont);
    const TStdFontMetrics* m = StandardFontMetrics(id);
    // Fails for IDs outside 0..13, which have no metrics, or when the structure cannot number
    // objects; nothing is changed then.
    if (!m || !FStructure->OnNewIndObj)
        return false;
    TPDFStructure& s = *FStructure;
    FFontDict = s.NewDictionary();
    FFontDict->Add("Type", s.NewCommonName("Font"));
    FFontDict->Add("Subtype", s.NewCommonName("Type1"));
    FFontDict->Add("BaseFont", s.NewName(std::string(m->BaseFont)));
    // Symbol and ZapfDingbats keep their built-in encoding, so only the other fonts get a
    // WinAnsiEncoding entry.
    const bool text = stdFont != TPDFStdFont::sfSymbol && stdFont != TPDFStdFont::sfZapfDingbats;
    if (text)
        FFontDict->Add("Encoding", s.NewCommonName("WinAnsiEncoding"));
    const auto number = s.OnNewIndObj(FFontDict);
    FIndRef = s.NewIndirectRef(number.ObjNum, number.GenNum);

    FFontType = TPDFFontType::ftStandard;
    FFontName = std::string(m->BaseFont);
    FHeight = 1000;
    FAscent = m->Ascent;
    FDescent = m->Descent;
    FBound = {m->BBox.Left, m->BBox.Top, m->BBox.Right, m->BBox.Bottom};
    FirstChar = m->FirstChar;
    LastChar = m->LastChar;
    // Widths holds one entry per code FirstChar..LastChar, copied from the metrics table.
    Widths.assign(m->Widths.begin(), m->Widths.end());
    // The encoding map follows the Encoding entry: WinAnsi for text fonts, the platform Unicode
    // table for Symbol and identity byte codes for ZapfDingbats.
    if (text)
        BuildEncodingMap(FEncodingCMap, "WinAnsiEncoding", {});
    else if (stdFont == TPDFStdFont::sfSymbol)
        BuildSymbolMap(FEncodingCMap, FirstChar);
    else
        BuildIdentityMap(FEncodingCMap, FirstChar, LastChar);
    return true;
}

} // namespace zembrask::pdf
