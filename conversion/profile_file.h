#pragma once
// Profile files: every setting of the wizard as UTF-8 XML under the groups DocInfo,
// PageSetting, PageLayout, Watermarks and Security.

#include "conversion/settings_model.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace zembrask::conversion {

enum class TProfileStatus {
    psLoaded,     // applied
    psMissing,    // no file at the path: nothing changed
    psEmpty,      // no root element: nothing changed
    psUnreadable, // not XML, or the file cannot be read: nothing changed, see message
};

struct TProfileLoadResult {
    TProfileStatus status = TProfileStatus::psLoaded;
    std::string message; // why, when unreadable
};

// Applies a profile through the model, so the model's own change rules run.
TProfileLoadResult LoadProfile(const std::filesystem::path& path, TSettingsModel& model);
TProfileLoadResult LoadProfileFromBytes(std::span<const std::uint8_t> bytes, TSettingsModel& model);

// Writes every setting into the profile at `path`, keeping the rest of an existing file.
// Passwords are written empty. Returns an empty text or the reason it failed.
std::string SaveProfile(const std::filesystem::path& path, const TConversionSettings& settings);

// The profile as a fresh document (what SaveProfile writes when no file exists yet).
std::string ProfileText(const TConversionSettings& settings);

} // namespace zembrask::conversion
