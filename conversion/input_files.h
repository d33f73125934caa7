#pragma once
// Files and folders named by the user (command arguments, the open dialog, a drop) as the
// list of images to convert.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zembrask::conversion {

// Files as given; folders as their files sorted by name (not recursive). Files that are no
// image we can read (`whyNotImage` gives the reason; empty for an image) are left out and
// reported to `skipped` (a missing file too).
std::vector<std::filesystem::path>
ExpandInputs(const std::vector<std::string>& inputs,
             const std::function<std::string(const std::filesystem::path&)>& whyNotImage,
             const std::function<void(const std::filesystem::path&, const std::string&)>& skipped);

} // namespace zembrask::conversion
