#pragma once
// The current profile of the window: its path, whether a file exists there, and the
// profile commands without their dialogs.

#include "conversion/profile_file.h"
#include "conversion/settings_model.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zembrask::app {

// A name without an extension gets ".xml".
std::filesystem::path WithProfileExtension(std::filesystem::path name);

class TProfileSession {
public:
    explicit TProfileSession(conversion::TSettingsModel& model) : model_(model) {}

    const std::filesystem::path& Path() const { return path_; }
    // A file exists at the current path.
    bool ProjectValid() const;

    // Loads `file` and makes it current. Nothing changes unless it was loaded.
    conversion::TProfileLoadResult Open(const std::filesystem::path& file);
    // Makes `name` current, resets the settings and writes them there. Returns an empty
    // text or why the file could not be written.
    std::string New(const std::filesystem::path& name,
                    const std::optional<std::string>& defaultOutputFolder);
    std::string Save() const;
    // Writes the settings to `name`; the current path stays.
    std::string SaveAs(const std::filesystem::path& name) const;

private:
    conversion::TSettingsModel& model_;
    std::filesystem::path path_;
};

} // namespace zembrask::app
