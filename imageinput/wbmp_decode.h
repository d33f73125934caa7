#pragma once
// The header of a wireless bitmap (type 0): no signature of its own, so detection accepts a
// file only when the header is well formed and the file is exactly as long as it says.

#include <cstddef>
#include <cstdint>
#include <span>

namespace zembrask::image {

struct TWbmpHeader {
    int width = 0;
    int height = 0;
    std::size_t dataOffset = 0;
};

// False when data does not start with a type-0 header of a non-empty image.
bool ReadWbmpHeader(std::span<const std::uint8_t> data, TWbmpHeader& header);

// A type-0 header at the start of prefix (the first bytes of a file of `size` bytes) that
// announces exactly the rows the file holds.
bool LooksLikeWbmp(std::span<const std::uint8_t> prefix, std::uint64_t size);

} // namespace zembrask::image
