#include "imageinput/image_orientation.h"

#include <cstring>

namespace zembrask::image {
namespace {

// Where destination pixel (dx, dy) comes from, for a source of w x h.
void SourceOf(int orientation, int w, int h, int dx, int dy, int& sx, int& sy) {
    switch (orientation) {
    case 2:
        sx = w - 1 - dx, sy = dy;
        break;
    case 3:
        sx = w - 1 - dx, sy = h - 1 - dy;
        break;
    case 4:
        sx = dx, sy = h - 1 - dy;
        break;
    case 5:
        sx = dy, sy = dx;
        break;
    case 6:
        sx = dy, sy = h - 1 - dx;
        break;
    case 7:
        sx = w - 1 - dy, sy = h - 1 - dx;
        break;
    case 8:
        sx = w - 1 - dy, sy = dx;
        break;
    default:
        sx = dx, sy = dy;
    }
}

TImageBitmap Oriented(const TImageBitmap& src, int orientation) {
    const int w = src.Width(), h = src.Height();
    const bool swap = OrientationSwapsSides(orientation);
    TImageBitmap dst;
    dst.Allocate(swap ? h : w, swap ? w : h, src.PixelFormat());
    dst.SetPalette(src.Palette());
    dst.DpiX = swap ? src.DpiY : src.DpiX;
    dst.DpiY = swap ? src.DpiX : src.DpiY;
    const bool bits = src.PixelFormat() == pf1g;
    const std::size_t bytes = bits ? 0 : RowBytesOf(src.PixelFormat(), 1);
    for (int dy = 0; dy < dst.Height(); ++dy) {
        std::uint8_t* out = dst.Scanline(dy);
        for (int dx = 0; dx < dst.Width(); ++dx) {
            int sx = 0, sy = 0;
            SourceOf(orientation, w, h, dx, dy, sx, sy);
            if (bits)
                dst.SetBitPixel(dx, dy, src.BitPixel(sx, sy));
            else
                std::memcpy(out + dx * bytes, src.Scanline(sy) + sx * bytes, bytes);
        }
    }
    return dst;
}

} // namespace

void ApplyOrientation(TImageBitmap& bitmap, int orientation) {
    if (orientation < 2 || orientation > 8 || bitmap.IsEmpty())
        return;
    TImageBitmap turned = Oriented(bitmap, orientation);
    if (bitmap.HasAlphaChannel())
        turned.EnsureAlphaChannel() = Oriented(*bitmap.AlphaChannel(), orientation);
    bitmap = std::move(turned);
}

} // namespace zembrask::image
