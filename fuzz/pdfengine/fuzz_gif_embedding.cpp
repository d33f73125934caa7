// Embedding a GIF file as an image XObject, from arbitrary bytes.
#include "pdfengine/pdf_image.h"
#include "pdfengine/pdf_structure.h"

#include <cstddef>
#include <cstdint>

using namespace zembrask::pdf;

// Keeps each run within the fuzzer's time limit; the limit itself is what is tested.
constexpr std::uint64_t kFuzzMaxPixels = 1 << 20;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto source = GifImageSource(bytes, kFuzzMaxPixels);
    if (!source)
        return 0;
    TPDFStructure store;
    auto* stream = MakeImageXObject(store, std::move(*source), "OrvenPDFIm00000000");
    // Write the whole object so the sanitizers see every byte of it.
    const std::string text = stream->Output();
    volatile std::size_t sink = 0;
    for (char c : text)
        sink = sink + static_cast<unsigned char>(c);
    return 0;
}
