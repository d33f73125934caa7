// Rows deflated in blocks on worker threads make one zlib stream that zlib itself inflates
// back to the filtered rows, the same bytes whatever the number of threads.
#include "codecs/png_row_deflate.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>
#include <zlib.h>

namespace zembrask::codecs {
namespace {

// Undoes the PNG filter of one row in place, `up` being the row above (zeros for the first).
void Unfilter(int type, std::uint8_t* row, const std::uint8_t* up, std::size_t n, std::size_t bpp) {
    for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        const int predicted[5] = {0, a, b, (a + b) / 2, paeth};
        row[i] = std::uint8_t(row[i] + predicted[type]);
    }
}

TEST(PngRowDeflater, BlocksJoinIntoOneStreamOfTheRows) {
    // Three megabytes: two blocks of rows, smooth in places, noisy in others.
    const std::size_t width = 1000, bpp = 3, rowBytes = width * bpp, height = 1000;
    std::mt19937 random(5);
    std::vector<std::uint8_t> pixels(rowBytes * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t((i / rowBytes) % 7 == 0 ? random() : i % 251);

    std::string streams[2];
    for (unsigned threads : {1u, 3u}) {
        PngRowDeflater deflater(rowBytes, height, bpp, true, threads);
        for (std::size_t y = 0; y < height; ++y)
            deflater.AddRow({&pixels[y * rowBytes], rowBytes});
        streams[threads == 1 ? 0 : 1] = deflater.Finish();
    }
    ASSERT_EQ(streams[0], streams[1]);

    std::vector<std::uint8_t> filtered((rowBytes + 1) * height);
    uLongf size = uLongf(filtered.size());
    ASSERT_EQ(uncompress(filtered.data(), &size, reinterpret_cast<const Bytef*>(streams[0].data()),
                         uLong(streams[0].size())),
              Z_OK);
    ASSERT_EQ(size, filtered.size());
    std::vector<std::uint8_t> up(rowBytes, 0), row(rowBytes);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* line = &filtered[y * (rowBytes + 1)];
        ASSERT_LE(line[0], 4);
        std::copy_n(line + 1, rowBytes, row.begin());
        Unfilter(line[0], row.data(), up.data(), rowBytes, bpp);
        ASSERT_TRUE(std::equal(row.begin(), row.end(), &pixels[y * rowBytes])) << "row " << y;
        up = row;
    }
}

} // namespace
} // namespace zembrask::codecs
