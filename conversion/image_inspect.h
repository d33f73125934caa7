#pragma once
// What the conversion needs to know of an image file before reading it.

#include "conversion/conversion_ports.h"

#include <filesystem>
#include <string>

namespace zembrask::conversion {

// Format by content; frames of a GIF (and its looping marker) or pages of a TIFF or DCX.
TImageFileInfo InspectImageFile(const std::filesystem::path& file);

// The image list's test: a format that can be read, whose content agrees with the extension.
bool IsConvertibleImage(const std::filesystem::path& file);
// Why a file fails that test, in the user's words; empty when it passes.
std::string WhyNotConvertible(const std::filesystem::path& file);

} // namespace zembrask::conversion
