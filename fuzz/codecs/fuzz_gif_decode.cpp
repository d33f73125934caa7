// GIF decoding of arbitrary bytes: every frame in turn, decoded or passed over.
#include "codecs/gif_decode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zembrask::codecs::GifDecoder decoder;
    std::string reason;
    if (!decoder.Open(std::span<const std::uint8_t>(data, size), reason))
        return 0;
    zembrask::codecs::GifFrameInfo frame;
    std::vector<std::uint8_t> indices;
    unsigned sum = 0;
    for (int k = 0; k < 64; ++k) {
        if (decoder.NextFrame(frame, reason) != zembrask::codecs::GifDecoder::Step::Frame)
            break;
        if (k % 3 == 2)
            continue; // left for NextFrame to pass over
        if (k % 3 == 1) {
            decoder.SkipFrame(reason);
            continue;
        }
        if (decoder.DecodeFrame(indices, reason, 4'000'000))
            for (auto b : indices)
                sum += b;
    }
    return sum == 0xFFFFFFFF ? 1 : 0;
}
