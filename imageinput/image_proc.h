#pragma once
// The image processor: resamples the bitmap attached to it.

#include "imageinput/image_bitmap.h"

namespace zembrask::image {

enum class TResampleFilter : int {
    rfNone = 0,
    rfTriangle = 1,
    rfHermite = 2,
    rfBell = 3,
    rfBSpline = 4,
    rfLanczos3 = 5,
    rfMitchell = 6,
    rfNearest = 7,
    rfLinear = 8,
    rfFastLinear = 9,
    rfBilinear = 10,
    rfBicubic = 11,
    rfProjectBW = 12,
    rfProjectWB = 13,
};
using enum TResampleFilter;

class TImageProc {
public:
    TImageProc() = default;
    explicit TImageProc(TImageBitmap* bitmap) : AttachedBitmap(bitmap) {}

    // The bitmap Resample works on in place; not owned.
    TImageBitmap* AttachedBitmap = nullptr;

    // Replaces the attached bitmap by its resampled image. Nothing happens for an empty
    // bitmap or the current size; see ResampleTo for the size rules.
    void Resample(int newWidth, int newHeight, TResampleFilter filter, bool maintainAspectRatio);

    // Resamples the attached bitmap into `target`. A side of 0 keeps the source's, -1 follows
    // the other side's scale, any other negative value counts as its absolute value; a result
    // is never smaller than 1 x 1. Both sides negative leaves `target` untouched. Every filter
    // is carried out by the fast linear filter. Throws std::length_error when the size asked
    // for cannot be allocated.
    void ResampleTo(TImageBitmap& target, int targetWidth, int targetHeight, TResampleFilter filter,
                    bool maintainAspectRatio) const;
};

// The size ResampleTo produces for a source of width x height; {0, 0} when nothing is produced.
struct TTargetSize {
    long long Width = 0;
    long long Height = 0;
};
TTargetSize ResampleTargetSize(int width, int height, int targetWidth, int targetHeight,
                               bool maintainAspectRatio);

} // namespace zembrask::image
