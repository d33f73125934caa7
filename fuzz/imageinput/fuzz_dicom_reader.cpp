// DICOM as the program reads it, through the decoder process: whatever the bytes, the read
// ends with an image or a reason. An abort, crash or hang in this process is a finding; GDCM's
// own failures in the decoder process are reasons. The decoder's coverage is not seen here.
#include "imageinput/isolated_reader.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    // Four questions at most, well inside the fuzzer's own time limit of 10 s.
    static const TIsolatedFormat format{TCodecModuleId::Dicom, ImageFileType::iftDICOM, "DICOM",
                                        std::chrono::seconds(2)};
    const std::span<const std::uint8_t> bytes(data, size);
    int width = 0, height = 0;
    if (ReadSizeIsolated(format, bytes, width, height) && (width <= 0 || height <= 0))
        __builtin_trap();
    if (CountImagesIsolated(format, bytes) < 0)
        __builtin_trap();
    auto sequence = OpenIsolatedSequence(format, bytes);
    for (int index : {0, 1}) {
        TImageBitmap bitmap;
        TImageParams params;
        params.MaxPixels = 4'000'000;
        params.SetImageIndex(index);
        const bool ok = sequence->Read(bitmap, params).ok;
        if (ok == bitmap.IsEmpty() || ok != params.FailureReason.empty())
            __builtin_trap();
    }
    return 0;
}
