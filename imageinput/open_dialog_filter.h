#pragma once
// The file-type filter of the image open dialogs: caption and pattern pairs joined by "|".

#include "imageinput/image_format_registry.h"

#include <span>
#include <string>

namespace zembrask::image {

// English captions; the text is converted to the dialog's own filter form where the dialog is made.
std::string BuildStrFilter(std::span<const TImageFormatInfo> registry);
std::string BuildStrFilter(); // from ImageFormatRegistry()

} // namespace zembrask::image
