// The cost of reading DICOM in a decoder process against reading it in this process: a CT
// slice read whole, and every frame of a multi-frame file through one sequence (one process).
// Made and run by bench/dicom_decode.sh:  bench_dicom_decode CT.dcm MULTIFRAME.dcm
#include "imageinput/codec_modules.h"
#include "imageinput/isolated_reader.h"
#include "imageinput/mapped_file.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace zembrask::image;
using Clock = std::chrono::steady_clock;

namespace {

// The description passed to the decoder-process calls: the module, its file type and a name.
const TIsolatedFormat kDicom{TCodecModuleId::Dicom, ImageFileType::iftDICOM, "DICOM"};

// Milliseconds per call of `read`, over enough calls to take about two seconds.
double MillisecondsPer(const std::function<bool()>& read) {
    // This first read is not timed; it checks that the file can be read, and the program stops if
    // it cannot.
    if (!read()) {
        std::fprintf(stderr, "bench: the read failed\n");
        std::exit(1);
    }
    int calls = 0;
    const auto start = Clock::now();
    // Runs at least two seconds and at least three calls, so a read of 900 ms is timed over three
    // calls; the results of these reads are not checked.
    while (Clock::now() - start < std::chrono::seconds(2) || calls < 3) {
        read();
        ++calls;
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / calls;
}

// Reads frames 0 to frames - 1 by index through one sequence, so the open is paid once per file;
// it stops at the first frame that fails.
bool ReadAll(int frames, const std::function<std::unique_ptr<TImageSequence>()>& open) {
    auto sequence = open();
    for (int k = 0; k < frames; ++k) {
        TImageBitmap bitmap;
        TImageParams params;
        params.SetImageIndex(k);
        if (!sequence->Read(bitmap, params).ok)
            return false;
    }
    return true;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, and RUSAGE_SELF leaves out the memory of child
    // processes.
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CT.dcm MULTIFRAME.dcm\n", argv[0]);
        return 2;
    }
    std::string why;
    // The in-process reader; when the module cannot be loaded, why holds the reason.
    const TImageReader* module = ModuleReader(TCodecModuleId::Dicom, ImageFileType::iftDICOM, why);
    if (!module) {
        std::fprintf(stderr, "bench: %s\n", why.c_str());
        return 1;
    }
    // Both files are mapped once and shared by every timed run.
    const TMappedFile ct(argv[1]), multi(argv[2]);
    // The frame count comes from the in-process reader and is used for both paths.
    const int frames = module->CountImages(multi.bytes());
    const double ctIn = MillisecondsPer([&] {
        TImageBitmap b;
        TImageParams p;
        return module->Read(ct.bytes(), b, p).ok;
    });
    const double ctOut = MillisecondsPer([&] {
        TImageBitmap b;
        TImageParams p;
        return ReadIsolated(kDicom, ct.bytes(), b, p).ok;
    });
    const double multiIn = MillisecondsPer(
        [&] { return ReadAll(frames, [&] { return module->OpenSequence(multi.bytes()); }); });
    const double multiOut = MillisecondsPer([&] {
        return ReadAll(frames, [&] { return OpenIsolatedSequence(kDicom, multi.bytes()); });
    });
    // Columns: in-process time, decoder-process time and their difference.
    std::printf("%-34s %10s %10s %10s\n", "", "in-process", "decoder", "extra");
    std::printf("%-34s %8.2f ms %8.2f ms %8.2f ms\n", "CT slice, per file", ctIn, ctOut,
                ctOut - ctIn);
    std::printf("%-34s %8.2f ms %8.2f ms %8.2f ms\n",
                (std::to_string(frames) + "-frame file, whole file").c_str(), multiIn, multiOut,
                multiOut - multiIn);
    // Per-frame times divide the whole-file times by the frame count.
    std::printf("%-34s %8.3f ms %8.3f ms\n", "  per frame", multiIn / frames, multiOut / frames);
    // Dividing by 1024 turns the kilobytes into megabytes.
    std::printf("peak memory of this process: %.1f MB\n", PeakKilobytes() / 1024.0);
    return 0;
}
