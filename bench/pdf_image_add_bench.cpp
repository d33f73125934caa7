// Adding a JPEG to a document costs a copy of its bytes, not a decode: the add time is
// measured beside a plain copy of the same bytes and a full decode, for 1 to 20 megapixels.
#include "pdfengine/pdf_image.h"
#include "pdfengine/pdf_structure.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <jpeglib.h>
#include <map>
#include <string>
#include <vector>

namespace {

using zembrask::pdf::TPDFObjNumber;

// A photo-like test image (gradients and noise), encoded once per size at quality 90.
const std::vector<std::uint8_t>& TestJpeg(int megapixels) {
    // One encoded stream per size lives for the whole process, so each size is encoded once
    // however many benchmarks ask; std::map keeps the returned references valid when other sizes
    // are added.
    static std::map<int, std::vector<std::uint8_t>> cache;
    auto& out = cache[megapixels];
    // A non-empty entry means this size was already encoded.
    if (!out.empty())
        return out;
    // 20 megapixels is a 5472 x 3648 frame (about 19.96 MP); other sizes are 1000 rows of
    // megapixels * 1000 columns, so 5 gives 5000 x 1000.
    const int width = megapixels == 20 ? 5472 : megapixels * 1000;
    const int height = megapixels == 20 ? 3648 : 1000;
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the output buffer itself; it is released with free after the
    // bytes are copied out.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // Quality 90, with TRUE forcing baseline-compatible quantisation tables.
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    // A fixed seed makes the encoded bytes, and so the sizes measured, the same on every run.
    unsigned seed = 12345;
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < width; ++x) {
            // A linear congruential step; bits 16 to 20 of the seed give noise from 0 to 31.
            seed = seed * 1103515245u + 12345u;
            const int noise = int((seed >> 16) & 31);
            // Red follows x, green follows y and blue the diagonal, each plus the noise and
            // wrapped by & 255; at x = 500 of 1000, red is 127 plus noise.
            row[x * 3] = (unsigned char)((x * 255 / width + noise) & 255);
            row[x * 3 + 1] = (unsigned char)((y * 255 / height + noise) & 255);
            row[x * 3 + 2] = (unsigned char)(((x + y) / 8 + noise) & 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    out.assign(buffer, buffer + size);
    free(buffer);
    jpeg_destroy_compress(&c);
    return out;
}

// The floor for adding an image: one copy of the encoded bytes, with no parsing.
void BM_CopyJpegBytes(benchmark::State& state) {
    const auto& jpeg = TestJpeg(int(state.range(0)));
    for (auto _ : state) {
        std::string copy(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
        benchmark::DoNotOptimize(copy.data());
    }
    // Bytes processed are the encoded sizes, so all three benchmarks report the same kind of byte
    // rate.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(jpeg.size()));
}

void BM_AddJpegImage(benchmark::State& state) {
    const auto& jpeg = TestJpeg(int(state.range(0)));
    for (auto _ : state) {
        // Building the structure is left out of the timing; each new indirect object it asks for
        // is simply given number 1, generation 0.
        state.PauseTiming();
        auto store = std::make_unique<zembrask::pdf::TPDFStructure>();
        store->OnNewIndObj = [](zembrask::pdf::TPDFObject*) { return TPDFObjNumber{1, 0}; };
        state.ResumeTiming();
        // Only this call is timed: turning the encoded bytes into an image object.
        auto image = zembrask::pdf::CreateImage(*store, jpeg, 0, false, "OrvenPDFIm00000000");
        benchmark::DoNotOptimize(image.get());
        // Freeing the image and the structure is left out of the timing too.
        state.PauseTiming();
        image.reset();
        store.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(jpeg.size()));
}

void BM_DecodeJpeg(benchmark::State& state) {
    const auto& jpeg = TestJpeg(int(state.range(0)));
    for (auto _ : state) {
        // Each iteration does a full decode, setup included, into a single reused row buffer, so
        // no whole-image allocation is part of the time.
        jpeg_decompress_struct d{};
        jpeg_error_mgr err{};
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_mem_src(&d, jpeg.data(), jpeg.size());
        jpeg_read_header(&d, TRUE);
        jpeg_start_decompress(&d);
        std::vector<unsigned char> row(std::size_t(d.output_width) * d.output_components);
        while (d.output_scanline < d.output_height) {
            JSAMPROW rows[1] = {row.data()};
            jpeg_read_scanlines(&d, rows, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
        benchmark::DoNotOptimize(row.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(jpeg.size()));
}

} // namespace

BENCHMARK(BM_CopyJpegBytes)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddJpegImage)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);
// Decoding is far slower, so it runs at two sizes only and reports milliseconds.
BENCHMARK(BM_DecodeJpeg)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
