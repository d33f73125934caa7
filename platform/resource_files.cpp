/*
 * Looks for a named data file in a fixed order of folders and reads it whole; the first folder
 * holding a regular file of that name wins.
 */
#include "platform/resource_files.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace zembrask::platform {

namespace fs = std::filesystem;

fs::path FindResourceFile(std::string_view name) {
    std::error_code ec;
    // When this link cannot be read, only a compiled-in folder is tried.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::vector<fs::path> candidates;
    if (!ec) {
        candidates.push_back(exe.parent_path() / "resources");
        candidates.push_back(exe.parent_path() / ".." / "share" / "zembrask" / "resources");
    }
#ifdef ZEMBRASK_RESOURCE_DIR
    candidates.push_back(ZEMBRASK_RESOURCE_DIR);
#endif
    for (const auto& dir : candidates)
        if (fs::is_regular_file(dir / name, ec))
            return dir / name;
    return {};
}

std::optional<std::string> ReadResourceFile(std::string_view name) {
    const fs::path path = FindResourceFile(name);
    if (path.empty())
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed without eof, so it gives nothing;
    // an empty file gives an empty string.
    if (!in.good() && !in.eof())
        return std::nullopt;
    return bytes;
}

} // namespace zembrask::platform
