#pragma once
// Whether a conversion would write its PDF over one of the images it reads. Checked before
// anything is written, by the front ends (to refuse early) and by the driver.

#include "conversion/settings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zembrask::conversion {

// The input image that the output path would replace (the same file through any path or
// link), or nothing. Time-stamped names beside an existing file never replace it.
std::optional<std::filesystem::path>
InputReplacedByOutput(const TGeneralSettings& general,
                      const std::vector<std::filesystem::path>& images);

// What to tell the user about it, after the input's name.
std::string OutputIsInputMessage();

} // namespace zembrask::conversion
