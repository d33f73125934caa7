#pragma once
// Why the settings stop a conversion before it starts, worded in the window's language.

#include "conversion/settings.h"

#include <QString>

namespace zembrask::app {

// Empty when nothing stops the conversion: the password pairs and their encoding, and
// PDF/A-2b together with password protection.
QString SettingsProblemText(const conversion::TConversionSettings& settings);

} // namespace zembrask::app
