#pragma once
// The list of predefined page sizes, in list order (the profile stores the index).

#include <array>
#include <optional>
#include <string_view>

namespace zembrask::conversion {

struct TPredefinedPageSize {
    std::string_view name;
    std::string_view sizeText; // "width x height" in inches, two decimals
};

inline constexpr int kPredefinedSizeCount = 37;
inline constexpr int kA4Index = 9;

const std::array<TPredefinedPageSize, kPredefinedSizeCount>& PredefinedPageSizes();

struct TParsedPageSize {
    double width = 0;
    double height = 0;
};

// Splits "8.27x11.69" at the first "x"; a missing "x" gives 0 x 0, an unreadable side 0.
TParsedPageSize ParsePageSizeText(std::string_view text);

// The index of a predefined size by name, letter case ignored.
std::optional<int> FindPredefinedPageSize(std::string_view name);

} // namespace zembrask::conversion
