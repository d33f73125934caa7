#pragma once
// Shared body of the reader fuzz targets: load arbitrary bytes as one format through TImageIO
// and read every pixel, so the sanitizers see uninitialised or out-of-bounds memory.

#include "imageinput/image_io.h"

#include <cstddef>
#include <cstdint>

namespace zembrask::image::fuzz {

// `configure(params, size)` sets the reading parameters a target varies with the input.
template <class Configure>
int FuzzReader(const std::uint8_t* data, std::size_t size, ImageFileType type,
               Configure configure) {
    TImageIO io;
    io.Params.MaxPixels = 4'000'000;
    configure(io.Params, size);
    io.LoadFromBuffer(std::span<const std::uint8_t>(data, size), ToInt(type));
    const TImageBitmap& b = *io.Bitmap();
    unsigned sum = 0;
    for (auto v : b.Pixels())
        sum += v;
    if (b.HasAlphaChannel())
        for (auto v : b.AlphaChannel()->Pixels())
            sum += v;
    return sum == 0xFFFFFFFF ? 1 : 0;
}

} // namespace zembrask::image::fuzz
