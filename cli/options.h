#pragma once
// The command line of zembrask-convert: parsed into settings changes applied in the order
// given, after the profile.

#include "cli/security_options.h"
#include "cli/watermark_options.h"
#include "conversion/settings_model.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zembrask::cli {

struct TCliOptions {
    std::vector<std::string> inputs;
    std::optional<std::string> profile;
    std::optional<std::string> saveProfile;
    std::vector<std::function<void(conversion::TSettingsModel&)>> changes; // in order
    TSecurityOptions security;   // applied after the changes
    TWatermarkOptions watermark; // applied after the changes
    bool help = false;
    bool version = false;
    bool quiet = false;
    bool progress = false; // a progress line even when standard error is no terminal
    bool skipUnreadable = false;
    std::string recognitionLanguages;              // as given to --ocr
    std::optional<std::string> recognisedTextFile; // --ocr-text
    bool listRecognitionLanguages = false;
};

struct TParseResult {
    TCliOptions options;
    std::string error; // a usage error when not empty
};

TParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

} // namespace zembrask::cli
