// The DICOM module's reader in this process, as the decoder process runs it (the module is
// loaded as the program loads it): finds faults in our code around GDCM. GDCM's own assertion
// aborts are expected here; fuzz_dicom_reader is the target that must never stop.
#include "imageinput/codec_modules.h"
#include "imageinput/image_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zembrask::image::LoadCodecModules();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    std::string why;
    const TImageReader* reader = ModuleReader(TCodecModuleId::Dicom, ImageFileType::iftDICOM, why);
    if (!reader)
        __builtin_trap(); // the module must load
    const std::span<const std::uint8_t> bytes(data, size);
    int width = 0, height = 0;
    reader->ReadSize(bytes, width, height);
    reader->CountImages(bytes);
    auto sequence = reader->OpenSequence(bytes);
    unsigned sum = 0;
    for (int index : {0, 1}) {
        TImageBitmap bitmap;
        TImageParams params;
        params.MaxPixels = 4'000'000;
        params.SetImageIndex(index);
        if (sequence->Read(bitmap, params).ok)
            for (auto v : bitmap.Pixels())
                sum += v;
    }
    return sum == 0xFFFFFFFF ? 1 : 0;
}
