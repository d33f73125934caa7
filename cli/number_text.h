#pragma once
// Whole option values as numbers: nothing before or after the number is taken.

#include <optional>
#include <string_view>

namespace zembrask::cli {

std::optional<int> ParseInt(std::string_view text);
// Finite numbers only.
std::optional<double> ParseNumber(std::string_view text);

} // namespace zembrask::cli
