#pragma once
// Shared body of the reader fuzz targets: load arbitrary bytes as one format through TImageIO
// and read every pixel, so the sanitizers see uninitialised or out-of-bounds memory.

#include "imageinput/codec_modules.h"
#include "imageinput/image_io.h"
#include "imageinput/image_reader.h"
#include "imageinput/streamed_page.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// The same bytes read shrunk on the way, as a conversion reads for a page a quarter the size.
// Only images whose header says at most 16 megapixels: streamed reads take images of any size
// that are not held whole, and their time grows with the pixels.
inline int FuzzReduced(const std::uint8_t* data, std::size_t size, ImageFileType type) {
    const TImageReader* reader = FindImageReader(type);
    int width = 0, height = 0;
    if (!reader || !reader->ReadSize(std::span<const std::uint8_t>(data, size), width, height) ||
        std::uint64_t(width) * std::uint64_t(height) > 16'000'000)
        return 0;
    return FuzzReader(data, size, type, [](TImageParams& p, std::size_t) {
        p.JPEG_MinimumSize = [](int w, int h) { return TImageSize{w / 4, h / 4}; };
    });
}

// The same bytes with their rows coded at full size as they are read, as full resolution keeps
// large images; only images whose header says at most 16 megapixels, as above.
inline int FuzzCoded(const std::uint8_t* data, std::size_t size, ImageFileType type) {
    const TImageReader* reader = FindImageReader(type);
    const std::span<const std::uint8_t> bytes(data, size);
    int width = 0, height = 0;
    if (!reader || !reader->ReadSize(bytes, width, height) ||
        std::uint64_t(width) * std::uint64_t(height) > 16'000'000)
        return 0;
    TPageCoder coder(4096); // spooled after a few kilobytes
    TImageParams params;
    params.FullSizeCoder = &coder;
    TImageBitmap unused;
    TStreamedPage page;
    if (reader->Read(bytes, unused, params).ok)
        coder.Finish(page);
    return 0;
}

// The frames or pages of a multi-image format through one sequence, forward and back, each
// read checked against a read of that image alone.
inline int FuzzSequence(const std::uint8_t* data, std::size_t size, ImageFileType type) {
    const std::span<const std::uint8_t> bytes(data, size);
    const TImageReader* reader = FindImageReader(type);
    auto sequence = reader->OpenSequence(bytes);
    // A smaller limit than the single read's: every image here is decoded twice.
    for (int index : {0, 2, 1, 3}) {
        TImageBitmap kept, alone;
        TImageParams keptParams, aloneParams;
        keptParams.MaxPixels = aloneParams.MaxPixels = 250'000;
        keptParams.SetImageIndex(index);
        aloneParams.SetImageIndex(index);
        const bool ok = sequence->Read(kept, keptParams).ok;
        if (ok != reader->Read(bytes, alone, aloneParams).ok)
            __builtin_trap();
        if (ok && (kept.Width() != alone.Width() || kept.Height() != alone.Height() ||
                   !std::equal(kept.Pixels().begin(), kept.Pixels().end(), alone.Pixels().begin(),
                               alone.Pixels().end())))
            __builtin_trap();
    }
    return 0;
}

// Loads a codec module through the program's own loader before the run, so the module's
// coverage counts from the first input. Without it every input would fail alike and the run
// would fuzz nothing, so a module that cannot load stops the run.
inline void LoadModuleOrStop(TCodecModuleId id) {
    std::string why;
    if (!CodecModule(id, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::abort();
    }
}

} // namespace zembrask::image::fuzz

// Defines the target's initialisation: the codec module `id` loaded before the run.
#define ZEMBRASK_FUZZ_LOADS_MODULE(id)                                                             \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                           \
        ::zembrask::image::fuzz::LoadModuleOrStop(::zembrask::image::TCodecModuleId::id);          \
        return 0;                                                                                  \
    }
