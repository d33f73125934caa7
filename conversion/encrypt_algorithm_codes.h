#pragma once
// The strength codes of profile files, kept apart from TEncryptAlgorithm so that a value
// cannot change meaning on its way through a file.

#include "conversion/settings.h"

#include <optional>

namespace zembrask::conversion {

// 0 40-bit RC4, 1 128-bit AES, 2 128-bit RC4, 3 256-bit AES; any other code: none.
std::optional<TEncryptAlgorithm> EncryptAlgorithmOfProfileCode(int code);

// The code written for an algorithm; -1 when no button is selected.
int ProfileCodeOf(TEncryptAlgorithm algorithm);

} // namespace zembrask::conversion
