// Embedding a PNG file as an image XObject, from arbitrary bytes.
#include "embedding_fuzz.h"

using namespace zembrask::pdf;

// Keeps each run within the fuzzer's time limit; the limit itself is what is tested.
constexpr std::uint64_t kFuzzMaxPixels = 1 << 22;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    return fuzz::EmbedAndWrite(PngImageSource(bytes, kFuzzMaxPixels));
}
