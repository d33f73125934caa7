#pragma once
// Where the security handler takes its random bytes (AES IVs, salts, 256-bit file keys).

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace zembrask::pdf {

using TRandomSource = std::function<void(std::span<std::uint8_t>)>;

// The kernel's generator (getrandom), unless the test switch below is on.
TRandomSource SystemRandomSource();

// Process-wide test switch: while on, SystemRandomSource() gives the bytes of
// FixedRandomSourceForTesting(), so encrypted documents (IVs, salts, 256-bit file keys) can
// be compared byte for byte. Never on outside tests.
void SetFixedRandomForTesting(bool on);

// Test switch: the same bytes on every call (0, 1, 2, ... from the start of each request),
// so that encrypted output can be compared byte for byte.
TRandomSource FixedRandomSourceForTesting();

std::string RandomBytes(const TRandomSource& source, std::size_t count);

} // namespace zembrask::pdf
