#pragma once
// The font of invisible text layers: a Type0 font (Identity-H, codes are UTF-16 code units)
// whose descendant CIDFontType2 embeds a TrueType font of our own making with one empty
// glyph, which every code shows. Text in it draws nothing and takes no system font, while a
// reader still finds, selects and copies it through its ToUnicode map.

#include <cstdint>
#include <vector>

namespace zembrask::pdf {

class TPDFIndRef;
class TPDFStructure;

// Every code advances this many thousandths of the em.
inline constexpr int kGlyphlessAdvance = 500;
// The font's ascent and descent, thousandths of the em, as its descriptor states them.
inline constexpr int kGlyphlessAscent = 800;
inline constexpr int kGlyphlessDescent = -200;

// The TrueType font file: .notdef and one empty glyph, both kGlyphlessAdvance wide.
std::vector<std::uint8_t> GlyphlessTrueType();

// Makes the font's objects in the store; the Type0 font's reference.
TPDFIndRef* MakeGlyphlessFont(TPDFStructure& store);

} // namespace zembrask::pdf
