#pragma once
// The password-protection options of zembrask-convert. Passwords never come from the command
// line itself (other users can read it): they come from a file, standard input or the
// environment, and are never printed.

#include "conversion/settings.h"
#include "conversion/settings_model.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zembrask::cli {

struct TSecurityOptions {
    std::optional<conversion::TEncryptAlgorithm> encrypt;
    std::optional<std::string> userPasswordFile;  // "-": standard input
    std::optional<std::string> ownerPasswordFile; // "-": standard input
    bool allowPrint = false;
    bool allowCopy = false;
};

// When args[i] is a security option: consumes it (and its value, advancing i) and returns
// true; error is set when its value is wrong. Otherwise returns false.
bool ParseSecurityOption(const std::vector<std::string>& args, std::size_t& i,
                         TSecurityOptions& options, std::string& error);

// The value of an environment variable, or nullptr.
using TEnvironment = std::function<const char*(const char*)>;

// Applies the options after the profile and the other options: --encrypt turns encryption on
// with its strength; a password file turns it on and ticks its pair with the first line of
// the file in both fields; ZEMBRASK_USER_PASSWORD / ZEMBRASK_OWNER_PASSWORD stand in for a
// missing file while encryption is on; --allow-print / --allow-copy tick their boxes.
// Returns a usage error (never holding a password), or empty.
std::string ApplySecurityOptions(const TSecurityOptions& options, conversion::TSettingsModel& model,
                                 std::istream& in, const TEnvironment& environment);

// The lines of the usage text for these options.
extern const char* const kSecurityUsage;

} // namespace zembrask::cli
