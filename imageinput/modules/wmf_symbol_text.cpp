/*
 * Redraws text set in the Symbol font that the libwmf player would otherwise draw itself. Attach
 * swaps the player's draw_text entry for DrawText, keeping the old entry and pointing the player's
 * user_data at the shared State. While wmf_play runs, DrawText hands all other text and turned
 * text back to the player, lets it paint only an opaque background for Symbol text, and records
 * that text as a Run placed in pixels. After playing, DrawOnto draws each Run with a system font
 * over the 24-bit picture. Caps on gathered characters and on glyph work bound both stages.
 */
#include "imageinput/modules/wmf_symbol_text.h"

#include "imageinput/emf_text.h"
#include "platform/code_page.h"
#include "platform/font_fallback.h"
#include "platform/font_service.h"

#include <cmath>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>
#include <libwmf/macro.h>
#include <string>
#include <strings.h>
#include <vector>

namespace zembrask::image {
namespace {

// Characters gathered and glyph pixels drawn at most; text beyond is left out.
constexpr std::size_t kMostCharacters = 100000;
// Work is counted as em times em pixels per glyph, so at an em of 100 pixels the budget allows
// 20000 glyphs.
constexpr double kMaxTextWork = 2e8;

// One Symbol-font text record, decoded and placed on the canvas, waiting to be drawn after the
// player has finished.
struct Run {
    TextFont font;
    std::u32string text;
    double x = 0, y = 0; // start of the baseline, in pixels
    double em = 0;       // pixels
    wmfRGB colour{};
};

// Windows draws a face named Symbol from its symbol character map whatever character set the
// metafile asks for.
bool InSymbolFont(const wmfFont& font) {
    // Either test suffices: the symbol character set, or a face named Symbol in any letter case.
    return font.lfCharSet == platform::kSymbolCharset ||
           (font.lfFaceName && strcasecmp(font.lfFaceName, "Symbol") == 0);
}

// Each byte is taken as the Latin-1 code point of the same value; bytes of 0x80 and up become two
// UTF-8 bytes, for example 0xE9 becomes 0xC3 0xA9. A null pointer gives an empty string.
std::string Utf8FromLatin1(const char* text) {
    std::string out;
    for (; text && *text; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Reads up to the first zero byte, which needs a non-null pointer, and drops bytes that the Symbol
// code page maps to nothing.
std::u32string SymbolText(const char* bytes) {
    std::u32string text;
    for (; *bytes; ++bytes)
        if (auto c = platform::SymbolByteToUnicode(static_cast<std::uint8_t>(*bytes)))
            text += char32_t(*c);
    return text;
}

} // namespace

// playerDraw is the player's own draw_text, saved by Attach; runs keeps Symbol text in drawing
// order; characters is the running total checked against kMostCharacters.
struct WmfSymbolText::State {
    void (*playerDraw)(wmfAPI*, wmfDrawText_t*) = nullptr;
    std::vector<Run> runs;
    std::size_t characters = 0;
};

namespace {

// The player's device coordinates to pixels, as its gd canvas places them.
bool ToPixels(const wmf_gd_t& device, const wmfDrawText_t& text, Run& run) {
    // Maps the player's bounding box linearly onto the canvas. For example, with a box from (0,0)
    // to (1000,500) and a 200 by 100 canvas, the point (500,250) lands at (100,50) and a font
    // height of 50 gives an em of 10 pixels. An empty or inverted box, or a non-finite result,
    // leaves the run unplaced.
    const double spanX = double(device.bbox.BR.x) - device.bbox.TL.x;
    const double spanY = double(device.bbox.BR.y) - device.bbox.TL.y;
    if (!(spanX > 0) || !(spanY > 0))
        return false;
    run.x = (text.pt.x - device.bbox.TL.x) / spanX * device.width;
    run.y = (text.pt.y - device.bbox.TL.y) / spanY * device.height;
    run.em = text.font_height / spanY * device.height;
    return std::isfinite(run.x) && std::isfinite(run.y) && std::isfinite(run.em);
}

// Called by the player for each text record. The State is reached through the user_data that
// Attach set.
void DrawText(wmfAPI* api, wmfDrawText_t* text) {
    auto& state = *static_cast<WmfSymbolText::State*>(api->user_data);
    const wmfFont* font = text->dc ? WMF_DC_FONT(text->dc) : nullptr;
    // Turned text stays with the player, which can turn its glyphs.
    if (!font || !text->str || !InSymbolFont(*font) || font->lfEscapement != 0) {
        state.playerDraw(api, text);
        return;
    }
    // The copy keeps the original's position, font and device context, so the background box lands
    // where the text would have gone.
    if (WMF_DC_OPAQUE(text->dc)) {
        // The player fills the text's background; a space draws no glyph over it.
        char space[] = " ";
        wmfDrawText_t background = *text;
        background.str = space;
        state.playerDraw(api, &background);
    }
    Run run;
    run.text = SymbolText(text->str);
    // A run that decodes to nothing, would push the total past kMostCharacters, or cannot be
    // placed is dropped whole. The player has not drawn its glyphs, so that text does not appear.
    if (run.text.empty() || state.characters + run.text.size() > kMostCharacters ||
        !ToPixels(*WMF_GD_GetData(api), *text, run))
        return;
    // A weight of 600 or more counts as bold.
    run.font = {Utf8FromLatin1(font->lfFaceName), font->lfWeight >= 600, font->lfItalic != 0};
    run.colour = *WMF_DC_TEXTCOLOR(text->dc);
    state.characters += run.text.size();
    state.runs.push_back(std::move(run));
}

// Mixes linearly with rounding: over black, a white colour at coverage 128 gives (255 * 128 + 127)
// / 255 = 128. Points outside the picture are ignored. Each pixel is three bytes, stored blue,
// green, red.
void Blend(TImageBitmap& picture, int x, int y, std::uint8_t coverage, const wmfRGB& c) {
    if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height())
        return;
    std::uint8_t* p = picture.Scanline(y) + std::size_t(x) * 3;
    const auto mix = [coverage](std::uint8_t under, std::uint8_t over) {
        return std::uint8_t((under * (255 - coverage) + over * coverage + 127) / 255);
    };
    p[0] = mix(p[0], c.b), p[1] = mix(p[1], c.g), p[2] = mix(p[2], c.r);
}

} // namespace

// The State is allocated here so that Attach can hand its address to the player. The address stays
// fixed because the object cannot be copied.
WmfSymbolText::WmfSymbolText() : state_(std::make_unique<State>()) {}

WmfSymbolText::~WmfSymbolText() = default;

// Saves the player's draw_text before replacing it, so DrawText can forward to it.
void WmfSymbolText::Attach(wmfAPI* api) {
    auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
    state_->playerDraw = functions->draw_text;
    api->user_data = state_.get();
    functions->draw_text = DrawText;
}

// A single work budget covers all runs. Once it is exceeded, drawing stops entirely and the
// remaining glyphs and runs are left out.
void WmfSymbolText::DrawOnto(TImageBitmap& picture) const {
    GlyphRenderer glyphs;
    double work = 0;
    for (const Run& run : state_->runs) {
        // The face is the one that shows the characters, the named face when it does.
        TextFont face = run.font;
        const std::string family = platform::FamilyShowingText(
            {face.faceName, face.bold, face.italic, platform::kDefaultCharset}, run.text, false);
        if (!family.empty())
            face.faceName = family;
        // A run whose face cannot be selected is skipped.
        if (!glyphs.Select(face, -run.em))
            continue;
        // The pen starts at the run's baseline start and moves right by each glyph's advance; y
        // stays fixed.
        const double em = glyphs.EmPixels();
        double x = run.x;
        for (char32_t ch : run.text) {
            work += em * em;
            if (work > kMaxTextWork)
                return;
            glyphs.Draw(ch, x, run.y, [&](int px, int py, std::uint8_t coverage) {
                Blend(picture, px, py, coverage, run.colour);
            });
            x += glyphs.Advance(ch);
        }
    }
}

} // namespace zembrask::image
