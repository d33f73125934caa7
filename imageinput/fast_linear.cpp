/*
 * Resizes an image bitmap in two separable passes. A horizontal pass writes each source row at the
 * target width into a work buffer, and a vertical pass combines those rows into the target.
 * MakeAxisTable gives, per target position, a source index, a fixed-point fraction for enlarging
 * and an inclusive window end for shrinking. Enlarging interpolates linearly between neighbours,
 * and shrinking averages each window with exact reciprocal division. One-bit sources take their
 * own paths and come out as gray in 24-bit pixels, other formats without a direct path are
 * converted to 24-bit first, and an alpha channel is resampled separately as one channel.
 */
#include "imageinput/fast_linear.h"

#include "imageinput/window_sums.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace zembrask::image {
namespace {

constexpr int kOne = 1 << kFractionBits;

// The straight byte loops get an AVX2 build beside the baseline one, chosen at load time;
// not under ThreadSanitizer, whose instrumented chooser would run before the sanitizer is ready.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define ZEMBRASK_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZEMBRASK_VECTOR_CLONES
#endif

// Rows of one 8-bit image: base pointer and stride, so passes run on bitmaps and work buffers.
struct Plane {
    std::uint8_t* data;
    std::size_t stride;
    std::uint8_t* Row(int y) const { return data + std::size_t(y) * stride; }
};

// Exact division of window sums by their pixel count d (sums are at most 255 * d):
// n * M24 >> 24 is exact in 32 bits for d <= 256 (M24 = 2^24 / d + 1), n * M32 >> 32 in 64 bits
// for d <= 4096 (M32 = 2^32 / d + 1); wider windows divide.
enum class DivMode { k32, k64, kPlain };

// Holds both reciprocals for one window size so DivideSum can pick one at compile time. Example: d
// = 3 gives m24 = 5592406, and 764 times that, shifted right by 24, is 254, the floor of 764 / 3.
struct Divider {
    std::uint32_t count = 1;
    std::uint32_t m24 = 0;
    std::uint64_t m32 = 0;
    explicit Divider(std::uint32_t d = 1)
        : count(d), m24((std::uint32_t(1) << 24) / d + 1), m32((std::uint64_t(1) << 32) / d + 1) {}
};

// In the horizontal pass one mode covers a whole table and is chosen by its widest window, so a
// single wide window sends every window of the row to the wider or plain division.
DivMode ModeFor(int largestCount) {
    return largestCount <= 256    ? DivMode::k32
           : largestCount <= 4096 ? DivMode::k64
                                  : DivMode::kPlain;
}

template <DivMode Mode>
inline std::uint8_t DivideSum(std::uint32_t sum, const Divider& d) {
    if constexpr (Mode == DivMode::k32) {
        return static_cast<std::uint8_t>((sum * d.m24) >> 24);
    } else if constexpr (Mode == DivMode::k64) {
        return static_cast<std::uint8_t>((sum * d.m32) >> 32);
    } else {
        return static_cast<std::uint8_t>(sum / d.count);
    }
}

// Example: a = 10, b = 20 at half a step gives 15.
inline std::uint8_t Lerp(int a, int b, int fraction) {
    // Arithmetic shift: the floor the rounding of the filter calls for.
    return static_cast<std::uint8_t>(a + (((b - a) * fraction) >> kFractionBits));
}

template <int C>
void EnlargeRow(const std::uint8_t* s, std::uint8_t* out, const TAxisTable& t, int sourceWidth) {
    const int count = int(t.Index.size());
    for (int j = 0; j < count; ++j) {
        const int q = t.Index[j];
        // The last source pixel pairs with itself, so the final position never reads past the row.
        const int q2 = std::min(q + 1, sourceWidth - 1);
        const int f = t.Fraction[j];
        for (int c = 0; c < C; ++c) {
            out[j * C + c] = Lerp(s[q * C + c], s[q2 * C + c], f);
        }
    }
}

template <int C, DivMode Mode>
void ShrinkRow(const std::uint8_t* s, std::uint8_t* out, const TAxisTable& t,
               const std::vector<Divider>& dividers) {
    const int count = int(t.Index.size());
    for (int j = 0; j < count; ++j) {
        std::uint32_t sum[C] = {};
        const std::uint8_t* p = s + t.Index[j] * C;
        // Window j covers source pixels Index[j] through WindowEnd[j] inclusive, hence the + 1 on
        // the end pointer.
        const std::uint8_t* end = s + (t.WindowEnd[j] + 1) * C;
        for (; p != end; p += C) {
            for (int c = 0; c < C; ++c) {
                sum[c] += p[c];
            }
        }
        for (int c = 0; c < C; ++c) {
            out[j * C + c] = DivideSum<Mode>(sum[c], dividers[j]);
        }
    }
}

// Builds one divider per window from its pixel count and reports through mode the division the
// widest window needs; an empty table leaves largest at 1 and picks k32.
std::vector<Divider> WindowDividers(const TAxisTable& t, DivMode& mode) {
    std::vector<Divider> dividers(t.Index.size());
    int largest = 1;
    for (std::size_t j = 0; j < dividers.size(); ++j) {
        const int count = t.WindowEnd[j] - t.Index[j] + 1;
        dividers[j] = Divider(std::uint32_t(count));
        largest = std::max(largest, count);
    }
    mode = ModeFor(largest);
    return dividers;
}

// Blue-green-red window sums divided by their counts; `multipliers` holds each window's M24
// once per channel, so the 32-bit case runs as one straight vector loop.
ZEMBRASK_VECTOR_CLONES void DivideBgrSums(const std::uint32_t* sums, std::uint8_t* out,
                                          std::size_t n, const std::uint32_t* multipliers) {
    // Valid only while every window has at most 256 pixels, so each M24 product fits in 32 bits;
    // ShrinkBgrRows calls it only in k32 mode.
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>((sums[i] * multipliers[i]) >> 24);
    }
}

template <DivMode Mode>
void DivideBgrSums(const std::uint32_t* sums, std::uint8_t* out, const std::vector<Divider>& d) {
    for (std::size_t j = 0; j < d.size(); ++j) {
        for (int c = 0; c < 3; ++c) {
            out[3 * j + c] = DivideSum<Mode>(sums[3 * j + c], d[j]);
        }
    }
}

template <int C, DivMode Mode>
void ShrinkRows(Plane src, int h, Plane work, const TAxisTable& t,
                const std::vector<Divider>& dividers) {
    for (int y = 0; y < h; ++y) {
        ShrinkRow<C, Mode>(src.Row(y), work.Row(y), t, dividers);
    }
}

void ShrinkBgrRows(Plane src, int w, int h, Plane work, const TAxisTable& t,
                   const std::vector<Divider>& dividers, DivMode mode) {
    // Three sums per window, one per channel. The multipliers use the same order so that entry i
    // of each buffer lines up, and both buffers are reused for every row.
    const std::size_t n = dividers.size() * 3;
    std::vector<std::uint32_t> sums(n);
    std::vector<std::uint32_t> multipliers(n);
    for (std::size_t i = 0; i < n; ++i) {
        multipliers[i] = dividers[i / 3].m24;
    }
    for (int y = 0; y < h; ++y) {
        SumBgrWindows(src.Row(y), std::size_t(w) * 3, t.Index.data(), t.WindowEnd.data(),
                      int(dividers.size()), sums.data());
        // The flat multiplier loop serves only k32; wider windows divide through the per-window
        // dividers.
        if (mode == DivMode::k32) {
            DivideBgrSums(sums.data(), work.Row(y), n, multipliers.data());
        } else if (mode == DivMode::k64) {
            DivideBgrSums<DivMode::k64>(sums.data(), work.Row(y), dividers);
        } else {
            DivideBgrSums<DivMode::kPlain>(sums.data(), work.Row(y), dividers);
        }
    }
}

template <int C>
void HorizontalPass(Plane src, int w, int h, Plane work, int targetWidth, const TAxisTable& t) {
    // Equal widths take the shrinking path: with a scale of 1 each window spans a pixel and its
    // right neighbour, so the row is averaged in pairs, the last pixel alone.
    if (targetWidth > w) {
        for (int y = 0; y < h; ++y) {
            EnlargeRow<C>(src.Row(y), work.Row(y), t, w);
        }
        return;
    }
    DivMode mode = DivMode::kPlain;
    const std::vector<Divider> dividers = WindowDividers(t, mode);
    // Three channels go through the window-summing routine whatever the mode; one and two channels
    // pick a specialised loop per mode.
    if constexpr (C == 3) {
        ShrinkBgrRows(src, w, h, work, t, dividers, mode);
    } else if (mode == DivMode::k32) {
        ShrinkRows<C, DivMode::k32>(src, h, work, t, dividers);
    } else if (mode == DivMode::k64) {
        ShrinkRows<C, DivMode::k64>(src, h, work, t, dividers);
    } else {
        ShrinkRows<C, DivMode::kPlain>(src, h, work, t, dividers);
    }
}

template <DivMode Mode>
void StoreMeans(const std::uint32_t* acc, std::uint8_t* out, std::size_t n, Divider d) {
    for (std::size_t x = 0; x < n; ++x) {
        out[x] = DivideSum<Mode>(acc[x], d);
    }
}

// Rows are independent of the channel count: a row is targetWidth * C bytes.
ZEMBRASK_VECTOR_CLONES void VerticalPass(Plane work, int h, Plane dst, int targetHeight,
                                         std::size_t rowBytes, const TAxisTable& t) {
    // Enlarging blends rows e and e + 1 by the row fraction, holding the last row. Shrinking sums
    // each window's rows into 32-bit accumulators and picks the division per target row from that
    // window's own count.
    if (targetHeight > h) {
        for (int i = 0; i < targetHeight; ++i) {
            const int e = t.Index[i];
            const std::uint8_t* a = work.Row(e);
            const std::uint8_t* b = work.Row(e + 1 < h ? e + 1 : e);
            const int g = t.Fraction[i];
            std::uint8_t* out = dst.Row(i);
            for (std::size_t x = 0; x < rowBytes; ++x) {
                out[x] = Lerp(a[x], b[x], g);
            }
        }
        return;
    }
    // Sized once and overwritten from each window's first row, so no clearing pass is needed.
    std::vector<std::uint32_t> acc(rowBytes);
    for (int i = 0; i < targetHeight; ++i) {
        const std::uint8_t* first = work.Row(t.Index[i]);
        for (std::size_t x = 0; x < rowBytes; ++x) {
            acc[x] = first[x];
        }
        for (int y = t.Index[i] + 1; y <= t.WindowEnd[i]; ++y) {
            const std::uint8_t* row = work.Row(y);
            for (std::size_t x = 0; x < rowBytes; ++x) {
                acc[x] += row[x];
            }
        }
        const int count = t.WindowEnd[i] - t.Index[i] + 1;
        const Divider d(static_cast<std::uint32_t>(count));
        switch (ModeFor(count)) {
        case DivMode::k32:
            StoreMeans<DivMode::k32>(acc.data(), dst.Row(i), rowBytes, d);
            break;
        case DivMode::k64:
            StoreMeans<DivMode::k64>(acc.data(), dst.Row(i), rowBytes, d);
            break;
        case DivMode::kPlain:
            StoreMeans<DivMode::kPlain>(acc.data(), dst.Row(i), rowBytes, d);
            break;
        }
    }
}

std::unique_ptr<std::uint8_t[]> WorkBuffer(std::size_t bytes) {
    // Left uninitialised: the horizontal pass writes all targetWidth * C bytes of each of the h
    // rows before the vertical pass reads any.
    return std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
}

// One, two or three 8-bit channels: target already allocated at its size and format.
template <int C>
void ResampleChannels(const TImageBitmap& source, TImageBitmap& target) {
    const int w = source.Width(), h = source.Height();
    const int tw = target.Width(), th = target.Height();
    const TAxisTable columns = MakeAxisTable(w, tw, true);
    const TAxisTable rows = MakeAxisTable(h, th, false);
    const std::size_t workStride = std::size_t(tw) * C;
    auto work = WorkBuffer(workStride * std::size_t(h));
    // The const_cast only lets Plane hold the pointer; the passes read src and never write through
    // it. Rows are reached from row 0 by steps of RowBytes.
    Plane src{const_cast<std::uint8_t*>(source.Scanline(0)), source.RowBytes()};
    HorizontalPass<C>(src, w, h, Plane{work.get(), workStride}, tw, columns);
    VerticalPass(Plane{work.get(), workStride}, h, Plane{target.Scanline(0), target.RowBytes()}, th,
                 workStride, rows);
}

void ExpandBitRow(const TImageBitmap& source, int y, std::uint8_t* gray) {
    const std::uint8_t* row = source.Scanline(y);
    for (int x = 0; x < source.Width(); ++x) {
        // Bit 7 of each byte is the leftmost pixel; a set bit becomes 255, a clear one 0.
        gray[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
    }
}

void GrayRowToBgr(const std::uint8_t* gray, std::uint8_t* bgr, int width) {
    for (int x = 0; x < width; ++x) {
        bgr[3 * x] = bgr[3 * x + 1] = bgr[3 * x + 2] = gray[x];
    }
}

// Bilevel source when one side does not shrink: linear interpolation both ways, whatever the
// scale of each side.
void BilevelInterpolate(const TImageBitmap& source, TImageBitmap& target) {
    const int w = source.Width(), h = source.Height();
    const int tw = target.Width(), th = target.Height();
    const TAxisTable columns = MakeAxisTable(w, tw, true);
    const TAxisTable rows = MakeAxisTable(h, th, false);
    // The first w bytes hold each expanded source row in the first loop; the same buffer then
    // holds each tw-byte output row in the second.
    std::vector<std::uint8_t> gray(std::size_t(w) + std::size_t(tw));
    auto work = WorkBuffer(std::size_t(tw) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        ExpandBitRow(source, y, gray.data());
        EnlargeRow<1>(gray.data(), work.get() + std::size_t(y) * tw, columns, w);
    }
    std::uint8_t* out = gray.data();
    // Same row blend as the enlarging vertical pass, then each gray value is copied into all three
    // bytes of its 24-bit pixel.
    for (int i = 0; i < th; ++i) {
        const int e = rows.Index[i];
        const std::uint8_t* a = work.get() + std::size_t(e) * tw;
        const std::uint8_t* b = work.get() + std::size_t(e + 1 < h ? e + 1 : e) * tw;
        for (int x = 0; x < tw; ++x) {
            out[x] = Lerp(a[x], b[x], rows.Fraction[i]);
        }
        GrayRowToBgr(out, target.Scanline(i), tw);
    }
}

struct Span {
    int first, last;
};

// Window of target position k: Trunc(e * k - e / 2) ... Trunc(half + e * k), clamped.
std::vector<Span> BoxWindows(int sourceSize, int targetSize, long double upperHalf) {
    const long double e = static_cast<long double>(sourceSize) / targetSize;
    std::vector<Span> spans(static_cast<std::size_t>(targetSize));
    // Example: 10 rows to 4 gives e = 2.5 and an upper half of trunc(2.5) / 2 = 1. k = 1 spans
    // 1.25 to 3.5, truncated to rows 1 to 3. k = 0 starts at -1.25, which the cast makes -1 and
    // the clamp 0, giving rows 0 to 1.
    for (int k = 0; k < targetSize; ++k) {
        const long double lo = e * k - e / 2;
        const long double hi = upperHalf + e * k;
        int first =
            std::clamp(static_cast<long long>(lo), 0LL, static_cast<long long>(sourceSize) - 1);
        int last =
            std::clamp(static_cast<long long>(hi), 0LL, static_cast<long long>(sourceSize) - 1);
        // Keeps every window at least one pixel wide when clamping leaves last below first.
        spans[std::size_t(k)] = {first, std::max(first, last)};
    }
    return spans;
}

// Bilevel source shrinking both ways: the mean of a box around each target pixel.
void BilevelBox(const TImageBitmap& source, TImageBitmap& target) {
    const int w = source.Width(), h = source.Height();
    const int tw = target.Width(), th = target.Height();
    const long double ey = static_cast<long double>(h) / th;
    const long double ex = static_cast<long double>(w) / tw;
    const std::vector<Span> rowSpans =
        BoxWindows(h, th, static_cast<long double>(static_cast<long long>(ey)) / 2);
    const std::vector<Span> colSpans = BoxWindows(w, tw, ex / 2);
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(w));
    std::vector<std::uint64_t> prefix(static_cast<std::size_t>(w) + 1);
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(tw));
    std::vector<std::uint32_t> whites(static_cast<std::size_t>(w));
    for (int i = 0; i < th; ++i) {
        const Span rs = rowSpans[std::size_t(i)];
        // prefix[x] = white pixels in columns < x over the rows of the window.
        std::fill(whites.begin(), whites.end(), 0);
        for (int y = rs.first; y <= rs.last; ++y) {
            ExpandBitRow(source, y, bits.data());
            for (int x = 0; x < w; ++x) {
                whites[std::size_t(x)] += bits[std::size_t(x)] & 1;
            }
        }
        // prefix[0] is zero from construction and never written, so every row's running sums start
        // from zero.
        for (int x = 0; x < w; ++x) {
            prefix[std::size_t(x) + 1] = prefix[std::size_t(x)] + whites[std::size_t(x)];
        }
        const std::uint64_t rowsIn = std::uint64_t(rs.last - rs.first + 1);
        for (int j = 0; j < tw; ++j) {
            const Span cs = colSpans[std::size_t(j)];
            const std::uint64_t n =
                prefix[std::size_t(cs.last) + 1] - prefix[std::size_t(cs.first)];
            const std::uint64_t count = rowsIn * std::uint64_t(cs.last - cs.first + 1);
            // Floor of the white share scaled to 255: 4 white pixels in a 3 by 3 box give 4 * 255
            // / 9 = 113.
            gray[std::size_t(j)] = static_cast<std::uint8_t>(n * 255 / count);
        }
        GrayRowToBgr(gray.data(), target.Scanline(i), tw);
    }
}

void ResampleBilevel(const TImageBitmap& source, TImageBitmap& target) {
    // Box averaging only when both sides strictly shrink; a side that keeps or grows its size
    // sends the whole image to interpolation on both axes.
    const bool shrinkBoth = target.Width() < source.Width() && target.Height() < source.Height();
    if (shrinkBoth) {
        BilevelBox(source, target);
    } else {
        BilevelInterpolate(source, target);
    }
}

} // namespace

TAxisTable MakeAxisTable(int sourceSize, int targetSize, bool withEpsilon) {
    // The scale is a double, as stored; each position is taken in extended precision.
    const double scale = static_cast<double>(targetSize) / sourceSize;
    const long double s = scale;
    const long double epsilon = withEpsilon ? 1e-10L : 0.0L;
    TAxisTable t;
    t.Index.resize(std::size_t(targetSize));
    t.Fraction.resize(std::size_t(targetSize));
    t.WindowEnd.resize(std::size_t(targetSize));
    for (int j = 0; j < targetSize; ++j) {
        // Target j maps to source position j / s. Example: 4 to 10 gives s = 2.5, and j = 3 lands
        // at 1.2, that is index 1 with a fraction of 0.2 of kOne.
        const long double pos = j / s;
        const auto q = static_cast<long long>(pos);
        const int index = static_cast<int>(std::min<long long>(q, sourceSize - 1));
        t.Index[std::size_t(j)] = index;
        // A position past the last source pixel is clamped and its fraction dropped, so that pixel
        // is held rather than blended.
        t.Fraction[std::size_t(j)] = index == q ? static_cast<int>((pos - q) * kOne) : 0;
        // A window ends at the source position of the next target position, the last one using its
        // own, so neighbours share a boundary pixel. Shrinking 10 to 5 gives windows 0-2, 2-4,
        // 4-6, 6-8 and 8-8. The epsilon lifts an end lying a hair below a whole number onto it.
        const long long end = static_cast<long long>(std::min(j + 1, targetSize - 1) / s + epsilon);
        t.WindowEnd[std::size_t(j)] =
            static_cast<int>(std::clamp<long long>(end, index, sourceSize - 1));
    }
    return t;
}

void FastLinearResample(const TImageBitmap& source, TImageBitmap& target, int targetWidth,
                        int targetHeight) {
    // Equal size copies the source as it is, format included, with no resampling.
    if (targetWidth == source.Width() && targetHeight == source.Height()) {
        target.Assign(source);
        return;
    }
    const TImagePixelFormat format = source.PixelFormat();
    // Only 8-bit gray keeps its format; every other source, bilevel included, comes out as 24-bit.
    const TImagePixelFormat out = (format == pf8g) ? pf8g : pf24RGB;
    // Built apart from target and moved in at the end, so the source stays intact throughout even
    // when target and source are the same bitmap.
    TImageBitmap result;
    result.DpiX = source.DpiX;
    result.DpiY = source.DpiY;
    result.DpiFromFile = source.DpiFromFile;
    result.Allocate(targetWidth, targetHeight, out);
    if (format == pf1g) {
        ResampleBilevel(source, result);
    } else if (format == pf8g) {
        ResampleChannels<1>(source, result);
    } else if (format == pf24RGB) {
        ResampleChannels<3>(source, result);
    } else {
        // Formats without a direct path are converted into a temporary 24-bit copy first.
        TImageBitmap colour;
        colour.AssignImage(source);
        colour.SetPixelFormat(pf24RGB);
        ResampleChannels<3>(colour, result);
    }
    if (const TImageBitmap* alpha = source.AlphaChannel()) {
        // Alpha goes through the one-channel path into the result's own alpha plane.
        TImageBitmap& resampledAlpha = result.EnsureAlphaChannel();
        ResampleChannels<1>(*alpha, resampledAlpha);
    }
    target = std::move(result);
}

} // namespace zembrask::image
