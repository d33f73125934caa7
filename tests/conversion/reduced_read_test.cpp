// Images shrunk on the way as their rows are read (never held at full size) give the pages a
// full decode followed by the conversion's resample gives.
#include "conversion/image_input_reader.h"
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

// How far the two pages may differ: the largest difference of a sample, and the mean.
struct Tolerance {
    int largest = 0;
    double mean = 0;
};
// JPEG 2000 comes from a reduce level of the wavelet, whose low band is a smoother average than
// the box filter's, and whose transparency is composited after the reduction rather than before:
// measured on the test data and the corpus, means of 1 to 11 levels, single samples up to 102
// at sharp edges of the test card.
constexpr Tolerance kJpeg2000Tolerance{255, 12.0};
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

// The page the conversion would make of `file` at a fifth of its size, both ways, differing
// within `tolerance` (not at all where the reduction runs the same filter).
void ExpectReducedReadMatches(const fs::path& file, Tolerance tolerance = {}) {
    SCOPED_TRACE(file.string());
    TImageInputReader reader;
    TDecodedImage full;
    try {
        full = reader.Load(file, -1, true, {});
    } catch (const TConversionError& e) {
        // Too large to hold whole is no reason to refuse a read that never holds it.
        if (std::string(e.what()).find("too large") != std::string::npos)
            return;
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
    EXPECT_LE(d.largest, tolerance.largest) << "mean difference " << d.mean;
    EXPECT_LE(d.mean, tolerance.mean) << "largest difference " << d.largest;
}

// The files of tests/data/FOLDER with one of the extensions (and, with ZEMBRASK_CORPUS set,
// those of that folder's corpus folders).
std::vector<fs::path> FilesOf(const char* folder, std::initializer_list<const char*> corpusFolders,
                              std::initializer_list<const char*> extensions) {
    std::vector<fs::path> files;
    const auto take = [&](const fs::path& dir) {
        for (const auto& e : fs::directory_iterator(dir))
            for (const char* ext : extensions)
                if (e.path().extension() == ext)
                    files.push_back(e.path());
    };
    take(DataPath(folder));
    if (const char* corpus = std::getenv("ZEMBRASK_CORPUS"))
        for (const char* dir : corpusFolders)
            take(fs::path(corpus) / dir);
    std::sort(files.begin(), files.end());
    return files;
}

// Every TIFF of the test data (and, with ZEMBRASK_CORPUS set, of that folder's tiff/).
TEST(ReducedRead, TiffPagesMatchFullDecodeAndResample) {
    for (const fs::path& file : FilesOf("tiff", {"tiff"}, {".tif", ".tiff"}))
        ExpectReducedReadMatches(file);
}

// The other formats read as a stream of rows run the same filter on the way.
TEST(ReducedRead, StreamedFormatsMatchFullDecodeAndResample) {
    for (const fs::path& file : FilesOf("png", {"png"}, {".png"}))
        ExpectReducedReadMatches(file);
    for (const fs::path& file : FilesOf("bmp", {"bmp"}, {".bmp"}))
        ExpectReducedReadMatches(file);
    for (const fs::path& file : FilesOf("pnm", {"pnm"}, {".pbm", ".pgm", ".ppm", ".pnm", ".pam"}))
        ExpectReducedReadMatches(file);
    for (const fs::path& file : FilesOf("psd", {"psd"}, {".psd", ".psb"}))
        ExpectReducedReadMatches(file);
}

// JPEG 2000 is decoded at its reduce level within twice the page's size: near, not equal.
TEST(ReducedRead, Jpeg2000ReduceLevelsNearFullDecodeAndResample) {
    for (const fs::path& file :
         FilesOf("jpeg2000", {"jpeg2000-j2k", "jpeg2000-jp2"}, {".j2k", ".jp2", ".j2c", ".jpc"}))
        ExpectReducedReadMatches(file, kJpeg2000Tolerance);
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

// The same photograph in the other streamed formats' layouts the test data lacks: depths,
// palettes, alpha, run-length coding, interlacing, JPEG 2000 resolution levels.
TEST(ReducedRead, RowsOfEveryStreamedLayout) {
    test::TempDir dir;
    const std::string source = Quote(DataPath("jpeg/image-rs__cat.jpg"));
    const std::string alpha = "-alpha copy "; // the picture's own brightness
    struct Case {
        const char* file;
        std::string options;
        Tolerance tolerance = {};
    };
    const Case cases[] = {
        {"deep.png", "-depth 16"},
        {"interlaced.png", "-interlace PNG"},
        {"grey_alpha.png", "-colorspace gray " + alpha},
        {"palette.png", "-colors 60 -type palette"},
        {"argb32.bmp", alpha + "-define bmp:format=bmp4"},
        {"rle8.bmp", "-colors 200 -type palette -compress RLE BMP3:"},
        {"deep.ppm", "-depth 16"},
        {"alpha.pam", alpha},
        {"rle.psd", "-compress RLE"},
        {"raw.psd", "-compress none"},
        {"deep_alpha.psd", "-depth 16 " + alpha},
        {"cmyk.psd", "-colorspace cmyk"},
        {"levels.jp2", "", kJpeg2000Tolerance},
        {"levels_alpha.j2k", alpha + "-define jp2:number-resolutions=3", kJpeg2000Tolerance},
    };
    for (const Case& c : cases) {
        std::string options = c.options;
        std::string prefix;
        if (const auto colon = options.rfind(' '); options.ends_with(':')) {
            prefix = options.substr(colon == std::string::npos ? 0 : colon + 1);
            options.resize(colon == std::string::npos ? 0 : colon);
        }
        const fs::path file = dir / c.file;
        ASSERT_EQ(test::Run("/usr/bin/convert " + source + " -resize 300x225! " + options + " " +
                            prefix + Quote(file))
                      .exitCode,
                  0)
            << c.file;
        ExpectReducedReadMatches(file, c.tolerance);
    }
}

// JPEG 2000 of many tiles, decoded tile after tile with one decoder (or, where a JP2 file's
// channel boxes forbid it, in bands), whole and at a reduce level.
TEST(ReducedRead, Jpeg2000OfManyTiles) {
    if (!test::HaveTool("opj_compress"))
        GTEST_SKIP() << "opj_compress missing";
    test::TempDir dir;
    const std::string source = Quote(DataPath("jpeg/image-rs__cat.jpg"));
    // opj_compress reads PNM and PAM as they are (PNG files it takes in a colour space of its own).
    const struct {
        const char* file;
        const char* picture;
        const char* options; // ImageMagick's, for the picture opj_compress codes
    } cases[] = {{"tiles.j2k", "picture.ppm", ""},
                 {"tiles_alpha.jp2", "picture.pam", "-alpha copy"}};
    for (const auto& c : cases) {
        const fs::path picture = dir / c.picture, file = dir / c.file;
        ASSERT_EQ(test::Run("/usr/bin/convert " + source + " -resize 300x225! " + c.options + " " +
                            Quote(picture))
                      .exitCode,
                  0);
        ASSERT_EQ(test::Run("opj_compress -i " + Quote(picture) + " -o " + Quote(file) +
                            " -t 64,32 -d 5,7 -T 3,5 -n 4 >/dev/null")
                      .exitCode,
                  0);
        // Lossless: the whole read gives the picture's own pixels.
        TImageInputReader reader;
        const TDecodedImage expected = reader.Load(picture, -1, true, {});
        const TDecodedImage whole = reader.Load(file, -1, true, {});
        ASSERT_EQ(whole.bitmap.Width(), expected.bitmap.Width());
        ASSERT_EQ(whole.bitmap.Height(), expected.bitmap.Height());
        EXPECT_EQ(Compare(whole.bitmap, expected.bitmap).largest, 0) << c.file;
        ExpectReducedReadMatches(file, kJpeg2000Tolerance);
    }
}

// An 8-bit RLE bitmap, stored bottom-up, framed as the fax page below: white with a black frame at
// the top, the bottom and the left. Two bytes a run, so it stays small at any size.
void WriteFramedRleBitmap(const fs::path& file, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> pixels;
    const auto run = [&](std::uint32_t count, std::uint8_t index) {
        for (; count > 0; count -= std::min(count, 255u))
            pixels.insert(pixels.end(), {std::uint8_t(std::min(count, 255u)), index});
    };
    for (std::uint32_t stored = 0; stored < height; ++stored) {
        const bool edge = stored < 8 || stored + 8 >= height;
        run(1, 0);
        run(width - 1, edge ? 0 : 1);
        pixels.insert(pixels.end(), {0, 0}); // end of line
    }
    pixels.insert(pixels.end(), {0, 1}); // end of bitmap
    std::vector<std::uint8_t> bytes;
    const auto u32 = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(std::uint8_t(v >> (8 * k)));
    };
    const std::uint32_t offset = 14 + 40 + 2 * 4;
    bytes.insert(bytes.end(), {'B', 'M'});
    u32(offset + std::uint32_t(pixels.size())), u32(0), u32(offset);
    u32(40), u32(width), u32(height);
    bytes.insert(bytes.end(), {1, 0, 8, 0}); // planes, bits per pixel
    u32(1), u32(std::uint32_t(pixels.size())), u32(0), u32(0), u32(2), u32(0);
    bytes.insert(bytes.end(), {0, 0, 0, 0, 255, 255, 255, 0}); // black, white
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    test::WriteBytes(file, bytes.data(), bytes.size());
}

// A page over the pixel limit for whole bitmaps (of thumbnails here) still gets its thumbnail,
// shrunk as its rows come: a 1-bit fax page, and a run-length bitmap.
// A cancel in the middle of a large page, whose strips are decoded on several threads, stops
// its read at the next question instead of at its end.
TEST(ReducedRead, CancelStopsALargePageMidway) {
    test::TempDir dir;
    const fs::path file = dir / "large.tif";
    ASSERT_EQ(test::Run("/usr/bin/convert " + Quote(DataPath("jpeg/image-rs__cat.jpg")) +
                        " -resize 2400x2000! -compress lzw -define tiff:rows-per-strip=16 " +
                        Quote(file))
                  .exitCode,
              0);
    TImageInputReader reader;
    int asked = 0;
    reader.SetCancelQuery([&asked] { return ++asked > 3; });
    try {
        reader.Load(file, -1, true, [](int, int) { return TPlacedSize{480, 400}; });
        ADD_FAILURE() << "the read was not cancelled";
    } catch (const TConversionError& e) {
        EXPECT_STREQ(e.what(), "cancelled");
    }
    // Asked every few dozen rows, the read of 2000 rows would ask some thirty times.
    EXPECT_LE(asked, 5);
}

TEST(ReducedRead, PagesOverTheLimitShrinkForThumbnails) {
    test::TempDir dir;
    static_assert(8100 * 8000 > kThumbnailMaxPixels);
    const fs::path fax = dir / "large.tif", bitmap = dir / "large.bmp";
    ASSERT_TRUE(test::WriteBlankFaxPage(fax, 8100, 8000));
    WriteFramedRleBitmap(bitmap, 8100, 8000);
    for (const fs::path& file : {fax, bitmap}) {
        SCOPED_TRACE(file.string());
        const auto thumbnail = DecodeThumbnail(file, 256);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->Width(), 256);
        EXPECT_EQ(thumbnail->Height(), 252);
        const std::uint8_t* middle = thumbnail->Scanline(126) + 128 * 3;
        EXPECT_EQ(middle[0], 255);
        EXPECT_LT(thumbnail->Scanline(0)[128 * 3], 255); // the black frame shows
        EXPECT_LT(thumbnail->Scanline(126)[0], 255);
    }
}

} // namespace
} // namespace zembrask::conversion
