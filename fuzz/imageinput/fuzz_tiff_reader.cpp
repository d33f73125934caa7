// The TIFF reader over arbitrary bytes, as the image input uses it (whole and reduced), a
// first page taken as fax data as it is, and pages coded as their rows are read.
#include "imageinput/ccitt_image.h"
#include "imageinput/tiff_streamed.h"
#include "reader_fuzz.h"

namespace {

// The fax data as it is, and the same page decoded and coded again as Group 4.
int FuzzCcitt(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    const std::span<const std::uint8_t> bytes(data, size);
    unsigned sum = 0;
    if (auto fax = InspectTiffCcittAsIs(bytes, true, 1'000'000))
        for (auto b : fax->ccitt.bytes)
            sum += b;
    TImageIO io;
    io.Params.MaxPixels = 250'000;
    io.LoadFromBuffer(bytes, ToInt(ImageFileType::iftTIFF));
    if (auto coded = EncodeCcittG4(*io.Bitmap()))
        for (auto b : coded->bytes)
            sum += b;
    return sum == 0xFFFFFFFF ? 1 : 0;
}

// A page deflated or coded as Group 4 row by row, as full resolution keeps large pages.
int FuzzStreamed(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    TStreamedPage page;
    std::string reason;
    if (!ReadTiffStreamed({data, size}, int(size % 2), true, page, reason, {},
                          {.maxPixels = 1'000'000}))
        return 0;
    return page.flate && page.flate->data.Size() < 2 ? 1 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zembrask::image;
    fuzz::FuzzSequence(data, size, ImageFileType::iftTIFF);
    FuzzCcitt(data, size);
    FuzzStreamed(data, size);
    // Read reduced on the way, as a conversion reads for a page a quarter the size.
    fuzz::FuzzReader(data, size, ImageFileType::iftTIFF, [](TImageParams& p, std::size_t) {
        p.TIFF_EnableAdjustOrientation = true;
        p.JPEG_MinimumSize = [](int w, int h) { return TImageSize{w / 4, h / 4}; };
    });
    return fuzz::FuzzReader(data, size, ImageFileType::iftTIFF, [](TImageParams& p, std::size_t n) {
        p.SetImageIndex(int(n % 3));
        p.TIFF_EnableAdjustOrientation = true;
    });
}
