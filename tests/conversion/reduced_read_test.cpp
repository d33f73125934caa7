// Images shrunk on the way as their rows are read (never held at full size) give the pages a
// full decode followed by the conversion's resample gives.
#include "conversion/image_reader.h"
#include "conversion/thumbnail_decode.h"
#include "imageinput/image_proc.h"
#include "support/blank_fax_page.h"
#include "support/test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zembrask::conversion {
namespace {

namespace fs = std::filesystem;
using test::DataPath;
using test::Quote;

struct PixelDiff {
    int largest = 0;
    double mean = 0;
};

PixelDiff Compare(const image::TImageBitmap& a, const image::TImageBitmap& b) {
    PixelDiff d;
    std::uint64_t total = 0, count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width() * 3; ++x) {
            const int diff = std::abs(a.Scanline(y)[x] - b.Scanline(y)[x]);
            d.largest = std::max(d.largest, diff);
            total += std::uint64_t(diff), ++count;
        }
    d.mean = count ? double(total) / double(count) : 0;
    return d;
}

image::TImageBitmap Resampled(image::TImageBitmap bitmap, int width, int height) {
    image::TImageProc(&bitmap).Resample(width, height, image::rfFastLinear, false);
    return bitmap;
}

// The page the conversion would make of `file` at a fifth of its size, both ways.
void ExpectReducedReadMatches(const fs::path& file) {
    SCOPED_TRACE(file.string());
    TImageReader reader;
    TDecodedImage full;
    try {
        full = reader.Load(file, -1, true, {});
    } catch (const TConversionError&) {
        EXPECT_ANY_THROW(reader.Load(file, -1, true, [](int, int) { return TPlacedSize{1, 1}; }));
        return;
    }
    if (full.bitmap.PixelFormat() == image::pf1g)
        return; // 1-bit pages keep their own pixels
    const int width = std::max(1, full.bitmap.Width() / 5);
    const int height = std::max(1, full.bitmap.Height() / 5);
    TDecodedImage reduced = reader.Load(file, -1, true, [&](int w, int h) {
        EXPECT_EQ(w, full.bitmap.Width());
        EXPECT_EQ(h, full.bitmap.Height());
        return TPlacedSize{width, height};
    });
    EXPECT_EQ(reduced.FullWidth(), full.bitmap.Width());
    EXPECT_EQ(reduced.FullHeight(), full.bitmap.Height());
    EXPECT_EQ(reduced.bitmap.Width(), width);
    EXPECT_EQ(reduced.bitmap.Height(), height);
    EXPECT_EQ(reduced.bitmap.DpiX, full.bitmap.DpiX);
    const PixelDiff d = Compare(Resampled(std::move(full.bitmap), width, height),
                                Resampled(std::move(reduced.bitmap), width, height));
    EXPECT_EQ(d.largest, 0) << "mean difference " << d.mean;
}

// Every TIFF of the test data (and, with ZEMBRASK_CORPUS set, of that folder's tiff/).
TEST(ReducedRead, TiffPagesMatchFullDecodeAndResample) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(DataPath("tiff")))
        if (e.path().extension() == ".tif" || e.path().extension() == ".tiff")
            files.push_back(e.path());
    if (const char* corpus = std::getenv("ZEMBRASK_CORPUS"))
        for (const auto& e : fs::directory_iterator(fs::path(corpus) / "tiff"))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        ExpectReducedReadMatches(file);
}

// A photograph in the layouts the reader takes different ways: strips
// read row by row, tiles a band at a time, separate planes, 16-bit, alpha, CMYK, palette.
TEST(ReducedRead, StripsAndTilesOfEveryLayout) {
    test::TempDir dir;
    const std::string source = Quote(DataPath("jpeg/image-rs__cat.jpg"));
    struct Case {
        const char* name;
        const char* options;
    };
    const Case cases[] = {
        {"strips_lzw", "-compress lzw -define tiff:rows-per-strip=16"},
        {"one_strip_zip", "-compress zip -define tiff:rows-per-strip=2000"},
        {"tiles_lzw", "-compress lzw -define tiff:tile-geometry=128x128"},
        {"planes", "-interlace plane -compress lzw"},
        {"deep", "-depth 16 -compress zip"},
        {"deep_tiles_alpha", "-depth 16 -alpha set -channel A -fx 'i/w' -compress zip "
                             "-define tiff:tile-geometry=256x256"},
        {"cmyk", "-colorspace cmyk -compress lzw"},
        {"palette", "-colors 200 -type palette -compress lzw"},
        {"grey_tiles", "-colorspace gray -compress zip -define tiff:tile-geometry=64x64"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / (std::string(c.name) + ".tif");
        ASSERT_EQ(test::Run("/usr/bin/convert " + source + " -resize 600x450! " + c.options + " " +
                            Quote(file))
                      .exitCode,
                  0)
            << c.name;
        ExpectReducedReadMatches(file);
    }
}

// A 1-bit page over the pixel limit for whole bitmaps (of thumbnails here) still gets its
// thumbnail, shrunk as its rows come.
TEST(ReducedRead, PagesOverTheLimitShrinkForThumbnails) {
    test::TempDir dir;
    const fs::path file = dir / "large.tif";
    ASSERT_TRUE(test::WriteBlankFaxPage(file, 8100, 8000));
    static_assert(8100 * 8000 > kThumbnailMaxPixels);
    const auto thumbnail = DecodeThumbnail(file, 256);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->Width(), 256);
    EXPECT_EQ(thumbnail->Height(), 252);
    const std::uint8_t* middle = thumbnail->Scanline(126) + 128 * 3;
    EXPECT_EQ(middle[0], 255);
    EXPECT_LT(thumbnail->Scanline(0)[128 * 3], 255); // the black frame shows
}

} // namespace
} // namespace zembrask::conversion
