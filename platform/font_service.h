#pragma once
// System fonts by face name, style and Windows character set, found through fontconfig and
// read through FreeType: the metrics, glyphs, widths, kerning and file data the engine needs
// to describe and embed a TrueType font. Every size is in thousandths of the em.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::platform {

// Windows character-set numbers the engine asks for.
inline constexpr int kAnsiCharset = 0;
inline constexpr int kDefaultCharset = 1;
inline constexpr int kSymbolCharset = 2;

struct FontRequest {
    std::string faceName; // UTF-8
    bool bold = false;
    bool italic = false;
    int charset = kDefaultCharset;
};

struct FontBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct FontMetrics {
    int ascent = 0;  // typographic, positive
    int descent = 0; // typographic, negative
    int internalLeading = 0;
    int externalLeading = 0;
    int height = 0; // ascent + descent of the line box, positive
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int capHeight = 0;
    int firstChar = 32; // single-byte codes the font reports
    int lastChar = 255;
    double italicAngle = 0; // degrees, counter-clockwise from vertical
    FontBox bbox;
    bool fixedPitch = false;
    bool bold = false; // the style actually realised
    bool italic = false;
    int charset = kAnsiCharset;   // kSymbolCharset for a font with a symbol character map
    std::uint16_t fsType = 0;     // OS/2 embedding-licence flags
    bool trueTypeOutlines = true; // false: CFF outlines, not embeddable as a TrueType file
};

// Restricted-licence embedding with no less restrictive bit beside it.
bool EmbeddingRestricted(std::uint16_t fsType);

struct KernPair {
    char32_t first = 0;
    char32_t second = 0;
    int amount = 0; // negative moves the second character closer
};

class FontFace {
public:
    // The font fontconfig finds for the request: the face asked for, or its substitute
    // when the name is unknown. Nothing only when the system has no usable font at all.
    static std::unique_ptr<FontFace> Open(const FontRequest& request);
    // A face read from a font file (the first face of a collection unless told otherwise).
    static std::unique_ptr<FontFace> OpenFile(const std::filesystem::path& file, int faceIndex = 0);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& FamilyName() const; // of the realised face
    const std::filesystem::path& File() const;
    int FaceIndex() const;
    const FontMetrics& Metrics() const;

    // 0 when the font has no glyph for the character.
    std::uint32_t GlyphIndex(char32_t ch) const;
    // Advance width of the character's glyph (of glyph 0 when it has none).
    int AdvanceWidth(char32_t ch) const;
    // Pairs of the font's kern table, by character, in the font's order.
    std::vector<KernPair> KernPairs() const;
    // The font's file data; for a face of a collection, a font of its own whose table
    // offsets count from its first byte. Empty when the file cannot be read.
    std::vector<std::uint8_t> FontData() const;

    struct Impl;

private:
    explicit FontFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Whether a family of exactly this name (letter case aside) is installed, substitutes aside.
bool IsFontInstalled(std::string_view family);

} // namespace zembrask::platform
