/*
 * Finds an installed family with a glyph for every drawn character of a text. The requested font
 * is opened and checked first. Failing that, fontconfig sorts fonts against the request plus the
 * text's character set. Its coverage data, and optionally the TrueType format, filter the
 * candidates without opening them. At most eight distinct families are then reopened by name, and
 * the first whose real face has every glyph is kept.
 */
#include "platform/font_fallback.h"

#include "platform/fontconfig_handles.h"

#include <algorithm>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <vector>

namespace zembrask::platform {
namespace {

// Characters that need a glyph of their own: controls are never drawn.
std::vector<char32_t> Drawn(std::u32string_view text) {
    // Drops C0 controls and DEL; characters from 0x80 upward are kept, C1 controls included.
    std::vector<char32_t> chars;
    for (char32_t c : text)
        if (c >= 0x20 && c != 0x7F)
            chars.push_back(c);
    return chars;
}

// Glyph 0 is the missing glyph, so any character mapping to it fails. An empty list passes once
// the outline condition holds.
bool FaceShows(const FontFace& face, const std::vector<char32_t>& chars, bool trueTypeOutlines) {
    if (trueTypeOutlines && !face.Metrics().trueTypeOutlines)
        return false;
    for (char32_t c : chars)
        if (face.GlyphIndex(c) == 0)
            return false;
    return true;
}

bool Shows(const FontRequest& request, const std::vector<char32_t>& chars, bool trueTypeOutlines) {
    auto face = FontFace::Open(request);
    return face && FaceShows(*face, chars, trueTypeOutlines);
}

// A cheap pre-filter from fontconfig's own data that opens no file. The format must be exactly
// "TrueType", so fonts with other outline formats are excluded when trueTypeOutlines is set.
bool CandidateShows(FcPattern* font, const std::vector<char32_t>& chars, bool trueTypeOutlines) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !has)
        return false;
    for (char32_t c : chars)
        if (!FcCharSetHasChar(has, c))
            return false;
    FcChar8* format = nullptr;
    return !trueTypeOutlines ||
           (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch && format &&
            std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0);
}

// Families in fontconfig's order of preference for the request and the characters.
std::vector<std::string> RankedFamilies(const FontRequest& request,
                                        const std::vector<char32_t>& chars, bool trueTypeOutlines) {
    std::vector<std::string> families;
    Pattern pattern(FcPatternCreate());
    std::unique_ptr<FcCharSet, CharSetFree> wanted(FcCharSetCreate());
    Config config(FcInitLoadConfigAndFonts());
    if (!pattern || !wanted || !config)
        return families;
    for (char32_t c : chars)
        FcCharSetAddChar(wanted.get(), c);
    AddRequest(pattern.get(), request);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    // If substitution fails, the result is an empty list and no fallback is tried.
    if (!FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern))
        return families;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetFree> sorted(
        FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return families;
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcChar8* family = nullptr;
        if (!CandidateShows(font, chars, trueTypeOutlines) ||
            FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !family)
            continue;
        std::string name(reinterpret_cast<const char*>(family));
        // Several styles of one family collapse to the first, best-ranked entry.
        if (std::find(families.begin(), families.end(), name) == families.end())
            families.push_back(std::move(name));
    }
    return families;
}

} // namespace

std::string FamilyShowingText(const FontRequest& request, std::u32string_view text,
                              bool trueTypeOutlines) {
    const std::vector<char32_t> chars = Drawn(text);
    // An empty text leaves chars empty, so any face that opens counts and the request's name is
    // returned.
    if (Shows(request, chars, trueTypeOutlines))
        return request.faceName;
    // The family name must lead back to a face that shows the text when asked for by name;
    // a few candidates are enough, each costs a font lookup.
    constexpr std::size_t kMostTried = 8;
    const std::vector<std::string> families = RankedFamilies(request, chars, trueTypeOutlines);
    for (std::size_t i = 0; i < families.size() && i < kMostTried; ++i) {
        const std::string& family = families[i];
        FontRequest fallback = request;
        fallback.faceName = family;
        // The candidate is checked again by opening the family by name. Fontconfig may resolve
        // that name to another style or file than the candidate that passed its coverage data.
        if (Shows(fallback, chars, trueTypeOutlines))
            return family;
    }
    return {};
}

} // namespace zembrask::platform
