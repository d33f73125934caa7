#pragma once
// PDF/A-2b settings that cannot go together.

#include "conversion/settings.h"

namespace zembrask::conversion {

// Why the settings cannot be converted (PDF/A-2b with password protection), or nullptr.
const char* ArchivalConflict(const TConversionSettings& settings);

} // namespace zembrask::conversion
