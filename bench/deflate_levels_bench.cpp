// Lossless page images: size per second of zlib's levels and libdeflate's over the rows of a
// photograph filtered as the engine filters them (PNG predictors, one chosen per row), and
// of zlib on two threads, each deflating half the rows (joined as pigz joins its blocks), and
// of the engine's row deflater (filter and deflate) on one and two threads.
//   bench_deflate_levels --photo=FILE.jpg   (default: the first shared benchmark photograph)
#include "codecs/png_row_deflate.h"
#include "imageinput/image_io.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <libdeflate.h>
#include <string>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

std::string gPhoto =
    ZEMBRASK_SOURCE_DIR "/../shared/bench-photos/01_Bridge_by_Sander_Klootwijk.jpg";

// The photograph's rows, each with its filter byte in front, as the engine deflates them.
const std::vector<std::uint8_t>& FilteredRows() {
    static const std::vector<std::uint8_t> rows = [] {
        zembrask::image::TImageIO io;
        io.LoadFromFile(gPhoto);
        const auto& b = *io.Bitmap();
        const std::size_t rowBytes = std::size_t(b.Width()) * 3;
        std::vector<std::uint8_t> out((rowBytes + 1) * std::size_t(b.Height()));
        for (int y = 0; y < b.Height(); ++y) {
            std::span<const std::uint8_t> row(b.Scanline(y), rowBytes);
            std::span<const std::uint8_t> previous;
            if (y > 0)
                previous = std::span<const std::uint8_t>(b.Scanline(y - 1), rowBytes);
            std::uint8_t* line = &out[(rowBytes + 1) * std::size_t(y)];
            line[0] = std::uint8_t(zembrask::codecs::FilterPngRow(
                row, previous, 3, std::span<std::uint8_t>(line + 1, rowBytes)));
        }
        return out;
    }();
    return rows;
}

std::size_t Zlib(std::span<const std::uint8_t> in, int level, int flush, bool raw) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, raw ? -15 : 15, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(deflateBound(&z, uLong(in.size())) + 64);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, flush);
    const std::size_t size = out.size() - z.avail_out;
    deflateEnd(&z);
    return size;
}

void Report(benchmark::State& state, std::size_t in, std::size_t out) {
    state.SetBytesProcessed(std::int64_t(state.iterations() * in));
    state.counters["ratio_pct"] = 100.0 * double(out) / double(in);
}

void BM_Zlib(benchmark::State& state) {
    const auto& rows = FilteredRows();
    std::size_t size = 0;
    for (auto _ : state)
        size = Zlib(rows, int(state.range(0)), Z_FINISH, false);
    Report(state, rows.size(), size);
}
BENCHMARK(BM_Zlib)->Arg(1)->Arg(2)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_Libdeflate(benchmark::State& state) {
    const auto& rows = FilteredRows();
    libdeflate_compressor* c = libdeflate_alloc_compressor(int(state.range(0)));
    std::vector<std::uint8_t> out(libdeflate_zlib_compress_bound(c, rows.size()));
    std::size_t size = 0;
    for (auto _ : state)
        size = libdeflate_zlib_compress(c, rows.data(), rows.size(), out.data(), out.size());
    libdeflate_free_compressor(c);
    Report(state, rows.size(), size);
}
BENCHMARK(BM_Libdeflate)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

// Two halves deflated at once, each ending on a byte boundary (Z_SYNC_FLUSH, Z_FINISH),
// which is all that joining them into one stream takes.
void BM_ZlibTwoThreads(benchmark::State& state) {
    const auto& rows = FilteredRows();
    const std::span<const std::uint8_t> all(rows);
    const std::size_t half = rows.size() / 2;
    std::size_t size = 0;
    for (auto _ : state) {
        std::size_t first = 0, second = 0;
        std::thread t(
            [&] { first = Zlib(all.first(half), int(state.range(0)), Z_SYNC_FLUSH, true); });
        second = Zlib(all.subspan(half), int(state.range(0)), Z_FINISH, true);
        t.join();
        size = first + second + 6;
    }
    Report(state, rows.size(), size);
}
BENCHMARK(BM_ZlibTwoThreads)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a lossless page image costs: the photograph's rows filtered and deflated as the
// engine does it, on the given number of threads (1: the caller's alone).
void BM_PngRowDeflater(benchmark::State& state) {
    zembrask::image::TImageIO io;
    io.LoadFromFile(gPhoto);
    const auto& b = *io.Bitmap();
    const std::size_t rowBytes = std::size_t(b.Width()) * 3;
    std::size_t size = 0;
    for (auto _ : state) {
        zembrask::codecs::PngRowDeflater deflater(rowBytes, std::uint64_t(b.Height()), 3, true,
                                                  unsigned(state.range(0)));
        for (int y = 0; y < b.Height(); ++y)
            deflater.AddRow(std::span<const std::uint8_t>(b.Scanline(y), rowBytes));
        size = deflater.Finish().size();
    }
    Report(state, rowBytes * std::size_t(b.Height()), size);
}
BENCHMARK(BM_PngRowDeflater)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--photo=", 8) == 0)
            gPhoto = argv[i] + 8;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
