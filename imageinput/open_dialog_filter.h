#pragma once
// The file-type filters of the image open dialogs, as records the dialog puts in its own form.

#include "imageinput/image_format_registry.h"

#include <span>
#include <string>
#include <vector>

namespace zembrask::image {

struct TOpenDialogFilter {
    std::string caption;               // English, without its patterns
    std::vector<std::string> patterns; // "*.jpg", lower case
    bool operator==(const TOpenDialogFilter&) const = default;
};

// "Common Graphic Files" (the first extension of each readable format), "All Files", JPEG,
// then every other readable format in registry order, then the video types.
std::vector<TOpenDialogFilter> OpenDialogFilters(std::span<const TImageFormatInfo> registry);
std::vector<TOpenDialogFilter> OpenDialogFilters(); // from ImageFormatRegistry()

} // namespace zembrask::image
