#pragma once
// The fast linear filter: the one resampling filter the conversion uses.

#include "imageinput/image_bitmap.h"

#include <vector>

namespace zembrask::image {

// Per target column (or row): source index, 17-bit fraction of the position past it, and the
// last source index of its averaging window. Positions are computed once per column in
// extended precision; the passes use integers only.
struct TAxisTable {
    std::vector<int> Index;     // Trunc(j / scale)
    std::vector<int> Fraction;  // Trunc(frac(j / scale) * 131072)
    std::vector<int> WindowEnd; // Trunc(min(j + 1, dst - 1) / scale [+ 1e-10])
};
inline constexpr int kFractionBits = 17;

// `withEpsilon`: columns add 1e-10 before truncating the window end, rows do not.
TAxisTable MakeAxisTable(int sourceSize, int targetSize, bool withEpsilon);

// Resamples `source` into `target` at targetWidth x targetHeight (both >= 1). pf1g gives
// pf24RGB through the bilevel path, pf8g stays pf8g, pf24RGB stays pf24RGB, every other format
// is resampled from a 24-bit copy. The alpha channel is resampled as 8-bit gray. The target's
// previous content is replaced.
void FastLinearResample(const TImageBitmap& source, TImageBitmap& target, int targetWidth,
                        int targetHeight);

} // namespace zembrask::image
