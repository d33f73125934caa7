#pragma once
// Which installed family can show a text: the one asked for, or another that has a glyph
// for every character, as a desktop falls back when a font lacks them.

#include "platform/font_service.h"

#include <string>
#include <string_view>

namespace zembrask::platform {

// The request's own face name when its font shows every character of text; otherwise the
// first family fontconfig ranks for the request that does. trueTypeOutlines: only fonts
// that can be embedded as a TrueType program count. Empty when no installed font can.
std::string FamilyShowingText(const FontRequest& request, std::u32string_view text,
                              bool trueTypeOutlines);

} // namespace zembrask::platform
