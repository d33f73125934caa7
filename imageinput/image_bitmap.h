#pragma once
// The decoded image every reader fills and the resampler and JPEG writer consume.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zembrask::image {

enum class TImagePixelFormat : int {
    pfNull = 0,
    pf1g = 1,     // one bit per pixel, most significant bit first; 0 = black, 1 = white
    pf8p = 2,     // 8-bit index into the palette
    pf8g = 3,     // 8-bit gray
    pf16g = 4,    // 16-bit gray, native byte order
    pf24RGB = 5,  // bytes blue, green, red
    pf32f = 6,    // 32-bit float gray, 0 = black, 1 = white
    pfCMYK = 7,   // bytes cyan, magenta, yellow, black; 0 = no ink
    pf48RGB = 8,  // 16-bit samples blue, green, red, native byte order
    pfCIELab = 9, // bytes L (0..255 for 0..100), a and b as signed bytes
    pf32RGB = 10, // bytes blue, green, red and one unused byte
};
using enum TImagePixelFormat;

// Bytes one row of `width` pixels takes (pf1g rows are rounded up to whole bytes);
// 0 for pfNull or a negative width.
std::size_t RowBytesOf(TImagePixelFormat format, std::int64_t width);

struct TPaletteColor {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const TPaletteColor&, const TPaletteColor&) = default;
};

inline constexpr std::size_t kMaxPaletteColors = 256;
// Readers refuse images larger than this unless their parameters say otherwise.
inline constexpr std::uint64_t kDefaultMaxPixels = 500'000'000;
inline constexpr std::uint64_t kNoPixelLimit = UINT64_MAX;
// Resolution of an image that does not state its own.
inline constexpr int kDefaultDpi = 300;

enum class TAllocStatus {
    Ok,
    BadSize,   // negative side, pfNull with a size, or bytes beyond what the address space holds
    OverLimit, // more pixels than the caller's limit
    NoMemory,
};
// A short human-readable text for a failed allocation ("image too large", ...).
const char* AllocStatusText(TAllocStatus status);

class TImageBitmap {
public:
    TImageBitmap() = default; // empty: 0 x 0, pfNull
    TImageBitmap(const TImageBitmap& other);
    TImageBitmap& operator=(const TImageBitmap& other);
    TImageBitmap(TImageBitmap&&) noexcept = default;
    TImageBitmap& operator=(TImageBitmap&&) noexcept = default;
    ~TImageBitmap() = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TImagePixelFormat PixelFormat() const { return FPixelFormat; }
    bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }

    // Replaces the content by a new image, pixels zeroed (black; palette index 0), alpha
    // dropped, palette kept. A zero side gives the empty bitmap. Fails without touching the
    // bitmap when the size is invalid, over `maxPixels`, or memory runs out.
    TAllocStatus TryAllocate(int width, int height, TImagePixelFormat format,
                             std::uint64_t maxPixels = kNoPixelLimit);
    // As TryAllocate without a limit; throws std::length_error or std::bad_alloc on failure.
    void Allocate(int width, int height, TImagePixelFormat format);
    // Empties the bitmap: 0 x 0, pfNull, no alpha, no palette.
    void Clear();

    // Rows top to bottom, each RowBytes() long, packed in the pixel format.
    std::size_t RowBytes() const { return FRowBytes; }
    std::uint8_t* Scanline(int row) { return FPixels.get() + std::size_t(row) * FRowBytes; }
    const std::uint8_t* Scanline(int row) const {
        return FPixels.get() + std::size_t(row) * FRowBytes;
    }
    std::span<std::uint8_t> Pixels() { return {FPixels.get(), FRowBytes * std::size_t(FHeight)}; }
    std::span<const std::uint8_t> Pixels() const {
        return {FPixels.get(), FRowBytes * std::size_t(FHeight)};
    }

    // pf1g pixel access.
    bool BitPixel(int x, int y) const { return (Scanline(y)[x >> 3] >> (7 - (x & 7))) & 1; }
    void SetBitPixel(int x, int y, bool white);

    // The optional pf8g alpha channel of the same size (0 transparent, 255 opaque).
    bool HasAlphaChannel() const { return FAlpha != nullptr; }
    TImageBitmap* AlphaChannel() { return FAlpha.get(); }
    const TImageBitmap* AlphaChannel() const { return FAlpha.get(); }
    // Creates the alpha channel, fully opaque, if it does not exist; returns it.
    TImageBitmap& EnsureAlphaChannel();
    void RemoveAlphaChannel() { FAlpha.reset(); }

    // Palette of a pf8p image, at most kMaxPaletteColors entries (more are dropped).
    const std::vector<TPaletteColor>& Palette() const { return FPalette; }
    void SetPalette(std::vector<TPaletteColor> colors);

    // The resolution the reader found, dots per inch. Informative: the JPEG writer takes its
    // density from its own parameters.
    int DpiX = kDefaultDpi;
    int DpiY = kDefaultDpi;
    // Whether the file stated the resolution; otherwise DpiX and DpiY are the default.
    bool DpiFromFile = false;

    // Copies size, pixel format, pixels, palette, resolution and the alpha channel.
    void Assign(const TImageBitmap& source);
    // Copies size, pixel format, pixels and palette; the target ends without alpha. An empty
    // source leaves the target untouched.
    void AssignImage(const TImageBitmap& source);
    // As AssignImage, but a source with an alpha channel is composited onto white, so that
    // transparent areas come out as blank paper. See FlattenAlphaOntoWhite for the format.
    void AssignImageOnWhite(const TImageBitmap& source);

    // Converts the pixels in place; the alpha channel is kept. See ConvertPixelFormat.
    void SetPixelFormat(TImagePixelFormat format);

private:
    struct FreeDeleter {
        void operator()(std::uint8_t* p) const noexcept;
    };

    int FWidth = 0;
    int FHeight = 0;
    TImagePixelFormat FPixelFormat = pfNull;
    std::size_t FRowBytes = 0;
    std::unique_ptr<std::uint8_t[], FreeDeleter> FPixels;
    std::unique_ptr<TImageBitmap> FAlpha;
    std::vector<TPaletteColor> FPalette;
};

// A copy of `source` in `format` (pf1g, pf8g and pf24RGB are the targets the system uses;
// every format can be converted to every other through 24-bit colour). The alpha channel and
// resolution are copied; a pf8p target gets a 256-level gray palette.
TImageBitmap ConvertPixelFormat(const TImageBitmap& source, TImagePixelFormat format);

// A sample of alpha `a` laid onto white.
inline std::uint8_t OverWhite(std::uint8_t c, std::uint8_t a) {
    return static_cast<std::uint8_t>((unsigned(c) * a + 255u * (255u - a) + 127u) / 255u);
}

// Composites the image onto white by its alpha channel and removes the channel. pf1g stays
// pf1g when the alpha only holds 0 and 255 (transparent pixels turn white); pf8g stays pf8g;
// everything else becomes pf24RGB. Without an alpha channel nothing changes.
void FlattenAlphaOntoWhite(TImageBitmap& bitmap);

} // namespace zembrask::image
