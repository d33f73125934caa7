#pragma once
// Invisible text over an image (render mode 3), one run per word, each set on its baseline
// and scaled horizontally to its box, so that selecting in a viewer covers the printed word.

#include <span>
#include <string>
#include <string_view>

namespace zembrask::pdf {

// Positions are fractions of the image as shown: 0, 0 its top-left corner, 1, 1 its
// bottom-right.
struct TPDFTextWord {
    std::u16string text;
    double left = 0, top = 0, right = 0, bottom = 0;
    double baseline = 0;
};

// The image's rectangle in points, origin bottom left.
struct TPDFTextBox {
    double left = 0, bottom = 0, width = 0, height = 0;
};

// The content-stream operators that show the words in the glyphless font (resource name
// fontName) over the box, wrapped in q/Q so the page's text state is left as it was; empty
// when no word has anything to show.
std::string TextLayerOperators(std::span<const TPDFTextWord> words, std::string_view fontName,
                               const TPDFTextBox& box);

} // namespace zembrask::pdf
