// The PNG reader over arbitrary bytes, as the image input uses it (whole and shrunk
// on the way), and pages coded as their rows are read, as full resolution keeps large ones.
#include "imageinput/png_streamed.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    fuzz::FuzzReduced(data, size, ImageFileType::iftPNG);
    TStreamedPage page;
    std::string reason;
    if (PngStreamedPixels({data, size}) > 0)
        ReadPngStreamed({data, size}, page, reason, {.maxPixels = 1'000'000, .spoolMemory = 4096});
    return fuzz::FuzzReader(data, size, ImageFileType::iftPNG, [](TImageParams&, std::size_t) {});
}
