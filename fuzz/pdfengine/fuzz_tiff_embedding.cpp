// Embedding a TIFF page as an image XObject, from arbitrary bytes.
#include "embedding_fuzz.h"

using namespace zembrask::pdf;

// Keeps each run within the fuzzer's time limit; the limit itself is what is tested.
constexpr std::uint64_t kFuzzMaxPixels = 1 << 20;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    return fuzz::EmbedAndWrite(TiffImageSource(bytes, 1 + int(size % 3), kFuzzMaxPixels));
}
