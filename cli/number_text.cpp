/*
 * Turns a whole option value into an int or a finite double with std::from_chars; any character
 * left over makes the result empty.
 */
#include "cli/number_text.h"

#include <charconv>
#include <cmath>

namespace zembrask::cli {

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A leading + or space fails, since from_chars takes neither, and 3000000000 fails as out of
    // range for int.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace zembrask::cli
