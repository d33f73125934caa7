#pragma once
// Cryptographically strong random bytes from the kernel (getrandom), for document IDs,
// subset tags, AES initialisation vectors, salts and file keys.

#include <cstdint>
#include <span>

namespace zembrask::platform {

// Fills the span; throws std::system_error only when the kernel refuses.
void FillRandomBytes(std::span<std::uint8_t> out);

} // namespace zembrask::platform
