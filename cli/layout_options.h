#pragma once
// The page look options of zembrask-convert: placement in the cell, orientation per page,
// image-sized pages, margins, captions, page numbers and bookmarks.

#include "conversion/settings_model.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zembrask::cli {

using TSettingsChanges = std::vector<std::function<void(conversion::TSettingsModel&)>>;

// When args[i] is one of these options: consumes it (and its value, advancing i), adds its
// change and returns true; error is set when its value is wrong. Otherwise returns false.
bool ParseLayoutOption(const std::vector<std::string>& args, std::size_t& i,
                       TSettingsChanges& changes, std::string& error);

// A length with its unit (1cm, 0.5in, 10mm, 12pt) in inches; none when not one.
std::optional<double> ParseLengthInches(std::string_view text);

// The lines of the usage text for these options.
extern const char* const kLayoutUsage;

} // namespace zembrask::cli
