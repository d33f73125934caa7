// GIF frame counting and the looping test over arbitrary bytes.
#include "imageinput/gif_frames.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span bytes(data, size);
    const int frames = zembrask::image::CountGIFFrames(bytes);
    const bool looping = zembrask::image::IsLoopingGIF(bytes);
    // Every counted frame takes at least its separator byte.
    if (frames < 0 || static_cast<size_t>(frames) > size || (looping && size < 13)) {
        __builtin_trap();
    }
    return 0;
}
