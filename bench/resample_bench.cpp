// Resampling and encoding a 12-megapixel photo the way the conversion places it on an A4 page
// at 96 dpi (794 x 1123), beside one plain read of the same source pixels: the reference a
// pass of the resampler is held to. Rates are megapixels per second (source pixels for
// reading and resampling, encoded pixels for encoding).
// ZEMBRASK_BENCH_PHOTO names another JPEG photo.
#include "imageinput/image_bitmap.h"
#include "imageinput/image_proc.h"
#include "imageinput/jpeg_writer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>
#include <string>

namespace {

using namespace zembrask::image;

constexpr int kA4Width = 794;
constexpr int kA4Height = 1123;

std::string PhotoPath() {
    if (const char* path = std::getenv("ZEMBRASK_BENCH_PHOTO")) {
        return path;
    }
    // The shared benchmark photographs sit beside the project, as bench/e2e.sh expects them.
    return ZEMBRASK_SOURCE_DIR "/../shared/bench-photos/35_jfif-with-preview-as-second-image.jpg";
}

// Decoded once by libjpeg straight into blue-green-red rows (libjpeg's default error handler
// ends the program on a broken file, which is fine for a benchmark).
const TImageBitmap& Photo() {
    static const TImageBitmap photo = [] {
        const std::string path = PhotoPath();
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            throw std::runtime_error("cannot open " + path);
        }
        jpeg_decompress_struct d{};
        jpeg_error_mgr err{};
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_stdio_src(&d, file);
        jpeg_read_header(&d, TRUE);
        d.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&d);
        TImageBitmap b;
        b.Allocate(int(d.output_width), int(d.output_height), pf24RGB);
        while (d.output_scanline < d.output_height) {
            JSAMPROW row[1] = {b.Scanline(int(d.output_scanline))};
            jpeg_read_scanlines(&d, row, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
        std::fclose(file);
        return b;
    }();
    return photo;
}

const TImageBitmap& A4Image() {
    static const TImageBitmap shrunk = [] {
        TImageBitmap b(Photo());
        TImageProc(&b).Resample(kA4Width, kA4Height, rfFastLinear, false);
        return b;
    }();
    return shrunk;
}

void SetRate(benchmark::State& state, double pixelsPerIteration) {
    state.counters["MP/s"] = benchmark::Counter(
        pixelsPerIteration / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// One read of every source byte: what the horizontal pass cannot do with less.
void BM_ReadSourcePixels(benchmark::State& state) {
    const TImageBitmap& photo = Photo();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int y = 0; y < photo.Height(); ++y) {
            const std::uint8_t* row = photo.Scanline(y);
            for (std::size_t x = 0; x < photo.RowBytes(); ++x) {
                sum += row[x];
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetRate(state, double(photo.Width()) * photo.Height());
}
BENCHMARK(BM_ReadSourcePixels)->Unit(benchmark::kMillisecond);

void BM_ResampleToA4(benchmark::State& state) {
    const TImageBitmap& photo = Photo();
    TImageBitmap source(photo);
    const TImageProc proc(&source);
    for (auto _ : state) {
        TImageBitmap target;
        proc.ResampleTo(target, kA4Width, kA4Height, rfFastLinear, false);
        benchmark::DoNotOptimize(target.Scanline(0));
    }
    SetRate(state, double(photo.Width()) * photo.Height());
    state.SetLabel(std::to_string(photo.Width()) + "x" + std::to_string(photo.Height()) + " to " +
                   std::to_string(kA4Width) + "x" + std::to_string(kA4Height));
}
BENCHMARK(BM_ResampleToA4)->Unit(benchmark::kMillisecond);

void EncodeBench(benchmark::State& state, const TImageBitmap& image) {
    TImageBitmap bitmap(image);
    TJpegWriteParams params;
    params.JPEG_Quality = int(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> stream;
        bool aborting = false;
        SaveToStreamJpeg(bitmap, params, stream, aborting);
        bytes = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    SetRate(state, double(bitmap.Width()) * bitmap.Height());
    state.counters["bytes"] = double(bytes);
}

void BM_EncodeA4(benchmark::State& state) {
    EncodeBench(state, A4Image());
}
BENCHMARK(BM_EncodeA4)->Arg(100)->Arg(90)->Unit(benchmark::kMillisecond);

void BM_EncodeFullPhoto(benchmark::State& state) {
    EncodeBench(state, Photo());
}
BENCHMARK(BM_EncodeFullPhoto)->Arg(90)->Unit(benchmark::kMillisecond);

} // namespace
