// Resamples a small bitmap built from the input to a size taken from the input (0, -1 and
// negative sides included) and encodes the result as JPEG; every output byte is read.
#include "imageinput/image_proc.h"
#include "imageinput/jpeg_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace zembrask::image;

namespace {

// Hands out the input one byte at a time; once it runs out every further read yields 0, so short
// inputs still build a full case.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t Byte() {
        if (size == 0) {
            return 0;
        }
        --size;
        return *data++;
    }
};

const TImagePixelFormat kFormats[] = {pf1g,  pf8p,   pf8g,    pf16g,    pf24RGB,
                                      pf32f, pfCMYK, pf48RGB, pfCIELab, pf32RGB};

// One byte gives a target side: byte 0 gives -70, 69 gives -1, 70 gives 0, and 210 wraps to 70, so
// 0 again.
int Side(Input& in) {
    const int v = in.Byte() % 140;
    return v - 70; // -70 .. 69: both signs, -1 and 0 included
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    const TImagePixelFormat format = kFormats[in.Byte() % 10];
    const std::uint8_t flags = in.Byte();
    // Source sides stay in 1..96, so only the target size can be zero or negative.
    const int w = 1 + in.Byte() % 96;
    const int h = 1 + in.Byte() % 96;
    const int tw = Side(in);
    const int th = Side(in);
    TImageBitmap bitmap;
    bitmap.Allocate(w, h, format);
    if (format == pf8p) {
        // One byte sets the palette length, 0..255, so an empty palette can occur.
        std::vector<TPaletteColor> palette(in.Byte());
        for (TPaletteColor& c : palette) {
            c = {in.Byte(), in.Byte(), in.Byte()};
        }
        bitmap.SetPalette(std::move(palette));
    }
    for (std::uint8_t& b : bitmap.Pixels()) {
        b = in.Byte();
    }
    if (format == pf32f) { // keep the floats finite and varied
        // Each 4-byte group becomes a float from its first byte: 0 gives -0.1 and 255 gives 1.175.
        for (std::size_t i = 0; i + 4 <= bitmap.Pixels().size(); i += 4) {
            const float f = float(bitmap.Pixels()[i]) / 200.0f - 0.1f;
            std::memcpy(bitmap.Pixels().data() + i, &f, 4);
        }
    }
    // Flag bits: 1 adds alpha, 2 goes to Resample, 4 flattens, bits 3 to 5 pick the subsampling
    // modulo 3, and 0x40 sets DpiX to 0.
    if (flags & 1) {
        for (std::uint8_t& a : bitmap.EnsureAlphaChannel().Pixels()) {
            a = in.Byte();
        }
    }
    TImageProc proc(&bitmap);
    proc.Resample(tw, th, rfFastLinear, (flags & 2) != 0);
    if (flags & 4) {
        FlattenAlphaOntoWhite(bitmap);
    }
    TJpegWriteParams params;
    // Quality runs 0..109.
    params.JPEG_Quality = in.Byte() % 110;
    params.JPEG_ChromaSubsampling = TJPEGChromaSubsampling((flags >> 3) % 3);
    params.DpiX = (flags & 0x40) ? 0 : 72;
    std::vector<std::uint8_t> stream;
    bool aborting = false;
    SaveToStreamJpeg(bitmap, params, stream, aborting);
    // Summing every output, pixel and alpha byte makes each one read.
    unsigned sum = 0;
    for (std::uint8_t b : stream) {
        sum += b;
    }
    for (std::uint8_t b : bitmap.Pixels()) {
        sum += b;
    }
    if (const TImageBitmap* alpha = bitmap.AlphaChannel()) {
        for (std::uint8_t b : alpha->Pixels()) {
            sum += b;
        }
    }
    return sum == 0xFFFFFFFF ? 1 : 0;
}
