/*
 * Finds and reads installed fonts through fontconfig and FreeType. FontFace::Open turns a request
 * into a file and face index using a private fontconfig configuration. It opens them with a
 * FreeType library instance of the face's own, then re-reads the metrics for the request so bold,
 * italic and charset follow what was asked. Metrics come from the OS/2, hhea and post tables and
 * FreeType's face fields, scaled to thousandths of the em. FontData returns the file's bytes; for
 * a collection it cuts out or rebuilds the chosen face.
 */
#include "platform/font_service.h"

#include "codecs/truetype_tables.h"
#include "platform/fontconfig_handles.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_ADVANCES_H

#include <cmath>
#include <fstream>
#include <map>

namespace zembrask::platform {
namespace {

// Font files larger than this are not fonts a PDF should carry.
constexpr std::uintmax_t kMaxFontFileSize = 256u << 20;

// These deleters let unique_ptr release the FreeType handles on every return path.
struct LibraryFree {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceFree {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryFree>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceFree>;

// The language whose fonts a Windows character set asks for; fontconfig prefers them
// when it has to substitute.
const char* CharsetLanguage(int charset) {
    // Charsets not listed, including 0 and the default 1, get no language, so fontconfig
    // substitutes by family and style alone.
    switch (charset) {
    case 128:
        return "ja";
    case 129:
    case 130:
        return "ko";
    case 134:
        return "zh-cn";
    case 136:
        return "zh-tw";
    case 161:
        return "el";
    case 162:
        return "tr";
    case 163:
        return "vi";
    case 177:
        return "he";
    case 178:
        return "ar";
    case 186:
        return "lt";
    case 204:
        return "ru";
    case 222:
        return "th";
    case 238:
        return "pl";
    default:
        return nullptr;
    }
}

int Thousandths(long units, int unitsPerEm) {
    // Rounds to the nearest unit: 1638 units in a 2048-unit em give 799.8, which rounds to 800.
    // unitsPerEm is never 0 here, because OpenFile rejects faces with units_per_EM of 0.
    return int(std::lround(double(units) * 1000.0 / unitsPerEm));
}

bool HasTable(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    // A null buffer asks only for the table's length; an error or a length of 0 both count as
    // absent.
    return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

std::vector<std::uint8_t> LoadTable(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    // The first call learns the size, and the second reads the table into a buffer of that size.
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0)
        return {};
    std::vector<std::uint8_t> bytes(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length) != 0)
        return {};
    return bytes;
}

bool HasCharmap(FT_Face face, FT_Encoding encoding) {
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == encoding)
            return true;
    return false;
}

void ReadOs2(FT_Face face, FontMetrics& m) {
    // FreeType's face ascender and descender are the defaults; a version of 0xFFFF marks a face
    // without a real OS/2 table.
    int em = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    long winAscent = face->ascender, winDescent = -face->descender;
    long typoAscent = face->ascender, typoDescent = face->descender;
    long lineGap = hhea ? hhea->Line_Gap : 0;
    if (os2 && os2->version != 0xFFFF) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
        typoAscent = os2->sTypoAscender;
        typoDescent = os2->sTypoDescender;
        m.aveCharWidth = Thousandths(os2->xAvgCharWidth, em);
        m.fsType = os2->fsType;
        m.capHeight = os2->version >= 2 ? Thousandths(os2->sCapHeight, em) : 0;
    }
    m.ascent = Thousandths(typoAscent, em);
    // The descent is always stored as negative, whatever sign the font gives it.
    m.descent = -std::abs(Thousandths(typoDescent, em));
    // For example, win ascent 1854 plus win descent 434 is 2288 in a 2048 em. That gives a height
    // of 1117 and an internal leading of 117.
    m.height = Thousandths(winAscent + winDescent, em);
    m.internalLeading = std::max(0, m.height - 1000);
    if (hhea) {
        long hheaBox = hhea->Ascender - hhea->Descender;
        // The line gap is reduced by how far the win box exceeds the hhea box, with a floor of 0.
        // If the two boxes are equal, a gap of 67 units in a 2048 em gives 33.
        m.externalLeading =
            std::max(0, Thousandths(lineGap - ((winAscent + winDescent) - hheaBox), em));
        m.maxCharWidth = Thousandths(hhea->advance_Width_Max, em);
    }
    // Without an OS/2 table of version 2 or later, the cap height falls back to the ascent.
    if (m.capHeight == 0)
        m.capHeight = m.ascent;
}

// The first and last single-byte codes the character map covers (a symbol font's at U+F0xx).
void ReadCodeRange(FT_Face face, FontMetrics& m) {
    bool symbol = m.charset == kSymbolCharset;
    FT_ULong base = symbol ? 0xF000 : 0;
    std::optional<FT_ULong> first, last;
    FT_UInt glyph = 0;
    // Codes come in ascending order, and the loop stops past base + 0xFF or when no character is
    // left. For example, a symbol font covering U+F020..U+F0FF gives firstChar 32 and lastChar
    // 255. With nothing in range, both fields keep their defaults.
    for (FT_ULong ch = FT_Get_First_Char(face, &glyph); glyph != 0 && ch <= base + 0xFF;
         ch = FT_Get_Next_Char(face, ch, &glyph)) {
        if (ch < base)
            continue;
        if (!first)
            first = ch - base;
        last = ch - base;
    }
    if (first) {
        m.firstChar = int(*first);
        m.lastChar = int(*last);
    }
}

FontMetrics ReadMetrics(FT_Face face, const FontRequest& request) {
    FontMetrics m;
    int em = face->units_per_EM;
    // A font counts as symbol only if it has an MS Symbol charmap and no Unicode one.
    bool symbol = HasCharmap(face, FT_ENCODING_MS_SYMBOL) && !HasCharmap(face, FT_ENCODING_UNICODE);
    m.charset = symbol ? kSymbolCharset
                       : (request.charset == kDefaultCharset ? kAnsiCharset : request.charset);
    ReadOs2(face, m);
    ReadCodeRange(face, m);
    // The order is left, top, right, bottom, so yMax comes before yMin.
    m.bbox = {Thousandths(face->bbox.xMin, em), Thousandths(face->bbox.yMax, em),
              Thousandths(face->bbox.xMax, em), Thousandths(face->bbox.yMin, em)};
    if (const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST)))
        m.italicAngle = double(post->italicAngle) / 65536.0;
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);
    // Like the Windows font mapper, a style the family lacks is simulated, so the font
    // keeps the style asked for.
    m.bold = request.bold || (face->style_flags & FT_STYLE_FLAG_BOLD);
    m.italic = request.italic || (face->style_flags & FT_STYLE_FLAG_ITALIC);
    // Only faces with a glyf table count as TrueType outlines.
    m.trueTypeOutlines = HasTable(face, TTAG_glyf);
    return m;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // A missing, empty or over-256 MiB file gives nothing, and so does a short read.
    if (ec || size == 0 || size > kMaxFontFileSize)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return std::nullopt;
    return bytes;
}

// The face of a collection as a font of its own: the data from its directory to the end,
// offsets lowered by what was cut off; rebuilt table by table when some of its tables lie
// before its directory and cutting would lose them.
std::vector<std::uint8_t> CollectionMember(std::span<const std::uint8_t> ttc, int index) {
    auto offsets = codecs::ReadCollectionOffsets(ttc);
    if (!offsets || index < 0 || std::size_t(index) >= offsets->size())
        return {};
    // The member's table directory starts at its offset. The cut copy keeps everything from there
    // on, with offsets lowered by start through ShiftTableOffsets.
    std::uint32_t start = (*offsets)[std::size_t(index)];
    if (start < ttc.size()) {
        std::vector<std::uint8_t> cut(ttc.begin() + start, ttc.end());
        if (codecs::ShiftTableOffsets(cut, start)) {
            auto dir = codecs::ReadTableDirectory(cut);
            bool whole = dir.has_value();
            // Each listed table must still be found inside the cut bytes. If any table lay before
            // the directory, the lookup fails and the font is rebuilt instead.
            for (const auto& t : dir ? dir->tables : std::vector<codecs::TableRecord>{})
                whole = whole && codecs::FindTable(cut, *dir, t.tag).has_value();
            if (whole)
                return cut;
        }
    }
    auto rebuilt = codecs::ExtractCollectionFont(ttc, std::size_t(index));
    // A bad header, an index out of range or a failed rebuild all give empty bytes.
    return rebuilt ? std::move(*rebuilt) : std::vector<std::uint8_t>{};
}

struct Match {
    std::filesystem::path file;
    int index = 0;
};

// FcFontMatch returns its best match even when the family differs, so the caller may get a
// substitute font.
std::optional<Match> FindFontFile(const FontRequest& request) {
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    AddRequest(pattern.get(), request);
    if (const char* lang = CharsetLanguage(request.charset))
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // A configuration of our own per query: fontconfig's process-wide one is never
    // released, and a private one is safe to use from any thread.
    Config config(FcInitLoadConfigAndFonts());
    if (!config || !FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern))
        return std::nullopt;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return std::nullopt;
    Match match{reinterpret_cast<const char*>(file), 0};
    // The return value is not checked: a match without an index keeps face 0.
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &match.index);
    return match;
}

} // namespace

// The library is declared before the face, so the face is destroyed first, as FreeType needs.
struct FontFace::Impl {
    Library library;
    Face face;
    std::filesystem::path file;
    int faceIndex = 0;
    std::string family;
    FontMetrics metrics;
};

bool EmbeddingRestricted(std::uint16_t fsType) {
    // Bit 1 restricts; bits 2 and 3 (preview, editable) are less restrictive and win.
    return (fsType & 0x000E) == 0x0002;
}

// OpenFile reads metrics for the face as it is. They are then replaced with metrics for the
// request, so simulated bold or italic and the requested charset are kept.
std::unique_ptr<FontFace> FontFace::Open(const FontRequest& request) {
    auto match = FindFontFile(request);
    if (!match)
        return nullptr;
    auto face = OpenFile(match->file, match->index);
    if (face)
        face->impl_->metrics = ReadMetrics(face->impl_->face.get(), request);
    return face;
}

std::unique_ptr<FontFace> FontFace::OpenFile(const std::filesystem::path& file, int faceIndex) {
    auto impl = std::make_unique<Impl>();
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
        return nullptr;
    // The library is handed to impl before the face opens, so every later early return frees it.
    impl->library.reset(lib);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), faceIndex, &face) != 0)
        return nullptr;
    impl->face.reset(face);
    // Bitmap-only faces and faces with a zero em are rejected, since Thousandths divides by the
    // em.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return nullptr;
    // Unicode is preferred and MS Symbol is the fallback; if both fail, FreeType's own default
    // charmap stays.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
    impl->file = file;
    impl->faceIndex = faceIndex;
    impl->family = face->family_name ? face->family_name : "";
    FontRequest asIs{impl->family, false, false, kDefaultCharset};
    impl->metrics = ReadMetrics(face, asIs);
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

const std::string& FontFace::FamilyName() const {
    return impl_->family;
}
const std::filesystem::path& FontFace::File() const {
    return impl_->file;
}
int FontFace::FaceIndex() const {
    return impl_->faceIndex;
}
const FontMetrics& FontFace::Metrics() const {
    return impl_->metrics;
}

std::uint32_t FontFace::GlyphIndex(char32_t ch) const {
    FT_Face face = impl_->face.get();
    FT_UInt glyph = FT_Get_Char_Index(face, ch);
    // In symbol fonts, a code below 0x100 is retried in the U+F000 area: 'A' (0x41) is looked up
    // as U+F041.
    if (glyph == 0 && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL &&
        ch < 0x100)
        glyph = FT_Get_Char_Index(face, 0xF000 + ch);
    return glyph;
}

int FontFace::AdvanceWidth(char32_t ch) const {
    FT_Face face = impl_->face.get();
    FT_Fixed advance = 0;
    // A missing character uses glyph 0's advance. The call uses unscaled font units, and an error
    // gives 0.
    if (FT_Get_Advance(face, GlyphIndex(ch), FT_LOAD_NO_SCALE, &advance) != 0)
        return 0;
    return Thousandths(advance, face->units_per_EM);
}

std::vector<KernPair> FontFace::KernPairs() const {
    FT_Face face = impl_->face.get();
    // Only the kern table is read; pairs from other tables are not seen.
    auto kern = LoadTable(face, TTAG_kern);
    auto glyphPairs = codecs::ReadKernTable(kern);
    std::vector<KernPair> pairs;
    if (glyphPairs.empty())
        return pairs;
    // The lowest character of each glyph names it.
    std::map<FT_UInt, char32_t> charOf;
    FT_UInt glyph = 0;
    for (FT_ULong ch = FT_Get_First_Char(face, &glyph); glyph != 0;
         ch = FT_Get_Next_Char(face, ch, &glyph))
        charOf.emplace(glyph, char32_t(ch));
    for (const auto& p : glyphPairs) {
        auto left = charOf.find(p.left), right = charOf.find(p.right);
        if (left != charOf.end() && right != charOf.end() && p.value != 0)
            pairs.push_back(
                {left->second, right->second, Thousandths(p.value, face->units_per_EM)});
    }
    return pairs;
}

std::vector<std::uint8_t> FontFace::FontData() const {
    auto bytes = ReadFile(impl_->file);
    if (!bytes)
        return {};
    if (codecs::IsFontCollection(*bytes))
        return CollectionMember(*bytes, impl_->faceIndex);
    return std::move(*bytes);
}

// FcFontList lists only fonts whose family matches the pattern, so unlike FcFontMatch no
// substitute counts. An empty name gives false.
bool IsFontInstalled(std::string_view family) {
    std::string name(family);
    Pattern pattern(FcPatternCreate());
    if (!pattern || name.empty())
        return false;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    Config config(FcInitLoadConfigAndFonts());
    std::unique_ptr<FcObjectSet, ObjectSetFree> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!config || !objects)
        return false;
    std::unique_ptr<FcFontSet, FontSetFree> set(
        FcFontList(config.get(), pattern.get(), objects.get()));
    return set && set->nfont > 0;
}

// Adds the family, regular or bold weight, roman or italic slant, and scalable fonts only. The
// charset is not added here; FindFontFile adds its language separately.
void AddRequest(FcPattern* pattern, const FontRequest& request) {
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(request.faceName.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
}

} // namespace zembrask::platform
