/*
 * Stores TImageBitmap pixels as one calloc'd block of unpadded rows, with an optional alpha
 * channel held as a separate pf8g bitmap. TryAllocate does all the size checks, and Allocate and
 * AssignImage go through it. Each successful allocation drops the alpha channel, so callers add
 * one afterwards with EnsureAlphaChannel. ConvertPixelFormat passes rows through a BGR buffer, and
 * FlattenAlphaOntoWhite blends the alpha away.
 */
#include "imageinput/image_bitmap.h"

#include "imageinput/pixel_convert.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace zembrask::image {

// Rows are not padded: pf1g width 10 takes 2 bytes, and pf48RGB width 10 takes 60. A negative
// width or an unlisted format gives 0.
std::size_t RowBytesOf(TImagePixelFormat format, std::int64_t width) {
    if (width < 0) {
        return 0;
    }
    const auto w = static_cast<std::uint64_t>(width);
    switch (format) {
    case pfNull:
        return 0;
    case pf1g:
        return static_cast<std::size_t>((w + 7) / 8);
    case pf8p:
    case pf8g:
        return static_cast<std::size_t>(w);
    case pf16g:
        return static_cast<std::size_t>(w * 2);
    case pf24RGB:
    case pfCIELab:
        return static_cast<std::size_t>(w * 3);
    case pf32f:
    case pfCMYK:
    case pf32RGB:
        return static_cast<std::size_t>(w * 4);
    case pf48RGB:
        return static_cast<std::size_t>(w * 6);
    }
    return 0;
}

const char* AllocStatusText(TAllocStatus status) {
    switch (status) {
    case TAllocStatus::Ok:
        return "ok";
    case TAllocStatus::BadSize:
        return "invalid image size";
    case TAllocStatus::OverLimit:
        return "image too large";
    case TAllocStatus::NoMemory:
        return "out of memory";
    }
    return "invalid image size";
}

void TImageBitmap::FreeDeleter::operator()(std::uint8_t* p) const noexcept {
    std::free(p);
}

TImageBitmap::TImageBitmap(const TImageBitmap& other) {
    Assign(other);
}

TImageBitmap& TImageBitmap::operator=(const TImageBitmap& other) {
    if (this != &other) {
        Assign(other);
    }
    return *this;
}

// Checks run in this order: negative size, zero size (Ok with no pixels whatever the format),
// pfNull, the maxPixels limit, then whether the block fits ptrdiff_t. Any failure returns before
// the current pixels are touched. Success gives zeroed pixels and drops the alpha channel, but
// keeps the palette and DPI.
TAllocStatus TImageBitmap::TryAllocate(int width, int height, TImagePixelFormat format,
                                       std::uint64_t maxPixels) {
    if (width < 0 || height < 0) {
        return TAllocStatus::BadSize;
    }
    if (width == 0 || height == 0) {
        FPixels.reset();
        FAlpha.reset();
        FWidth = FHeight = 0;
        FRowBytes = 0;
        FPixelFormat = format;
        return TAllocStatus::Ok;
    }
    if (format == pfNull) {
        return TAllocStatus::BadSize;
    }
    if (std::uint64_t(width) * std::uint64_t(height) > maxPixels) {
        return TAllocStatus::OverLimit;
    }
    const std::size_t rowBytes = RowBytesOf(format, width);
    // Sizes are below 2^31 each, so the product only needs checking against the address space.
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());
    if (std::uint64_t(rowBytes) > limit / std::uint64_t(height)) {
        return TAllocStatus::BadSize;
    }
    // calloc: large blocks come zeroed from the system without a separate pass.
    auto* memory = static_cast<std::uint8_t*>(std::calloc(std::size_t(height), rowBytes));
    if (memory == nullptr) {
        return TAllocStatus::NoMemory;
    }
    FPixels.reset(memory);
    FAlpha.reset();
    FWidth = width;
    FHeight = height;
    FRowBytes = rowBytes;
    FPixelFormat = format;
    return TAllocStatus::Ok;
}

// Uses TryAllocate's default limit and throws bad_alloc when memory runs out, length_error for any
// other failure.
void TImageBitmap::Allocate(int width, int height, TImagePixelFormat format) {
    switch (TryAllocate(width, height, format)) {
    case TAllocStatus::Ok:
        return;
    case TAllocStatus::NoMemory:
        throw std::bad_alloc();
    default:
        throw std::length_error("invalid image size");
    }
}

void TImageBitmap::Clear() {
    FPixels.reset();
    FAlpha.reset();
    FPalette.clear();
    FWidth = FHeight = 0;
    FRowBytes = 0;
    FPixelFormat = pfNull;
}

// Bits are packed most significant first, without bounds checks: x = 10 touches byte 1 with mask
// 0x20.
void TImageBitmap::SetBitPixel(int x, int y, bool white) {
    std::uint8_t& byte = Scanline(y)[x >> 3];
    const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
    byte = white ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

// A new channel has the current size and is fully opaque. An existing one is returned as it is,
// even if its size no longer matches.
TImageBitmap& TImageBitmap::EnsureAlphaChannel() {
    if (!FAlpha) {
        auto alpha = std::make_unique<TImageBitmap>();
        alpha->Allocate(FWidth, FHeight, pf8g);
        auto pixels = alpha->Pixels();
        if (!pixels.empty()) // an empty bitmap has no pixel memory to fill
            std::memset(pixels.data(), 255, pixels.size());
        FAlpha = std::move(alpha);
    }
    return *FAlpha;
}

void TImageBitmap::SetPalette(std::vector<TPaletteColor> colors) {
    if (colors.size() > kMaxPaletteColors) {
        colors.resize(kMaxPaletteColors);
    }
    FPalette = std::move(colors);
}

// The alpha copy is installed last because AssignImage's allocation drops the alpha channel.
void TImageBitmap::Assign(const TImageBitmap& source) {
    if (this == &source) {
        return;
    }
    std::unique_ptr<TImageBitmap> alpha;
    if (source.FAlpha) {
        alpha = std::make_unique<TImageBitmap>(*source.FAlpha);
    }
    if (source.IsEmpty()) {
        Clear();
        FPixelFormat = source.FPixelFormat;
        FPalette = source.FPalette;
    } else {
        AssignImage(source);
    }
    FAlpha = std::move(alpha);
    DpiX = source.DpiX;
    DpiY = source.DpiY;
    DpiFromFile = source.DpiFromFile;
}

// Copies pixels and palette only; the alpha channel is removed and DPI stays. Assigning to itself
// only drops the alpha, and an empty source changes nothing.
void TImageBitmap::AssignImage(const TImageBitmap& source) {
    if (this == &source) {
        RemoveAlphaChannel();
        return;
    }
    if (source.IsEmpty()) {
        return;
    }
    Allocate(source.FWidth, source.FHeight, source.FPixelFormat);
    std::memcpy(FPixels.get(), source.FPixels.get(), FRowBytes * std::size_t(FHeight));
    FPalette = source.FPalette;
}

// The result keeps this bitmap's own DPI. A source without alpha is copied as is.
void TImageBitmap::AssignImageOnWhite(const TImageBitmap& source) {
    if (this == &source) {
        FlattenAlphaOntoWhite(*this);
        return;
    }
    if (source.IsEmpty()) {
        return;
    }
    if (!source.HasAlphaChannel()) {
        AssignImage(source);
        return;
    }
    TImageBitmap copy(source);
    FlattenAlphaOntoWhite(copy);
    copy.DpiX = DpiX;
    copy.DpiY = DpiY;
    copy.DpiFromFile = DpiFromFile;
    *this = std::move(copy);
}

// An empty bitmap only changes its format label.
void TImageBitmap::SetPixelFormat(TImagePixelFormat format) {
    if (IsEmpty()) {
        FPixelFormat = format;
        return;
    }
    if (format == FPixelFormat) {
        return;
    }
    *this = ConvertPixelFormat(*this, format);
}

// A pf8p target gets the grey palette, and the alpha channel is copied unchanged. For the same
// format, a full copy is returned early.
TImageBitmap ConvertPixelFormat(const TImageBitmap& source, TImagePixelFormat format) {
    TImageBitmap target;
    target.DpiX = source.DpiX;
    target.DpiY = source.DpiY;
    target.DpiFromFile = source.DpiFromFile;
    if (source.IsEmpty()) {
        target.Allocate(0, 0, format);
    } else if (format == source.PixelFormat()) {
        target.Assign(source);
        return target;
    } else {
        target.Allocate(source.Width(), source.Height(), format);
        if (format == pf8p) {
            target.SetPalette(GrayPalette());
        }
        std::vector<std::uint8_t> bgr(std::size_t(source.Width()) * 3);
        for (int y = 0; y < source.Height(); ++y) {
            RowToBgr(source, y, bgr.data());
            RowFromBgr(bgr.data(), target, y);
        }
    }
    if (const TImageBitmap* alpha = source.AlphaChannel()) {
        target.EnsureAlphaChannel().Assign(*alpha);
    }
    return target;
}

namespace {

// (c * a + 255 * (255 - a)) / 255, rounded.

bool AlphaIsBinary(const TImageBitmap& alpha) {
    // True for an empty channel too.
    for (std::uint8_t a : alpha.Pixels()) {
        if (a != 0 && a != 255) {
            return false;
        }
    }
    return true;
}

} // namespace

// An empty bitmap, or an alpha channel of another size, just loses the alpha.
void FlattenAlphaOntoWhite(TImageBitmap& bitmap) {
    const TImageBitmap* alpha = bitmap.AlphaChannel();
    if (alpha == nullptr) {
        return;
    }
    if (bitmap.IsEmpty() || alpha->Width() != bitmap.Width() ||
        alpha->Height() != bitmap.Height()) {
        bitmap.RemoveAlphaChannel();
        return;
    }
    const TImagePixelFormat format = bitmap.PixelFormat();
    // pf1g stays 1-bit only when alpha is all 0 or 255, and transparent pixels turn white. Partial
    // alpha takes the 24-bit path below.
    if (format == pf1g && AlphaIsBinary(*alpha)) {
        for (int y = 0; y < bitmap.Height(); ++y) {
            const std::uint8_t* a = alpha->Scanline(y);
            for (int x = 0; x < bitmap.Width(); ++x) {
                if (a[x] == 0) {
                    bitmap.SetBitPixel(x, y, true);
                }
            }
        }
    } else if (format == pf8g) {
        for (int y = 0; y < bitmap.Height(); ++y) {
            std::uint8_t* p = bitmap.Scanline(y);
            const std::uint8_t* a = alpha->Scanline(y);
            for (int x = 0; x < bitmap.Width(); ++x) {
                // Example: black at alpha 128 becomes 127.
                p[x] = OverWhite(p[x], a[x]);
            }
        }
    } else {
        // The alpha pointer is fetched again because SetPixelFormat replaces the bitmap, alpha
        // channel included.
        if (format != pf24RGB) {
            bitmap.SetPixelFormat(pf24RGB);
            alpha = bitmap.AlphaChannel();
        }
        for (int y = 0; y < bitmap.Height(); ++y) {
            std::uint8_t* p = bitmap.Scanline(y);
            const std::uint8_t* a = alpha->Scanline(y);
            for (int x = 0; x < bitmap.Width(); ++x) {
                for (int c = 0; c < 3; ++c) {
                    p[3 * x + c] = OverWhite(p[3 * x + c], a[x]);
                }
            }
        }
    }
    bitmap.RemoveAlphaChannel();
}

} // namespace zembrask::image
