#pragma once
// The default profile: its built-in template, the profile folder and the start-up choice
// of the profile to open.

#include <filesystem>
#include <optional>
#include <string>

namespace zembrask::conversion {

// The template written at first start, line by line, CR LF line ends. The output path is
// the Linux stand-in "~/My PDF" written as an absolute path.
std::string DefaultProfileText();

// Documents/Zembrask (created, one level, when missing); the folder of `exeName` when no
// Documents folder is known.
std::filesystem::path GetProfileFolder(const std::filesystem::path& exeName);

// Writes the default profile into the profile folder when it is missing there, then picks
// the profile to open: that file, else "default.xml" beside the program, else none.
std::optional<std::filesystem::path> PrepareStartupProfile(const std::filesystem::path& exeName);

} // namespace zembrask::conversion
