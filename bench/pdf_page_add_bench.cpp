// Adding pages must stay linear for conversions of thousands of scans: 10,000 pages, each
// with its own small image, timed per thousand. The counters give the time per page in each
// thousand and the ratio of the last to the first (flat is near 1). The thread's CPU time is
// used, so that other work on a shared machine does not show as growth.
#include "pdfengine/orven_pdf.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <jpeglib.h>
#include <memory>
#include <string>
#include <vector>

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A 32 x 32 grey JPEG: small, so the page bookkeeping dominates the cost of a page.
std::vector<std::uint8_t> SmallJpeg() {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = 32;
    c.image_height = 32;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(32);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < 32; ++x)
            row[std::size_t(x)] = static_cast<unsigned char>((x + int(c.next_scanline)) * 4);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    free(buffer);
    jpeg_destroy_compress(&c);
    return out;
}

void BM_AddTenThousandImagePages(benchmark::State& state) {
    constexpr int kPages = 10000;
    constexpr int kBlock = 1000;
    const auto jpeg = SmallJpeg();
    std::vector<double> blockSeconds(kPages / kBlock, 0.0);
    for (auto _ : state) {
        auto api = std::make_unique<zembrask::pdf::TOrvenPDF>();
        for (int page = 0; page < kPages; ++page) {
            const double start = ThreadSeconds();
            if (page > 0)
                api->NewPage();
            api->AddImageFromBytes(jpeg, 0);
            api->DrawImage(36, 756, 540, 720);
            blockSeconds[std::size_t(page / kBlock)] += ThreadSeconds() - start;
        }
        benchmark::DoNotOptimize(api->PageCount());
        state.PauseTiming(); // freeing the document is not adding pages
        api.reset();
        state.ResumeTiming();
    }
    const double perPage = 1e6 / double(kBlock) / double(state.iterations());
    for (std::size_t b = 0; b < blockSeconds.size(); ++b)
        state.counters["us_per_page_" + std::to_string(b + 1) + "k"] = blockSeconds[b] * perPage;
    state.counters["last_over_first"] = blockSeconds.back() / blockSeconds.front();
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kPages);
}

} // namespace

BENCHMARK(BM_AddTenThousandImagePages)->Iterations(3)->Unit(benchmark::kMillisecond);
