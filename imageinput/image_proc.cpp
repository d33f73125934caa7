/*
 * Works out resample sizes and resamples the attached bitmap. ResampleTargetSize turns the sides
 * asked for into a concrete size. ResampleTo uses that size and hands every request to
 * FastLinearResample, whatever filter was named. Resample runs ResampleTo into a temporary bitmap,
 * moves it over the attached bitmap, and then restores the attached bitmap's DPI fields.
 */
#include "imageinput/image_proc.h"

#include "imageinput/fast_linear.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace zembrask::image {

TTargetSize ResampleTargetSize(int width, int height, int targetWidth, int targetHeight,
                               bool maintainAspectRatio) {
    // A source with no pixels gives {0, 0}, and ResampleTo then does nothing.
    if (width == 0 || height == 0) {
        return {};
    }
    // When a side is 0 or negative, the 0 and -1 rules already decide that side, so aspect fitting
    // is switched off.
    if (targetWidth < 1 || targetHeight < 1) {
        maintainAspectRatio = false;
    }
    if (targetWidth < 0 && targetHeight < 0) {
        return {};
    }
    // 64-bit products: the sizes multiply without wrapping.
    const long long w = width, h = height, tw = targetWidth, th = targetHeight;
    // Example: a 400 x 200 source with target (-1, 100) gives newWidth = 100 * 400 / 200 = 200 and
    // newHeight = 100. With target (0, -1), the result is the source's own 400 x 200.
    long long newWidth = tw == -1 ? th * w / h : tw == 0 ? w : std::llabs(tw);
    newWidth = std::max(newWidth, 1LL);
    long long newHeight = th == -1 ? h * newWidth / w : th == 0 ? h : std::llabs(th);
    newHeight = std::max(newHeight, 1LL);
    if (maintainAspectRatio) {
        // The sides are fitted inside the box asked for. Example: 400 x 200 into 100 x 100 gives
        // scale = min(0.25, 0.5) = 0.25, so the result is 100 x 50.
        const double scale = std::min(double(newWidth) / double(w), double(newHeight) / double(h));
        newWidth = std::max(1LL, std::llround(double(w) * scale));
        newHeight = std::max(1LL, std::llround(double(h) * scale));
    }
    return {newWidth, newHeight};
}

void TImageProc::ResampleTo(TImageBitmap& target, int targetWidth, int targetHeight,
                            TResampleFilter /*filter*/, bool maintainAspectRatio) const {
    if (AttachedBitmap == nullptr) {
        return;
    }
    const TImageBitmap& source = *AttachedBitmap;
    const TTargetSize size = ResampleTargetSize(source.Width(), source.Height(), targetWidth,
                                                targetHeight, maintainAspectRatio);
    if (size.Width == 0) {
        return;
    }
    // The sizes are computed in 64 bits and may go beyond what the int-sized resampler accepts.
    if (size.Width > INT_MAX || size.Height > INT_MAX) {
        throw std::length_error("invalid image size");
    }
    FastLinearResample(source, target, int(size.Width), int(size.Height));
}

void TImageProc::Resample(int newWidth, int newHeight, TResampleFilter filter,
                          bool maintainAspectRatio) {
    if (AttachedBitmap == nullptr || AttachedBitmap->IsEmpty()) {
        return;
    }
    // The early return compares the raw arguments, before any 0 or -1 rule has been applied.
    if (newWidth == AttachedBitmap->Width() && newHeight == AttachedBitmap->Height()) {
        return;
    }
    TImageBitmap target;
    ResampleTo(target, newWidth, newHeight, filter, maintainAspectRatio);
    // The move replaces the whole bitmap, DPI fields included, so these are saved first and put
    // back afterwards. The resampled image keeps the source's DPI.
    const int dpiX = AttachedBitmap->DpiX, dpiY = AttachedBitmap->DpiY;
    const bool dpiFromFile = AttachedBitmap->DpiFromFile;
    *AttachedBitmap = std::move(target);
    AttachedBitmap->DpiX = dpiX;
    AttachedBitmap->DpiY = dpiY;
    AttachedBitmap->DpiFromFile = dpiFromFile;
}

} // namespace zembrask::image
