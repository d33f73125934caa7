/*
 * Checks the fast linear resampler of TImageProc in two ways: on small bitmaps whose expected
 * pixels are worked out by hand, and on random bitmaps against Reference, a direct restatement of
 * the filter. Helpers build pf8g bitmaps from byte lists and pf1g bitmaps from '#'/'.' strings,
 * then read rows or columns back as byte vectors. Every resize goes through the Resample wrapper
 * with rfFastLinear. The cases cover box means when shrinking, floored interpolation when
 * enlarging, target size rules, and bilevel, palette and alpha inputs coming out as gray or BGR
 * pf24RGB.
 */
#include "imageinput/image_proc.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace zembrask::image {
namespace {

// values holds w*h bytes in row order, and each row is copied through its own Scanline.
TImageBitmap Gray(int w, int h, const std::vector<std::uint8_t>& values) {
    TImageBitmap b;
    b.Allocate(w, h, pf8g);
    for (int y = 0; y < h; ++y) {
        std::memcpy(b.Scanline(y), values.data() + std::size_t(y) * w, std::size_t(w));
    }
    return b;
}

// rows holds w*h characters, row by row; '.' sets the bit and '#' clears it, and the bilevel test
// expects these to come out as gray 255 and 0.
TImageBitmap Bits(int w, int h, const char* rows) { // '#' black, '.' white
    TImageBitmap b;
    b.Allocate(w, h, pf1g);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b.SetBitPixel(x, y, rows[y * w + x] == '.');
        }
    }
    return b;
}

// Returns the whole stored row of RowBytes bytes, so for pf1g the bytes are packed bits and are
// compared only with another bitmap's row.
std::vector<std::uint8_t> Row(const TImageBitmap& b, int y) {
    return {b.Scanline(y), b.Scanline(y) + b.RowBytes()};
}

// Reads byte x of each scanline, which is pixel x only for one-byte-per-pixel formats such as
// pf8g.
std::vector<std::uint8_t> Column(const TImageBitmap& b, int x) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < b.Height(); ++y) {
        out.push_back(b.Scanline(y)[x]);
    }
    return out;
}

void Resample(TImageBitmap& b, int w, int h) {
    TImageProc proc(&b);
    proc.Resample(w, h, rfFastLinear, false);
}

// Values whose window means tell every window apart.
const std::vector<std::uint8_t> kTen = {0, 10, 40, 90, 160, 250, 200, 120, 60, 5};
// Means of {0,1,2}, {2,3,4}, {4,5,6}, {6,7,8}, {8}.
const std::vector<std::uint8_t> kHalvedTen = {16, 96, 203, 126, 60};

// Each row (or column) repeats kTen, so only the horizontal pass changes byColumn and only the
// vertical pass changes byRow. Worked: (0+10+40)/3 = 16, (40+90+160)/3 = 96, and the last window
// holds only index 8, giving 60, so index 9 is never read.
TEST(FastLinear, HalvingAveragesOverlappingWindowsBothWays) {
    std::vector<std::uint8_t> byColumn, byRow;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            byColumn.push_back(kTen[x]);
            byRow.push_back(kTen[y]);
        }
    }
    TImageBitmap columns = Gray(10, 10, byColumn);
    Resample(columns, 5, 5);
    ASSERT_EQ(columns.PixelFormat(), pf8g);
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(Row(columns, y), kHalvedTen) << "row " << y;
    }
    TImageBitmap rows = Gray(10, 10, byRow);
    Resample(rows, 5, 5);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(Column(rows, x), kHalvedTen) << "column " << x;
    }
}

TEST(FastLinear, EnlargingInterpolatesWithFloor) {
    // 2 x 1 to 5 x 1: positions 0, 0.4, 0.8, 1.2, 1.6; the fall from 200 rounds down.
    auto expected = [](int s0, int s1) {
        // f is the position's fraction times 131072 (0.4 gives 52428, 0.8 gives 104857); at 1.2
        // and 1.6 the next sample is clamped to the last one, so both positions give s1.
        auto at = [&](long long f) { return std::uint8_t(s0 + ((s1 - s0) * f >> 17)); };
        return std::vector<std::uint8_t>{std::uint8_t(s0), at(52428), at(104857), std::uint8_t(s1),
                                         std::uint8_t(s1)};
    };
    EXPECT_EQ(expected(200, 10)[1], 124); // floor(-75.99), not trunc
    TImageBitmap bgr;
    bgr.Allocate(2, 1, pf24RGB);
    // Each channel is checked on its own: byte 0 rises from 10 to 200, byte 1 falls from 200 to 10
    // and so exercises the floor, and byte 2 runs from 0 to 255.
    const std::uint8_t pixels[] = {10, 200, 0, 200, 10, 255};
    std::memcpy(bgr.Scanline(0), pixels, 6);
    Resample(bgr, 5, 1);
    ASSERT_EQ(bgr.Width(), 5);
    for (int c = 0; c < 3; ++c) {
        std::vector<std::uint8_t> channel;
        for (int x = 0; x < 5; ++x) {
            channel.push_back(bgr.Scanline(0)[3 * x + c]);
        }
        EXPECT_EQ(channel, expected(pixels[c], pixels[3 + c])) << "channel " << c;
    }
}

TEST(FastLinear, TargetSizeRules) {
    struct Case {
        int w, h, tw, th;
        long long ew, eh;
    } cases[] = {
        {100, 50, -50, 20, 50, 20},
        {100, 50, 0, 0, 100, 50},
        {100, 50, -1, 20, 40, 20},
        {100, 50, 30, -1, 30, 15},
        {100, 50, -1, 0, 1, 50},
        {100, 50, 0, -1, 100, 50},
        {3, 1000, -1, 1, 1, 1},
        {100, 50, -3, -4, 0, 0},
        {0, 50, 10, 10, 0, 0},
        {100, 50, 7, -20, 7, 20},
        {100000, 1, -1, 100000, 10'000'000'000, 100000},
    };
    for (const Case& c : cases) {
        // Worked from the cases: a width of -1 follows the height by aspect ratio (100x50 to
        // height 20 gives 40), 3x1000 to height 1 still gives width 1, and 100000 * 100000 = 10^10
        // fits in Width without overflow.
        const TTargetSize s = ResampleTargetSize(c.w, c.h, c.tw, c.th, false);
        EXPECT_EQ(s.Width, c.ew) << c.w << "x" << c.h << " to " << c.tw << "x" << c.th;
        EXPECT_EQ(s.Height, c.eh) << c.w << "x" << c.h << " to " << c.tw << "x" << c.th;
    }
    TImageBitmap b = Gray(4, 2, std::vector<std::uint8_t>(8, 9));
    TImageProc proc(&b);
    // The aspect rule asks here for a width of about twice INT_MAX, which Resample refuses by
    // throwing length_error.
    EXPECT_THROW(proc.Resample(-1, INT_MAX, rfFastLinear, false), std::length_error);
    proc.Resample(-50, 20, rfFastLinear, false);
    EXPECT_EQ(b.Width(), 50);
    EXPECT_EQ(b.Height(), 20);
    proc.Resample(-3, -4, rfFastLinear, false); // no room at all: the image goes
    EXPECT_TRUE(b.IsEmpty());
}

TEST(FastLinear, SameSizeAndZeroSizeLeaveTheImageAsItIs) {
    // Black and white alternate, so any shift or reordering of bits would show in the row
    // comparisons below.
    TImageBitmap bits = Bits(3, 2, "#.#.#.");
    const std::uint8_t* before = bits.Scanline(0);
    Resample(bits, 3, 2);
    EXPECT_EQ(bits.Scanline(0), before); // not even reallocated
    Resample(bits, 0, 0);                // a copy of the same pixels
    ASSERT_EQ(bits.PixelFormat(), pf1g);
    ASSERT_EQ(bits.Width(), 3);
    EXPECT_EQ(Row(bits, 0), Row(Bits(3, 2, "#.#.#."), 0));
    EXPECT_EQ(Row(bits, 1), Row(Bits(3, 2, "#.#.#."), 1));
}

TEST(FastLinear, BilevelBecomesGrayColour) {
    struct Case {
        const char* name;
        int w, h;
        const char* rows;
        int tw, th;
        std::vector<std::uint8_t> topRow; // gray level of each target pixel of row 0
    } cases[] = {
        {"enlarge", 2, 1, "#.", 4, 1, {0, 127, 255, 255}},
        // Box windows: columns {0,1} and {1,2,3}, rows {0,1} and {1,2,3}.
        {"shrink", 4, 4, "##..##..##..##..", 2, 2, {0, 170}},
        // Only one side shrinks: interpolation picks columns 0 and 2.
        {"mixed", 4, 1, "#.#.", 2, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        // Worked: enlarge samples at 0 and 0.5, so 0 + floor(255 * 65536 / 131072) = 127; shrink
        // averages columns {1,2,3}, which are 0, 255 and 255, to 170.
        TImageBitmap b = Bits(c.w, c.h, c.rows);
        Resample(b, c.tw, c.th);
        ASSERT_EQ(b.PixelFormat(), pf24RGB) << c.name;
        ASSERT_EQ(b.Width(), c.tw) << c.name;
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) {
                const std::uint8_t* p = b.Scanline(y) + 3 * x;
                // Blue, green and red must be equal, that is, gray stored in a colour format.
                EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << c.name;
            }
        }
        std::vector<std::uint8_t> top;
        for (int x = 0; x < b.Width(); ++x) {
            top.push_back(b.Scanline(0)[3 * x]);
        }
        EXPECT_EQ(top, c.topRow) << c.name;
    }
}

TEST(FastLinear, AlphaAndOtherFormatsFollowTheImage) {
    TImageBitmap b;
    b.Allocate(10, 1, pf8p);
    // All ten pixels use index 1, so the colour result is that entry in BGR byte order, while the
    // alpha channel holds kTen and must shrink with the same windows as the pf8g test.
    b.SetPalette({{0, 0, 0}, {255, 128, 0}});
    std::memset(b.Scanline(0), 1, 10);
    TImageBitmap& alpha = b.EnsureAlphaChannel();
    std::memcpy(alpha.Scanline(0), kTen.data(), 10);
    Resample(b, 5, 1);
    ASSERT_EQ(b.PixelFormat(), pf24RGB);
    EXPECT_EQ(b.Scanline(0)[0], 0);   // blue
    EXPECT_EQ(b.Scanline(0)[1], 128); // green
    EXPECT_EQ(b.Scanline(0)[2], 255); // red
    ASSERT_TRUE(b.HasAlphaChannel());
    EXPECT_EQ(Row(*b.AlphaChannel(), 0), kHalvedTen);
}

// The filter as written out, straight from positions to window means, for comparison with
// the table-driven passes on random pictures.
std::vector<int> Reference(const std::vector<int>& src, int w, int h, int tw, int th, int c) {
    // The first pass resizes each row to tw into work (tw x h), and the second resizes each column
    // of work to th; a scale above 1 means enlarging on that axis.
    const double sx = double(tw) / w, sy = double(th) / h;
    std::vector<int> work(std::size_t(tw) * h * c), out(std::size_t(tw) * th * c);
    for (int y = 0; y < h; ++y) {
        for (int j = 0; j < tw; ++j) {
            const long double p = j / static_cast<long double>(sx);
            const int q = int(p);
            // q is the source index at or left of the target position, and f is the fraction in
            // 1/131072 units, the same fixed point as the enlarge test.
            const int f = int((p - q) * 131072);
            // r is where the next target pixel starts, clamped at the last target, so a shrinking
            // window runs from q to r inclusive and neighbouring windows share their edge sample;
            // the tiny addition keeps a quotient that should be whole from landing just below it.
            const int r = int(std::min(j + 1, tw - 1) / static_cast<long double>(sx) + 1e-10L);
            for (int k = 0; k < c; ++k) {
                auto s = [&](int x) { return src[(std::size_t(y) * w + x) * c + k]; };
                int v = 0;
                if (sx > 1) {
                    // Enlarging steps toward the next sample, clamped at the right edge, and
                    // floors the step as the enlarge test expects.
                    v = s(q) + int(std::floor((s(std::min(q + 1, w - 1)) - s(q)) * f / 131072.0));
                } else {
                    for (int x = q; x <= r; ++x) {
                        v += s(x);
                    }
                    // Shrinking takes the integer mean of the window, which truncates, as the
                    // kHalvedTen values show.
                    v /= r - q + 1;
                }
                work[(std::size_t(y) * tw + j) * c + k] = v;
            }
        }
    }
    for (int i = 0; i < th; ++i) {
        const long double p = i / static_cast<long double>(sy);
        const int e = int(p);
        const int g = int((p - e) * 131072);
        const int r = int(std::min(i + 1, th - 1) / static_cast<long double>(sy));
        for (int j = 0; j < tw * c; ++j) {
            auto a = [&](int y) { return work[std::size_t(y) * tw * c + j]; };
            int v = 0;
            if (sy > 1) {
                // The same interpolation runs down the columns, with the next row clamped at the
                // bottom.
                v = a(e) + int(std::floor((a(e + 1 < h ? e + 1 : e) - a(e)) * g / 131072.0));
            } else {
                for (int y = e; y <= r; ++y) {
                    v += a(y);
                }
                v /= r - e + 1;
            }
            out[std::size_t(i) * tw * c + j] = v;
        }
    }
    return out;
}

TEST(FastLinear, MatchesTheFilterWrittenOutOnRandomPictures) {
    struct Case {
        int w, h, tw, th;
    } cases[] = {{10, 10, 5, 5},   {37, 23, 100, 7}, {640, 480, 123, 77},
                 {97, 13, 97, 40}, {13, 97, 40, 97}, {9000, 2, 2, 5},
                 {3, 5000, 4, 1},  {1, 1, 3, 2},     {1088, 61, 794, 45}};
    // A fixed seed keeps the random pictures the same on every run.
    std::mt19937 random(7);
    for (const Case& c : cases) {
        for (TImagePixelFormat format : {pf8g, pf24RGB}) {
            const int channels = format == pf8g ? 1 : 3;
            TImageBitmap b;
            b.Allocate(c.w, c.h, format);
            std::vector<int> src;
            // Reference reads src as rows laid back to back, (y * w + x) * c, in the order Pixels
            // returns the bytes.
            for (std::uint8_t& v : b.Pixels()) {
                v = std::uint8_t(random());
                src.push_back(v);
            }
            Resample(b, c.tw, c.th);
            // The cases mix shrinking on one axis with enlarging on the other, and include
            // single-pixel sources and very wide or very tall strips.
            const std::vector<int> expected = Reference(src, c.w, c.h, c.tw, c.th, channels);
            const std::vector<int> actual(b.Pixels().begin(), b.Pixels().end());
            EXPECT_EQ(actual, expected)
                << c.w << "x" << c.h << " to " << c.tw << "x" << c.th << " channels " << channels;
        }
    }
}

} // namespace
} // namespace zembrask::image
