/*
 * Turns and mirrors a bitmap so that an image stored with an EXIF / TIFF orientation value from 2
 * to 8 appears upright. ApplyOrientation builds a new bitmap with Oriented, once for the pixels
 * and once for the alpha channel, then moves it over the original. Oriented allocates the
 * destination, with width and height exchanged for values 5 to 8, and fills each destination pixel
 * from the source pixel that SourceOf names. pf1g is copied bit by bit; other formats are copied
 * whole pixels at a time by CopyTurned in 64 x 64 tiles.
 */
#include "imageinput/image_orientation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zembrask::image {
namespace {

// Where destination pixel (dx, dy) comes from, for a source of w x h.
void SourceOf(int orientation, int w, int h, int dx, int dy, int& sx, int& sy) {
    // w and h are the source's sides, so for 5..8 dx runs over h and dy over w. Example:
    // orientation 6 on a 4 x 3 source gives a 3 x 4 destination, and destination (1, 3) reads
    // source (3, 3 - 1 - 1) = (3, 1).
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

// Copies whole bytes per pixel in tiles: a turn reads the source down its columns, and a tile
// keeps the rows it reads in cache.
template <std::size_t Bytes>
void CopyTurned(const TImageBitmap& src, TImageBitmap& dst, int orientation, std::size_t bytes) {
    constexpr int kTile = 64;
    const int w = src.Width(), h = src.Height();
    auto at = [&](int dx, int dy) {
        int sx = 0, sy = 0;
        SourceOf(orientation, w, h, dx, dy, sx, sy);
        return src.Scanline(sy) + std::size_t(sx) * bytes;
    };
    // Along a destination row the source moves by a fixed number of bytes.
    const std::ptrdiff_t step = dst.Width() > 1 ? at(1, 0) - at(0, 0) : 0;
    for (int y0 = 0; y0 < dst.Height(); y0 += kTile)
        for (int x0 = 0; x0 < dst.Width(); x0 += kTile) {
            const int x1 = std::min(x0 + kTile, dst.Width());
            for (int dy = y0; dy < std::min(y0 + kTile, dst.Height()); ++dy) {
                std::uint8_t* out = dst.Scanline(dy) + std::size_t(x0) * bytes;
                const std::uint8_t* in = at(x0, dy);
                // Instead of calling SourceOf for each pixel, the source pointer starts at the
                // tile row's first pixel and moves by step. Bytes of 0 makes the copy use the
                // run-time size.
                for (int dx = x0; dx < x1; ++dx, out += bytes, in += step)
                    std::memcpy(out, in, Bytes ? Bytes : bytes);
            }
        }
}

TImageBitmap Oriented(const TImageBitmap& src, int orientation) {
    const int w = src.Width(), h = src.Height();
    const bool swap = OrientationSwapsSides(orientation);
    TImageBitmap dst;
    // The destination is allocated with the turned sides and the source's format and palette, so
    // only the pixels remain to be copied.
    dst.Allocate(swap ? h : w, swap ? w : h, src.PixelFormat());
    dst.SetPalette(src.Palette());
    // A quarter turn makes the horizontal axis vertical, so the two DPI values trade places as
    // well.
    dst.DpiX = swap ? src.DpiY : src.DpiX;
    dst.DpiY = swap ? src.DpiX : src.DpiY;
    dst.DpiFromFile = src.DpiFromFile;
    // pf1g packs several pixels into a byte, so whole-byte copies cannot move them; each pixel
    // goes through SetBitPixel.
    if (src.PixelFormat() == pf1g) {
        for (int dy = 0; dy < dst.Height(); ++dy)
            for (int dx = 0; dx < dst.Width(); ++dx) {
                int sx = 0, sy = 0;
                SourceOf(orientation, w, h, dx, dy, sx, sy);
                dst.SetBitPixel(dx, dy, src.BitPixel(sx, sy));
            }
        return dst;
    }
    const std::size_t bytes = RowBytesOf(src.PixelFormat(), 1);
    // Fixed copy sizes are used for 1, 3 and 4 bytes per pixel; any other size passes 0, and the
    // copy falls back to the run-time byte count.
    switch (bytes) {
    case 1:
        CopyTurned<1>(src, dst, orientation, bytes);
        break;
    case 3:
        CopyTurned<3>(src, dst, orientation, bytes);
        break;
    case 4:
        CopyTurned<4>(src, dst, orientation, bytes);
        break;
    default:
        CopyTurned<0>(src, dst, orientation, bytes);
    }
    return dst;
}

} // namespace

void ApplyOrientation(TImageBitmap& bitmap, int orientation) {
    // Value 1 is already upright; values outside 1..8 and empty bitmaps are left unchanged.
    if (orientation < 2 || orientation > 8 || bitmap.IsEmpty())
        return;
    TImageBitmap turned = Oriented(bitmap, orientation);
    if (bitmap.HasAlphaChannel())
        turned.EnsureAlphaChannel() = Oriented(*bitmap.AlphaChannel(), orientation);
    bitmap = std::move(turned);
}

} // namespace zembrask::image
