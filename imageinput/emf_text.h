#pragma once
// Glyphs of metafile text, rendered with FreeType from the system font fontconfig finds for
// the metafile's face name (a fallback when that face is not installed).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zembrask::image {

struct TextFont {
    std::string faceName; // UTF-8
    bool bold = false;
    bool italic = false;
    auto operator<=>(const TextFont&) const = default;
};

// Called per covered pixel of a glyph: device x, y and the coverage, 1 to 255.
using CoveragePaint = std::function<void(int, int, std::uint8_t)>;

class GlyphRenderer {
public:
    GlyphRenderer();
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // A positive height is the character cell's, a negative one the em's, in pixels.
    // False when no font can be had.
    bool Select(const TextFont& font, double height);
    double EmPixels() const { return em_; }
    double Ascent() const;  // pixels above the baseline
    double Descent() const; // pixels below it, positive
    double Advance(char32_t ch);
    // The glyph with its origin on the baseline at x, y.
    void Draw(char32_t ch, double x, double y, const CoveragePaint& paint);

    struct Faces;

private:
    std::unique_ptr<Faces> faces_;
    void* face_ = nullptr; // the selected FT_Face, owned by faces_
    double em_ = 0;
};

} // namespace zembrask::image
