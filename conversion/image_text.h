#pragma once
// Text recognised on an image, placed as the image is shown: positions are fractions of the
// upright image (0, 0 its top-left corner, 1, 1 its bottom-right), so the text follows the
// image into whatever rectangle the layout gives it.

#include <string>
#include <vector>

namespace zembrask::conversion {

struct TImageWord {
    std::string text; // UTF-8
    double left = 0, top = 0, right = 0, bottom = 0;
    double baseline = 0;
};

struct TImageText {
    std::vector<TImageWord> words; // in reading order
    std::string text;              // UTF-8, as the recogniser laid it out
};

} // namespace zembrask::conversion
