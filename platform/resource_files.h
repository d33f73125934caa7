#pragma once
// The program's data files (resources/): beside the program, in its installed share folder,
// or, in a build that allows it, in the source tree.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zembrask::platform {

// The file's path, or empty when none of the places holds it.
std::filesystem::path FindResourceFile(std::string_view name);

// The whole file's bytes; nothing when it is not found or cannot be read.
std::optional<std::string> ReadResourceFile(std::string_view name);

} // namespace zembrask::platform
