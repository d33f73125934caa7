// JPEG decoding speed of the image input's reader beside libjpeg-turbo's own djpeg on the
// same photographs, in megapixels per second.
//   bench_jpeg_decode [--photos=DIR] [benchmark options]
// DIR defaults to the shared bench photos beside the project (../shared/bench-photos).
#include "imageinput/image_io.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Declared here so that posix_spawnp can hand djpeg this process's own environment, the one its
// search for the program name also uses.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using zembrask::image::ImageFileType;
using zembrask::image::TImageIO;

// The whole file is read before timing starts, so each reader iteration measures decoding and not
// disk reads; a file that cannot be opened yields an empty vector.
std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// kIsIterationInvariantRate multiplies the value by the iteration count and divides by the elapsed
// time, so a 12 MP photo decoded in 60 ms per run reports 200 MP/s; MP is the image size itself.
void ReportRate(benchmark::State& state, double pixels) {
    state.counters["MP/s"] =
        benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MP"] = pixels / 1e6;
}

// The file comes by value because RegisterBenchmark keeps its own copy of the arguments, and one
// TImageIO is reused by every iteration.
void BM_Reader(benchmark::State& state, fs::path file) {
    const auto bytes = ReadFile(file);
    TImageIO io;
    for (auto _ : state) {
        io.LoadFromBuffer(bytes, zembrask::image::ToInt(ImageFileType::iftJPEG));
        // Aborting set after a load is the reader's failure signal; skipping here ends the run
        // without a rate.
        if (io.Aborting) {
            state.SkipWithError(io.Params.FailureReason.c_str());
            return;
        }
        // Touching the pixel data keeps the decode from being dropped as unused work.
        benchmark::DoNotOptimize(io.Bitmap()->Pixels().data());
    }
    ReportRate(state, double(io.Bitmap()->Width()) * io.Bitmap()->Height());
}

// djpeg as its users run it: a process decoding the file with the accurate integer DCT and
// writing a PPM, here to /dev/null. Wall time per run, process start included.
void BM_Djpeg(benchmark::State& state, fs::path file, double pixels) {
    // The string lives outside the loop so the c_str() placed in argv stays valid for every spawn.
    const std::string path = file.string();
    for (auto _ : state) {
        const char* argv[] = {"djpeg",     "-dct",       "int",  "-outfile",
                              "/dev/null", path.c_str(), nullptr};
        pid_t pid = 0;
        // Any spawn failure is reported as the program missing from the search path.
        if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("djpeg not found");
            return;
        }
        int status = 0;
        // Waiting inside the timed loop makes each iteration cover the whole child process, from
        // start to exit.
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg failed");
            return;
        }
    }
    // The pixel count comes from the caller, since djpeg's output goes to /dev/null and cannot be
    // measured here.
    ReportRate(state, pixels);
}

} // namespace

int main(int argc, char** argv) {
    fs::path photos = fs::path(ZEMBRASK_SOURCE_DIR) / ".." / "shared" / "bench-photos";
    std::vector<char*> rest;
    // The loop starts at 0 so the program name stays first in rest, where benchmark::Initialize
    // expects it.
    for (int i = 0; i < argc; ++i) {
        // 9 is the length of "--photos=", so the rest of the argument is the directory.
        if (std::strncmp(argv[i], "--photos=", 9) == 0)
            photos = argv[i] + 9;
        else
            rest.push_back(argv[i]);
    }
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overload turns a missing directory into an empty list and no benchmarks,
    // rather than an exception; only the exact lowercase ".jpg" extension is taken.
    for (const auto& entry : fs::directory_iterator(photos, ec))
        if (entry.path().extension() == ".jpg")
            files.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the benchmark order the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // One untimed decode gives the pixel count that the djpeg benchmark cannot measure itself.
        TImageIO probe;
        probe.LoadFromFile(file);
        const double pixels = double(probe.Bitmap()->Width()) * probe.Bitmap()->Height();
        const std::string name = file.filename().string();
        // Real time is used because djpeg's work happens in another process, whose CPU time this
        // thread never sees.
        benchmark::RegisterBenchmark(("Reader/" + name).c_str(), BM_Reader, file)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Djpeg/" + name).c_str(), BM_Djpeg, file, pixels)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
