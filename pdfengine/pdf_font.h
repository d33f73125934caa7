#pragma once
// A font of a document: the PDF objects made when it was added, and the tables text drawing
// needs afterwards (encoding map, widths, kerning pairs). Widths and metrics are in
// thousandths of the em. The font is complete when its New... call returns; saving only
// writes its objects.

#include "pdfengine/pdf_font_cmap.h"
#include "pdfengine/pdf_font_width_lookup.h"
#include "pdfengine/pdf_objects.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::platform {
class FontFace;
struct FontMetrics;
} // namespace zembrask::platform

namespace zembrask::pdf {

class TPDFStructure;

enum class TPDFFontType {
    ftUnknown,
    ftStandard,
    ftTrueTypeRef,
    ftTrueTypeEmbed,
    ftPackaged,
    ftType1,
    ftSubset,
    ftType3,
    ftType1CID,
    ftTrueTypeCID,
    ftCJK
};

// The 14 standard fonts, in the order of their IDs.
enum class TPDFStdFont {
    sfCourier,
    sfCourierBold,
    sfCourierBoldOblique,
    sfCourierOblique,
    sfHelvetica,
    sfHelveticaBold,
    sfHelveticaBoldOblique,
    sfHelveticaOblique,
    sfTimesRoman,
    sfTimesBold,
    sfTimesItalic,
    sfTimesBoldItalic,
    sfSymbol,
    sfZapfDingbats
};

struct TPDFKernPair {
    std::int32_t Match = 0;  // first character * 65536 + second character
    std::int32_t Adjust = 0; // the negated kerning amount, thousandths of the em
};

// Left, top, right, bottom as the font reports them (top above bottom).
struct TPDFFontRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

using TWidthsArray = std::vector<std::int32_t>;

class TPDFFont {
public:
    // store is the document's object store; compress its FCompressFonts.
    TPDFFont(TPDFStructure* store, std::string name, bool compress);
    TPDFFont(const TPDFFont&) = delete;
    TPDFFont& operator=(const TPDFFont&) = delete;

    // ---- making the font; false leaves no PDF object behind ----
    // fontName is a font name string ("Arial [Bold] {1250}"); embed 1: embed unless
    // the licence forbids it (force overrides), 2: always, else refer by name.
    bool NewTrueTypeFont(std::string_view fontName, int embed, bool force, bool loadKernPairs);
    // The face of a font file, embedded whole (unless its licence forbids it), named fontName.
    bool NewTrueTypeFontFromFace(std::unique_ptr<platform::FontFace> face,
                                 std::string_view fontName, bool loadKernPairs);
    bool NewStandardFont(TPDFStdFont stdFont);
    // Subsetted (Type0) and Asian fonts are made by the subset area.
    bool NewSubsettedTrueTypeFont(std::string_view fontName, std::u16string_view subsetChars,
                                  int options);
    bool NewCJKFont(int cjkFontID);

    // ---- used by text drawing ----
    bool CharacterExists(char16_t c) const { return FEncodingCMap.ContainsCode(c); }
    // Width of a character, thousandths of the em; U+00A0 measures as a blank.
    std::int32_t CharWidth(char16_t c);
    // The content-stream bytes of the text: each character's mapping in order; characters
    // without one contribute nothing.
    std::string GetCharacterCodes(std::u16string_view text) const;
    // Extends an automatic subset by the text, then keeps the characters the font can show
    // (and U+00A0; every character for a subsetted font).
    std::u16string FixWideText(std::u16string_view text);
    // The kerning of the pair (thousandths of the em, as written in TJ); 0 when none.
    std::int32_t GetKernAmount(char16_t a, char16_t b) const;
    // Sets the font dictionary's Encoding to the base encoding name and rebuilds the
    // encoding map from it; an empty name removes the entry and keeps the map.
    void SetEncoding(std::string_view baseEncoding);
    // Adds characters to an updatable subset (the subset area sets FSubsetUpdater).
    bool UpdateSubset(std::u16string_view chars);

    // ---- fields ----
    TPDFStructure* FStructure;
    bool FCompress = false;
    std::string FName;       // resource name: "OrvenPDFF" + 8 hexadecimal digits
    std::string FFontName;   // what FontName reports
    std::string FFontFamily; // not set by the fonts made here
    TPDFIndRef* FIndRef = nullptr;
    TPDFFontType FFontType = TPDFFontType::ftUnknown;
    bool FIsEmbedded = false;  // fonts read from loaded files only
    bool FIsSubsetted = false; // fonts read from loaded files only
    std::string FCIDWidths;    // width table of the Asian fonts
    TWidthsArray Widths;       // widths of codes FirstChar..LastChar
    std::int32_t FirstChar = 0;
    std::int32_t LastChar = 0;
    std::int32_t FAscent = 0;
    std::int32_t FDescent = 0;
    std::int32_t FInternalLeading = 0;
    std::int32_t FExternalLeading = 0;
    std::int32_t FHeight = 0;
    std::int32_t FAveCharWidth = 0;
    TPDFFontRect FBound;
    TPDFDictionary* FFontDict = nullptr;
    std::vector<std::string> FToUnicodeSource; // fonts read from loaded files only
    std::vector<std::string> FToUnicodeTarget;
    std::vector<TPDFKernPair> KernPairs; // sorted by Match
    TTolvanePDFLibraryCMap FEncodingCMap;
    TOrvenPDFWidthLookup FWidthLookup;
    std::array<std::uint16_t, 256> FGIDToCID{}; // glyph index 0..255 -> single-byte code
    std::string FCIDSystemInfo;                 // fonts read from loaded files only
    bool FCanUpdate = false;
    bool FAutoUpdate = false;
    std::int32_t FOriginalOptions = 0;
    std::u16string FCurrentSubsetChars;
    bool FHasDescendantFont = false;

    // Extends the subset by the characters; set by the subset area for updatable subsets.
    std::function<bool(TPDFFont&, std::u16string_view)> FSubsetUpdater;

private:
    bool MakeTrueType(std::unique_ptr<platform::FontFace> face, std::string_view fontName,
                      int embed, bool force, bool loadKernPairs);
    // The face's line metrics and box, as the font's own.
    void TakeMetrics(const platform::FontMetrics& m);
    // Codes 0..255 show the characters U+0000..U+00FF.
    void BuildIdentityEncoding();
    // Encoding dictionary on WinAnsiEncoding with the code page's Differences and ToUnicode.
    void AddCodePageEncoding(int codePage);
};

} // namespace zembrask::pdf
