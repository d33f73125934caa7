/*
 * Turns metafile text into glyph coverage through FreeType. Select finds a system font file for a
 * face name with bold and italic, opens it once into a cache, and sizes it for the requested
 * height. Ascent, Descent, Advance and Draw all use the face from the last successful Select. With
 * no face they give zero or draw nothing, so Select must come first, and again after any failure.
 */
#include "imageinput/emf_text.h"

#include "platform/font_service.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace zembrask::image {
namespace {

// Text taller than this is drawn at this size; glyph bitmaps stay small.
constexpr double kLargestEm = 1000;
constexpr double kDefaultEm = 16; // a height of 0 asks for the default size
// Faces looked up by name; past this, further names take the default face.
constexpr std::size_t kMostFonts = 32;

struct LibraryCloser {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

FT_Face AsFace(void* face) {
    return static_cast<FT_Face>(face);
}

} // namespace

// Owns the FreeType library and every opened face; the library is declared first, so it is
// destroyed after the faces that belong to it.
struct GlyphRenderer::Faces {
    std::unique_ptr<FT_LibraryRec_, LibraryCloser> library;
    // Null for a font that could not be had, so it is not looked for again.
    std::map<TextFont, std::unique_ptr<FT_FaceRec_, FaceCloser>> byFont;
};

GlyphRenderer::GlyphRenderer() : faces_(std::make_unique<Faces>()) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0)
        faces_->library.reset(lib);
}

GlyphRenderer::~GlyphRenderer() = default;

bool GlyphRenderer::Select(const TextFont& font, double height) {
    // Cleared first so a failed Select leaves no face for the later calls.
    face_ = nullptr;
    if (!faces_->library)
        return false;
    // Once the cache holds kMostFonts keys, an unseen font is looked up under the empty TextFont;
    // that key may still be added, so the map can hold one entry more.
    const TextFont key =
        faces_->byFont.size() < kMostFonts || faces_->byFont.contains(font) ? font : TextFont{};
    auto found = faces_->byFont.find(key);
    if (found == faces_->byFont.end()) {
        FT_Face face = nullptr;
        const auto system = platform::FontFace::Open(
            {key.faceName, key.bold, key.italic, platform::kDefaultCharset});
        if (system && FT_New_Face(faces_->library.get(), system->File().c_str(),
                                  system->FaceIndex(), &face) == 0) {
            // Unicode map first, symbol map as fallback; if both fail the face is still cached and
            // used.
            if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
                FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
        }
        found = faces_->byFont.emplace(key, face).first;
    }
    FT_Face face = found->second.get();
    if (!face || !FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return false;
    // Example: height 20 on a face with 2048 units per em, ascender 1854 and descender -434 gives
    // a cell of 2288 units and an em of 20 * 2048 / 2288, about 17.9 pixels.
    double em = std::abs(height);
    const double cell = double(face->ascender) - face->descender;
    if (height > 0 && cell > 0)
        em = height * face->units_per_EM / cell;
    // Also catches a NaN height, since every comparison with NaN is false.
    if (!(em >= 0.5))
        em = kDefaultEm;
    em_ = std::min(em, kLargestEm);
    // 26.6 fixed point at 72 dpi, so one point is one pixel; 17.9 becomes 1146.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(em_ * 64)), 72, 72) != 0)
        return false;
    face_ = face;
    return true;
}

double GlyphRenderer::Ascent() const {
    const FT_Face f = AsFace(face_);
    return f ? em_ * f->ascender / f->units_per_EM : 0;
}

double GlyphRenderer::Descent() const {
    const FT_Face f = AsFace(face_);
    return f ? -em_ * f->descender / f->units_per_EM : 0;
}

double GlyphRenderer::Advance(char32_t ch) {
    const FT_Face f = AsFace(face_);
    if (!f || FT_Load_Char(f, ch, FT_LOAD_DEFAULT) != 0)
        return 0;
    return f->glyph->advance.x / 64.0;
}

void GlyphRenderer::Draw(char32_t ch, double x, double y, const CoveragePaint& paint) {
    const FT_Face f = AsFace(face_);
    if (!f || FT_Load_Char(f, ch, FT_LOAD_RENDER) != 0)
        return;
    const FT_GlyphSlot g = f->glyph;
    const FT_Bitmap& bm = g->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || !bm.buffer)
        return;
    // bitmap_top counts upward from the baseline while device y grows downward, hence the
    // subtraction.
    const int left = int(std::lround(x)) + g->bitmap_left;
    const int top = int(std::lround(y)) - g->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
        const unsigned char* line = bm.buffer + std::ptrdiff_t(row) * bm.pitch;
        for (unsigned col = 0; col < bm.width; ++col)
            if (line[col])
                paint(left + int(col), top + int(row), line[col]);
    }
}

} // namespace zembrask::image
