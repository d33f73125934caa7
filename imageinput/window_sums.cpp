/*
 * Sums the blue, green and red bytes over windows of consecutive pixels in a row of 3 bytes per
 * pixel, writing sums[3k], sums[3k+1] and sums[3k+2] for window k. On x86, SumBgrWindows uses the
 * SSSE3 routine when the processor reports SSSE3 at run time, a check made once; otherwise it uses
 * the scalar loop. The SSSE3 routine adds windows of up to 3 pixels one by one and hands windows
 * too near the row's end to the scalar loop. It does every other window in 8-pixel chunks, using
 * byte shuffles from a table built at compile time and psadbw.
 */
#include "imageinput/window_sums.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined only for x86 targets. It gates the intrinsics header and the SSSE3 routine.
#define ZEMBRASK_WINDOW_SUMS_X86 1
#endif

namespace zembrask::image {

// A window with first 2 and last 4 covers pixels 2, 3 and 4, bytes 6 to 14. The 32-bit sums of
// 8-bit values overflow only when a window holds more than about 16.8 million pixels.
void SumBgrWindowsScalar(const std::uint8_t* row, const int* first, const int* last, int count,
                         std::uint32_t* sums) {
    for (int k = 0; k < count; ++k) {
        std::uint32_t b = 0, g = 0, r = 0;
        for (const std::uint8_t *p = row + 3 * first[k], *end = row + 3 * (last[k] + 1); p != end;
             p += 3) {
            b += p[0];
            g += p[1];
            r += p[2];
        }
        sums[3 * k] = b;
        sums[3 * k + 1] = g;
        sums[3 * k + 2] = r;
    }
}

#ifdef ZEMBRASK_WINDOW_SUMS_X86
namespace {

// A chunk is up to 8 pixels (24 bytes) read as two 16-byte loads a and b. Shuffles gather
// blue into bytes 0-7 and green into bytes 8-15 of one register, red into bytes 0-7 of
// another; unused bytes are zero. psadbw then adds each 8-byte group.
struct ChunkShuffles {
    // alignas(16) is required because _mm_load_si128 reads these masks from aligned addresses.
    alignas(16) std::uint8_t bgFromA[16], bgFromB[16], rFromA[16], rFromB[16];
};

// Row n of the table serves a chunk of n pixels (0 to 8). Entries of 0x80 make pshufb write zero,
// so bytes past the chunk add nothing.
constexpr std::array<ChunkShuffles, 9> MakeShuffles() {
    std::array<ChunkShuffles, 9> table{};
    for (int pixels = 0; pixels <= 8; ++pixels) {
        ChunkShuffles& s = table[std::size_t(pixels)];
        for (int i = 0; i < 16; ++i) {
            s.bgFromA[i] = s.bgFromB[i] = s.rFromA[i] = s.rFromB[i] = 0x80;
        }
        for (int i = 0; i < pixels; ++i) {
            for (int c = 0; c < 3; ++c) {
                // For pixel 5, blue is source 15 (from a, to byte 5) and green is source 16 (from
                // b at 0, to byte 13). Red is source 17 (rFromB[5] = 1).
                const int source = 3 * i + c;
                const int target = c == 1 ? 8 + i : i;
                std::uint8_t* fromA = c == 2 ? s.rFromA : s.bgFromA;
                std::uint8_t* fromB = c == 2 ? s.rFromB : s.bgFromB;
                if (source < 16) {
                    fromA[target] = std::uint8_t(source);
                } else {
                    fromB[target] = std::uint8_t(source - 16);
                }
            }
        }
    }
    return table;
}

constexpr std::array<ChunkShuffles, 9> kShuffles = MakeShuffles();

constexpr int kFewPixels = 3;

__attribute__((target("ssse3"))) void SumBgrWindowsSsse3(const std::uint8_t* row,
                                                         std::size_t rowBytes, const int* first,
                                                         const int* last, int count,
                                                         std::uint32_t* sums) {
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < count; ++k) {
        const int pixels = last[k] - first[k] + 1;
        const std::size_t start = 3 * std::size_t(first[k]);
        // The byte offset of the final chunk: 20 pixels give (19 / 8) = 2, so start + 48.
        const std::size_t lastChunk = start + 24 * std::size_t((pixels - 1) / 8);
        // Windows of 3 pixels or fewer skip the shuffles.
        if (pixels <= kFewPixels) {
            // Windows of a few pixels (shrinking by less than 4) add up faster one by one.
            const std::uint8_t* p = row + start;
            std::uint32_t b = 0, g = 0, r = 0;
            for (int i = 0; i < pixels; ++i, p += 3)
                b += p[0], g += p[1], r += p[2];
            sums[3 * k] = b;
            sums[3 * k + 1] = g;
            sums[3 * k + 2] = r;
            continue;
        }
        // The final chunk is read as 32 bytes whatever its size, so every load must stay within
        // rowBytes. With a 300-byte row, the window of pixels 95 to 99 starts at 285, and 285 + 32
        // > 300 sends it to the scalar loop.
        if (lastChunk + 32 > rowBytes) {
            // Too near the end of the row for whole 16-byte loads.
            SumBgrWindowsScalar(row, first + k, last + k, 1, sums + 3 * k);
            continue;
        }
        __m128i bg = zero, r = zero;
        const std::uint8_t* p = row + start;
        for (int left = pixels; left > 0; left -= 8, p += 24) {
            // Only the last chunk can be partial: 5 pixels left selects kShuffles[5].
            const ChunkShuffles& s = kShuffles[std::size_t(left < 8 ? left : 8)];
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
            const __m128i bgBytes = _mm_or_si128(
                _mm_shuffle_epi8(a, _mm_load_si128(reinterpret_cast<const __m128i*>(s.bgFromA))),
                _mm_shuffle_epi8(b, _mm_load_si128(reinterpret_cast<const __m128i*>(s.bgFromB))));
            const __m128i rBytes = _mm_or_si128(
                _mm_shuffle_epi8(a, _mm_load_si128(reinterpret_cast<const __m128i*>(s.rFromA))),
                _mm_shuffle_epi8(b, _mm_load_si128(reinterpret_cast<const __m128i*>(s.rFromB))));
            // psadbw against zero sums each 8-byte half into a 64-bit lane. This gives blue in the
            // low lane and green in the high lane of bg, and red in the low lane of r.
            bg = _mm_add_epi64(bg, _mm_sad_epu8(bgBytes, zero));
            r = _mm_add_epi64(r, _mm_sad_epu8(rBytes, zero));
        }
        // The low 32 bits of each lane hold the whole sum, within the same bound as the scalar
        // loop.
        sums[3 * k] = std::uint32_t(_mm_cvtsi128_si32(bg));
        sums[3 * k + 1] = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(bg, 8)));
        sums[3 * k + 2] = std::uint32_t(_mm_cvtsi128_si32(r));
    }
}

bool HaveSsse3() {
    // A function-local static, so the processor is queried only on the first call.
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

} // namespace
#endif

void SumBgrWindows(const std::uint8_t* row, std::size_t rowBytes, const int* first, const int* last,
                   int count, std::uint32_t* sums) {
#ifdef ZEMBRASK_WINDOW_SUMS_X86
    if (HaveSsse3()) {
        SumBgrWindowsSsse3(row, rowBytes, first, last, count, sums);
        return;
    }
#endif
    (void)rowBytes;
    // rowBytes is used only by the SSSE3 routine's bound check.
    SumBgrWindowsScalar(row, first, last, count, sums);
}

} // namespace zembrask::image
