// A TrueType font of the system, referred to by name or with its whole file embedded, with
// single-byte codes: WinAnsiEncoding, or WinAnsiEncoding with the code page's Differences.
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_font_encoding.h"
#include "pdfengine/pdf_font_name.h"
#include "pdfengine/pdf_font_tables.h"
#include "pdfengine/pdf_structure.h"
#include "platform/code_page.h"
#include "platform/font_service.h"

#include <algorithm>
#include <cmath>

namespace zembrask::pdf {

namespace {

// Bits of the descriptor's Flags: the charset chooses symbolic or nonsymbolic, and fixed pitch is
// added on top.
constexpr int kFlagFixedPitch = 1;
constexpr int kFlagSymbolic = 4;
constexpr int kFlagNonsymbolic = 32;
// The MissingWidth written into every descriptor.
constexpr int kMissingWidth = 750;

struct TRealised {
    TFontNameParts Parts;
    std::unique_ptr<platform::FontFace> Face;
    int CodePage = 1252; // the code page byte codes are read in
    // Set when the face reports the symbol charset; byte codes are then taken as characters
    // themselves.
    bool Symbol = false;
};

// The character a single-byte code shows in the realised font.
std::optional<char32_t> CodeCharacter(const TRealised& r, int code) {
    // A symbol font takes the code as the character; otherwise the byte is read in the code page
    // and may have no character.
    if (r.Symbol)
        return static_cast<char32_t>(code);
    auto u = platform::CodePageByteToUnicode(r.CodePage, static_cast<std::uint8_t>(code));
    if (!u)
        return std::nullopt;
    return static_cast<char32_t>(*u);
}

// A symbol font's glyphs sit in the private area at F000 + code.
char32_t GlyphCharacter(const TRealised& r, char32_t ch) {
    // Applies only when the face lacks the plain character below 0x100: 0x41 becomes 0xF041.
    if (r.Symbol && r.Face->GlyphIndex(ch) == 0 && ch < 0x100)
        return 0xF000 + ch;
    return ch;
}

void FillGIDToCID(TPDFFont& font, const TRealised& r) {
    // 0xFFFF marks glyphs that no code reaches. Only glyph indices 0..255 are recorded, and
    // because codes run upward, a later code overwrites an earlier one for the same glyph.
    font.FGIDToCID.fill(0xFFFF);
    for (int code = 0; code < 256; ++code) {
        auto ch = CodeCharacter(r, code);
        if (!ch)
            continue;
        const std::uint32_t gid = r.Face->GlyphIndex(GlyphCharacter(r, *ch));
        if (gid <= 255)
            font.FGIDToCID[gid] = static_cast<std::uint16_t>(code);
    }
}

void LoadKerning(TPDFFont& font, const platform::FontFace& face) {
    for (const auto& p : face.KernPairs()) {
        // Pairs beyond 16-bit characters and zero adjustments are dropped.
        if (p.first > 0xFFFF || p.second > 0xFFFF || p.amount == 0)
            continue;
        // Match packs the first and second characters, so A,V (0x41, 0x56) gives 0x00410056; the
        // amount is stored negated.
        const auto match = static_cast<std::int32_t>((static_cast<std::uint32_t>(p.first) << 16) |
                                                     static_cast<std::uint32_t>(p.second));
        font.KernPairs.push_back({match, -p.amount});
    }
    // Stable sorting by Match keeps duplicate pairs in the font's order.
    std::stable_sort(
        font.KernPairs.begin(), font.KernPairs.end(),
        [](const TPDFKernPair& a, const TPDFKernPair& b) { return a.Match < b.Match; });
}

TPDFIndRef* MakeFontFile(TPDFStructure& s, const std::vector<std::uint8_t>& data, bool compress) {
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    TPDFStream* stream = s.NewStream(bytes, compress);
    // Length1 is the byte count before any compression that FCompress asks for.
    stream->Dictionary()->Add("Length1", s.NewNumeric(static_cast<double>(data.size())));
    const auto number = s.OnNewIndObj(stream);
    return s.NewIndirectRef(number.ObjNum, number.GenNum);
}

TPDFDictionary* MakeDescriptor(TPDFStructure& s, const platform::FontMetrics& m,
                               const std::string& pdfName, TPDFIndRef* fontFile) {
    int flags = m.charset == platform::kSymbolCharset ? kFlagSymbolic : kFlagNonsymbolic;
    if (m.fixedPitch)
        flags += kFlagFixedPitch;
    auto* d = s.NewDictionary();
    d->Add("Type", s.NewCommonName("FontDescriptor"));
    d->Add("FontName", s.NewName(pdfName));
    d->Add("FontBBox", s.NewIntArray({m.bbox.left, m.bbox.bottom, m.bbox.right, m.bbox.top}));
    d->Add("Flags", s.NewNumeric(flags));
    d->Add("MissingWidth", s.NewNumeric(kMissingWidth));
    d->Add("StemV", s.NewNumeric(0));
    // Unlike the subset descriptor, the italic angle is written unrounded.
    d->Add("ItalicAngle", s.NewNumeric(m.italicAngle));
    d->Add("CapHeight", s.NewNumeric(m.ascent));
    d->Add("Ascent", s.NewNumeric(m.ascent));
    d->Add("Descent", s.NewNumeric(-std::abs(m.descent)));
    d->Add("MaxWidth", s.NewNumeric(m.maxCharWidth));
    d->Add("AvgWidth", s.NewNumeric(m.aveCharWidth));
    // A referenced font has no font file, so FontFile2 is left out.
    if (fontFile)
        d->Add("FontFile2", fontFile);
    return d;
}

} // namespace

bool TPDFFont::NewTrueTypeFont(std::string_view fontName, int embed, bool force,
                               bool loadKernPairs) {
    const TFontNameParts parts = ParseFontName(fontName);
    // The character set comes from the code page in braces, and is 1 when there is none.
    platform::FontRequest request{parts.FaceName, parts.Bold, parts.Italic,
                                  CharsetOfCodePage(parts)};
    return MakeTrueType(platform::FontFace::Open(request), fontName, embed, force, loadKernPairs);
}

bool TPDFFont::NewTrueTypeFontFromFace(std::unique_ptr<platform::FontFace> face,
                                       std::string_view fontName, bool loadKernPairs) {
    // A face passed in directly always takes the embedded path (embed 1) with force off, so a
    // restricted fsType makes creation fail.
    return MakeTrueType(std::move(face), fontName, 1, false, loadKernPairs);
}

void TPDFFont::TakeMetrics(const platform::FontMetrics& m) {
    FAscent = m.ascent;
    // The descent is stored negative whatever sign the face reports.
    FDescent = -std::abs(m.descent);
    FInternalLeading = m.internalLeading;
    FExternalLeading = m.externalLeading;
    FHeight = m.height;
    FAveCharWidth = m.aveCharWidth;
    FBound = {m.bbox.left, m.bbox.top, m.bbox.right, m.bbox.bottom};
}

bool TPDFFont::MakeTrueType(std::unique_ptr<platform::FontFace> face, std::string_view fontName,
                            int embed, bool force, bool loadKernPairs) {
    // Every check up to the font data read returns before any member or object is touched.
    if (!face || !FStructure->OnNewIndObj)
        return false;
    TRealised r;
    r.Parts = ParseFontName(fontName);
    r.Face = std::move(face);
    const platform::FontMetrics& m = r.Face->Metrics();
    r.Symbol = m.charset == platform::kSymbolCharset;
    // A code page of 0, from "{}" or unreadable digits, keeps 1252 for reading codes.
    if (r.Parts.HasCodePage && r.Parts.CodePage != 0)
        r.CodePage = r.Parts.CodePage;
    // Embed values 1 and 2 embed the font file; any other value only refers to the system font.
    const bool embedded = embed == 1 || embed == 2;
    // A restricted fsType blocks embedding unless force is set.
    if (embedded && platform::EmbeddingRestricted(m.fsType) && !force)
        return false;
    // A font with PostScript outlines is no TrueType program: embedded as one it would make
    // the file unreadable.
    if (embedded && !m.trueTypeOutlines)
        return false;

    // An empty font program would be written as an embedded font that no reader can use.
    std::vector<std::uint8_t> fontData;
    if (embedded) {
        fontData = r.Face->FontData();
        if (fontData.empty())
            return false;
    }

    FFontName = std::string(fontName);
    FillGIDToCID(*this, r);
    KernPairs.clear();
    if (loadKernPairs)
        LoadKerning(*this, *r.Face);

    TPDFStructure& s = *FStructure;
    // Objects are numbered in this order: font file, descriptor, optional ToUnicode, then the font
    // dictionary, which comes last once all its entries are in.
    TPDFIndRef* fontFile = embedded ? MakeFontFile(s, fontData, FCompress) : nullptr;
    FFontType = embedded ? TPDFFontType::ftTrueTypeEmbed : TPDFFontType::ftTrueTypeRef;
    const std::string pdfName = PDFFontName(r.Parts);
    TPDFDictionary* descriptor = MakeDescriptor(s, m, pdfName, fontFile);
    const auto descNumber = s.OnNewIndObj(descriptor);
    TakeMetrics(m);

    FFontDict = s.NewDictionary();
    FFontDict->Add("Type", s.NewCommonName("Font"));
    FFontDict->Add("Subtype", s.NewCommonName("TrueType"));
    FFontDict->Add("BaseFont", s.NewName(pdfName));
    // Symbol fonts get identity codes and no Encoding entry; a code page adds an Encoding
    // dictionary in place of the plain WinAnsiEncoding name.
    if (r.Symbol) {
        BuildIdentityEncoding();
    } else if (!r.Parts.HasCodePage) {
        FFontDict->Add("Encoding", s.NewCommonName("WinAnsiEncoding"));
        BuildEncodingMap(FEncodingCMap, "WinAnsiEncoding", {});
    } else {
        AddCodePageEncoding(r.Parts.CodePage);
    }
    // Codes are single bytes: firstChar 32 and lastChar 65533 give 32..255, and LastChar is never
    // below FirstChar.
    FirstChar = std::clamp(m.firstChar, 0, 255);
    LastChar = std::clamp(m.lastChar, FirstChar, 255);
    std::vector<std::int64_t> widths;
    Widths.clear();
    for (int c = FirstChar; c <= LastChar; ++c) {
        auto ch = CodeCharacter(r, c);
        // Codes without a character get width 0; FWidthLookup is keyed by the Unicode value, not
        // by the byte code.
        const int w = ch ? r.Face->AdvanceWidth(GlyphCharacter(r, *ch)) : 0;
        Widths.push_back(w);
        widths.push_back(w);
        if (ch && *ch <= 0xFFFF)
            FWidthLookup.AddWidth(static_cast<std::uint16_t>(*ch), w);
    }
    FFontDict->Add("FirstChar", s.NewNumeric(FirstChar));
    FFontDict->Add("LastChar", s.NewNumeric(LastChar));
    FFontDict->Add("Widths", s.NewIntArray(widths));
    FFontDict->Add("FontDescriptor", s.NewIndirectRef(descNumber.ObjNum, descNumber.GenNum));
    const auto number = s.OnNewIndObj(FFontDict);
    FIndRef = s.NewIndirectRef(number.ObjNum, number.GenNum);
    return true;
}

void TPDFFont::BuildIdentityEncoding() {
    // Clears first so no earlier mapping survives, then maps each byte 0..255 to itself.
    FEncodingCMap.Clear();
    FEncodingCMap.AddCodespaceRange(0, 255, 1);
    for (std::uint32_t c = 0; c < 256; ++c)
        FEncodingCMap.AddMapping(2, c, std::string(1, static_cast<char>(c)));
}

void TPDFFont::AddCodePageEncoding(int codePage) {
    TPDFStructure& s = *FStructure;
    auto* encoding = s.NewDictionary();
    encoding->Add("Type", s.NewCommonName("Encoding"));
    encoding->Add("BaseEncoding", s.NewCommonName("WinAnsiEncoding"));
    const std::string_view table = CodePageDifferences(codePage);
    // A code page with no table still gets an Encoding dictionary, but with no Differences and no
    // ToUnicode.
    if (table.empty()) {
        FFontDict->Add("Encoding", encoding);
        BuildEncodingMap(FEncodingCMap, "WinAnsiEncoding", {});
        return;
    }
    // The table is PDF array text decoded into objects, then read back as code and name pairs for
    // both the encoding map and the ToUnicode CMap.
    auto* differences = dynamic_cast<TPDFArray*>(s.Decode(table));
    encoding->Add("Differences", differences);
    const auto entries = ReadDifferences(differences);
    BuildEncodingMap(FEncodingCMap, "WinAnsiEncoding", entries);
    TPDFStream* toUnicode = s.NewStream(CodePageToUnicodeCMap(entries), false);
    // ToUnicode is numbered here, before MakeTrueType numbers the font dictionary.
    const auto number = s.OnNewIndObj(toUnicode);
    FFontDict->Add("ToUnicode", s.NewIndirectRef(number.ObjNum, number.GenNum));
    FFontDict->Add("Encoding", encoding);
}

} // namespace zembrask::pdf
