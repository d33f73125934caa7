#pragma once
// Value formats of profile files: how numbers and booleans are read and written.

#include <optional>
#include <string>
#include <string_view>

namespace zembrask::conversion {

// "true"/"false" in any letter case, or a whole number (0 is false); anything else: none.
std::optional<bool> ParseProfileBool(std::string_view text);

// Decimal digits with an optional minus sign, within the range of int.
std::optional<int> ParseProfileInt(std::string_view text);

// A finite decimal number; "," is taken as the decimal separator too.
std::optional<double> ParseProfileReal(std::string_view text);

// At most 6 significant digits, "." as separator: 8.27 -> "8.27", 72 -> "72".
std::string FormatProfileReal(double value);

inline const char* FormatProfileBool(bool value) {
    return value ? "true" : "false";
}

} // namespace zembrask::conversion
