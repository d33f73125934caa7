#pragma once
// Channel sums of pixel windows along one blue-green-red row: the inner loop of the fast
// linear filter's shrinking pass.

#include <cstddef>
#include <cstdint>

namespace zembrask::image {

// For each window k, sums[3k + c] = sum of channel c over pixels first[k] ... last[k]
// (inclusive, within the row of rowBytes bytes). Uses SSSE3 where the processor has it.
void SumBgrWindows(const std::uint8_t* row, std::size_t rowBytes, const int* first, const int* last,
                   int count, std::uint32_t* sums);

// The portable loop, for comparison.
void SumBgrWindowsScalar(const std::uint8_t* row, const int* first, const int* last, int count,
                         std::uint32_t* sums);

} // namespace zembrask::image
