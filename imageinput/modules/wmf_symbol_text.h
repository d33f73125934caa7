#pragma once
// Text in the Symbol font. libwmf draws text byte by byte from a face of its own and leaves
// out every byte above 0x7F, so "7n \xA3 5n" loses its less-than-or-equal sign. Text in that
// font is read through the Symbol code page instead and drawn from a system font that has its
// characters, over the player's picture once the player is done.

#include "imageinput/image_bitmap.h"

#include <libwmf/api.h>
#include <memory>

namespace zembrask::image {

class WmfSymbolText {
public:
    WmfSymbolText();
    ~WmfSymbolText();
    WmfSymbolText(const WmfSymbolText&) = delete;
    WmfSymbolText& operator=(const WmfSymbolText&) = delete;

    // Takes over the player's text drawing for text in the Symbol font. The player must not
    // play once this object is gone.
    void Attach(wmfAPI* api);
    // Draws the text gathered while playing onto the player's picture (24-bit).
    void DrawOnto(TImageBitmap& picture) const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace zembrask::image
