#pragma once
// File names in the order file managers show them: scan2 before scan10, letters without
// regard to case, by the collation of the user's locale.

#include <filesystem>
#include <locale>
#include <string_view>
#include <vector>

namespace zembrask::conversion {

// Whether the file name `a` comes before `b`. The name without its extension decides first
// (img.jpg before img1.jpg), then the extension. Within each, runs of digits compare as
// numbers and runs of other characters, lower-cased, by the locale's collation; a number
// comes before text. Names equal by those rules are ordered by fewer leading zeros, then by
// their bytes, so no two different names tie.
bool NaturalLess(std::string_view a, std::string_view b, const std::locale& locale);

// The environment's locale (LC_ALL, LC_COLLATE, LANG), or the classic one when it names a
// locale this system does not have.
std::locale EnvironmentLocale();

// Sorts by file name in that order; files of one name (in different folders) by their path.
void SortNaturally(std::vector<std::filesystem::path>& files, const std::locale& locale);

} // namespace zembrask::conversion
