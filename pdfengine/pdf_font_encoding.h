#pragma once
// Single-byte encodings of simple fonts: the encoding map built from a base encoding and a
// Differences array, and the ToUnicode map of a code-page font.

#include "pdfengine/pdf_font_cmap.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zembrask::pdf {

class TPDFArray;

// One glyph name of a Differences array with the code it is given.
struct TDifference {
    int Code = 0;
    std::string Name;
};

// The codes and names of a Differences array; codes outside 0..255 are dropped.
std::vector<TDifference> ReadDifferences(const TPDFArray* differences);

// The Unicode value of a glyph name: the Adobe Glyph List, "Cnn" (decimal) or "uniXXXX".
// 0 when the name is not understood.
char16_t GlyphUnicode(std::string_view name);

// Rebuilds map: the base encoding's codes (MacRomanEncoding, else WinAnsiEncoding), then the
// differences; the codespace spans the lowest to highest code seen.
void BuildEncodingMap(TTolvanePDFLibraryCMap& map, std::string_view baseEncoding,
                      const std::vector<TDifference>& differences);

// The ToUnicode CMap text of a code-page font: one bfchar entry per difference.
std::string CodePageToUnicodeCMap(const std::vector<TDifference>& differences);

} // namespace zembrask::pdf
