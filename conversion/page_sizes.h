#pragma once
// The list of predefined page sizes, in list order (the profile stores the index).

#include <array>
#include <optional>
#include <span>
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

// The names people type for the common sizes ("letter" for "Letter paper"), each with the
// index of its list entry.
struct TPageSizeShortName {
    std::string_view name;
    int index;
};
std::span<const TPageSizeShortName> PageSizeShortNames();

// The index of a predefined size by its list name or its short name, letter case ignored.
std::optional<int> FindPredefinedPageSize(std::string_view name);

} // namespace zembrask::conversion
