/*
 * Finds the home and Documents folders from environment variables, the password database and the
 * XDG user-dirs file, each lookup falling back to the next.
 */
#include "platform/special_folders.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace zembrask::platform {

namespace fs = std::filesystem;

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return fs::temp_directory_path();
}

namespace {

// Reads XDG_DOCUMENTS_DIR="$HOME/..." from ~/.config/user-dirs.dirs, as xdg-user-dirs writes it.
fs::path DocumentsFromUserDirs(const fs::path& home) {
    fs::path config = home / ".config";
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
        // Only a line that starts with the key and ends with its own closing quote counts. The
        // size test stops a bare key's opening quote from serving as the closing one.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // For XDG_DOCUMENTS_DIR="$HOME/Docs" the value loses "$HOME", "/Docs" becomes "Docs", and
        // the result is home/Docs. A relative value not under $HOME is skipped.
        if (value.rfind("$HOME", 0) == 0)
            return home / fs::path(value.substr(5)).relative_path();
        if (!value.empty() && value.front() == '/')
            return value;
    }
    return {};
}

} // namespace

fs::path DocumentsFolder() {
    if (const char* docs = std::getenv("XDG_DOCUMENTS_DIR"); docs && *docs)
        return docs;
    fs::path home = HomeFolder();
    if (fs::path fromFile = DocumentsFromUserDirs(home); !fromFile.empty())
        return fromFile;
    return home / "Documents";
}

} // namespace zembrask::platform
