// Splitting multi-image files: every frame of an animated GIF and every page of multi-page
// TIFFs read in order, as a conversion splits them. Each run times every image and reports
// the mean time per image over the first and the last tenth of the file; a flat cost keeps
// their ratio near 1 (reading image k anew each time would make it grow with the count).
//   bench_frame_split [benchmark options]
// The inputs are generated into the temporary folder on first use.
#include "conversion/conversion_backend.h"
#include "conversion/conversion_driver.h"
#include "conversion/image_input_reader.h"
#include "conversion/settings_model.h"
#include "imageinput/image_io.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gif_lib.h>
#include <stdexcept>
#include <string>
#include <tiffio.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path InputPath(const std::string& name) {
    return fs::temp_directory_path() / ("zembrask-bench-" + name);
}

// A looping animation of `frames` frames of side x side, each a moving diagonal band.
fs::path MakeGif(int frames, int side) {
    const fs::path file = InputPath("anim" + std::to_string(frames) + ".gif");
    if (fs::exists(file))
        return file;
    int error = 0;
    GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
    if (!gif)
        throw std::runtime_error("cannot write " + file.string());
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, side, side, 8, 0, map);
    const unsigned char loop[] = {1, 0, 0};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
    std::vector<GifPixelType> row(static_cast<std::size_t>(side));
    for (int f = 0; f < frames; ++f) {
        const unsigned char control[] = {0x04, 10, 0, 0}; // leave in place, 0.1 s
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        EGifPutImageDesc(gif, 0, 0, side, side, false, nullptr);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                row[std::size_t(x)] = GifPixelType((x + y + f * 3) / 4 % 256);
            EGifPutLine(gif, row.data(), side);
        }
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    return file;
}

// `pages` small gray pages, each with its own content.
fs::path MakeTiff(int pages, int side) {
    const fs::path file = InputPath("pages" + std::to_string(pages) + ".tif");
    if (fs::exists(file))
        return file;
    TIFF* tif = TIFFOpen(file.c_str(), "w");
    if (!tif)
        throw std::runtime_error("cannot write " + file.string());
    std::vector<std::uint8_t> row(static_cast<std::size_t>(side));
    for (int p = 0; p < pages; ++p) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, side);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, side);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, side);
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tif, TIFFTAG_PAGENUMBER, p, pages);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                row[std::size_t(x)] = std::uint8_t(x * y + p);
            TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0);
        }
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
    return file;
}

using Clock = std::chrono::steady_clock;

// Reads images 0..count-1 with `read`, timing each; reports the mean over the first and the
// last tenth, in microseconds, and their ratio.
void TimeInOrder(benchmark::State& state, int count, const std::function<void(int)>& read) {
    const int tenth = std::max(1, count / 10);
    double first = 0, last = 0;
    for (auto _ : state) {
        first = last = 0;
        for (int k = 0; k < count; ++k) {
            const auto start = Clock::now();
            read(k);
            const double us =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            if (k < tenth)
                first += us;
            if (k >= count - tenth)
                last += us;
        }
    }
    state.counters["first_us_per_image"] = first / tenth;
    state.counters["last_us_per_image"] = last / tenth;
    state.counters["last_to_first"] = first > 0 ? last / first : 0;
    state.counters["images"] = count;
}

void ThrowIfAborted(const zembrask::image::TImageIO& io, int k) {
    if (io.Aborting)
        throw std::runtime_error("image " + std::to_string(k) + ": " + io.Params.FailureReason);
}

// The image input's loaders, one reader for the whole file.
void BM_SplitGif(benchmark::State& state) {
    const int frames = int(state.range(0));
    const fs::path file = MakeGif(frames, 256);
    zembrask::image::TImageIO io;
    TimeInOrder(state, frames, [&](int k) {
        io.Params.SetImageIndex(k);
        io.LoadFromFileGIF(file);
        ThrowIfAborted(io, k);
    });
}
BENCHMARK(BM_SplitGif)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SplitTiff(benchmark::State& state) {
    const int pages = int(state.range(0));
    const fs::path file = MakeTiff(pages, 64);
    zembrask::image::TImageIO io;
    TimeInOrder(state, pages, [&](int k) {
        io.Params.SetImageIndex(k);
        io.LoadFromFileTIFF(file);
        ThrowIfAborted(io, k);
    });
}
BENCHMARK(BM_SplitTiff)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// What a conversion does with a multi-page TIFF: inspect it (page count), then load every
// page through the conversion's image reader.
void BM_ConversionReadsTiffPages(benchmark::State& state) {
    const int pages = int(state.range(0));
    const fs::path file = MakeTiff(pages, 64);
    zembrask::conversion::TImageInputReader reader;
    TimeInOrder(state, pages, [&](int k) {
        if (k == 0 && reader.Inspect(file).frameCount != pages)
            throw std::runtime_error("wrong page count");
        benchmark::DoNotOptimize(reader.Load(file, k, false, {}).bitmap.Width());
    });
}
BENCHMARK(BM_ConversionReadsTiffPages)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A whole conversion of a multi-page TIFF into one PDF, a page per TIFF page: the time from
// one page's start to the next, first tenth against last tenth. Reading, encoding and adding
// pages to the document must all stay flat for the ratio to stay near 1.
class TPageClock : public zembrask::conversion::TConversionHost {
public:
    std::vector<Clock::time_point> starts;
    std::string error;
    bool AskOverwrite(const fs::path&) override { return true; }
    void PageProgress(int, int) override { starts.push_back(Clock::now()); }
    void Error(const fs::path&, const std::string& message) override { error = message; }
};

void BM_ConvertTiffPages(benchmark::State& state) {
    namespace cv = zembrask::conversion;
    const int pages = int(state.range(0));
    const fs::path file = MakeTiff(pages, 64);
    const fs::path out = InputPath("pages.pdf");
    auto backend = cv::MakeProductionBackend();
    if (!backend)
        throw std::runtime_error("no production backend in this build");
    TPageClock host;
    for (auto _ : state) {
        cv::TSettingsModel model;
        model.SetSavePath(out.string());
        model.SetFileExistMode(cv::TFileExistMode::femOverwrite);
        cv::TConversionJob job{model.Settings(), {file}};
        auto pdf = backend->NewPdf();
        cv::TConversionServices services{backend->Reader(), backend->Encoder(), *pdf, 2, {}, {}};
        host = {};
        if (cv::RunConversion(job, services, host).outcome != cv::TConversionOutcome::coCompleted)
            throw std::runtime_error("conversion failed: " + host.error);
    }
    fs::remove(out);
    const int count = int(host.starts.size()) - 1; // spans between successive page starts
    const int tenth = std::max(1, count / 10);
    auto span = [&](int k) {
        return std::chrono::duration<double, std::micro>(host.starts[std::size_t(k) + 1] -
                                                         host.starts[std::size_t(k)])
            .count();
    };
    double first = 0, last = 0;
    for (int k = 0; k < tenth; ++k) {
        first += span(k);
        last += span(count - 1 - k);
    }
    state.counters["pages"] = double(host.starts.size());
    state.counters["first_us_per_page"] = first / tenth;
    state.counters["last_us_per_page"] = last / tenth;
    state.counters["last_to_first"] = first > 0 ? last / first : 0;
}
BENCHMARK(BM_ConvertTiffPages)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
