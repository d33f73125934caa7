#include "codecs/tiff_decode.h"
#include "imageinput/image_orientation.h"
#include "imageinput/image_reader.h"
#include "imageinput/reader_support.h"

#include <algorithm>

namespace zembrask::image {
namespace {

using codecs::TiffImage;
using codecs::TiffLayout;

int TiffDpi(const codecs::TiffPageInfo& info, float resolution) {
    if (!info.hasResolution)
        return kDefaultDpi;
    const double f = info.resolutionUnit == 3 ? 2.54 : 1.0;
    const double v = double(resolution) * f;
    if (!(v >= 0.5 && v < 2.0e9)) // also catches NaN
        return kDefaultDpi;
    return RoundEven(v);
}

void Fill(const TiffImage& image, TImageBitmap& bitmap) {
    const std::size_t w = image.info.width;
    if (image.layout == TiffLayout::Bilevel) {
        const std::size_t rowBytes = (w + 7) / 8;
        for (int y = 0; y < bitmap.Height(); ++y)
            std::copy_n(&image.samples[rowBytes * y], rowBytes, bitmap.Scanline(y));
        return;
    }
    const int n = image.layout == TiffLayout::Rgba ? 4 : 3;
    TImageBitmap* alpha = n == 4 ? &bitmap.EnsureAlphaChannel() : nullptr;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* src = &image.samples[w * n * y];
        std::uint8_t* dst = bitmap.Scanline(y);
        for (std::size_t x = 0; x < w; ++x, src += n, dst += 3) {
            dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
            if (alpha)
                alpha->Scanline(y)[x] = src[3];
        }
    }
}

bool ReadTiff(std::span<const std::uint8_t> data, TImageBitmap& bitmap, TImageParams& params) {
    TiffImage image;
    std::string reason;
    if (!codecs::DecodeTiffPage(data, params.TIFF_ImageIndex, image, reason, params.MaxPixels)) {
        params.ImageCount = codecs::CountTiffPages(data);
        return ReadFailed(params, reason);
    }
    const int w = int(image.info.width), h = int(image.info.height);
    TImageBitmap decoded;
    auto status = decoded.TryAllocate(w, h, image.layout == TiffLayout::Bilevel ? pf1g : pf24RGB,
                                      params.MaxPixels);
    if (status != TAllocStatus::Ok)
        return ReadFailed(params, AllocFailure(status, w, h));
    Fill(image, decoded);
    decoded.DpiX = params.DpiX = TiffDpi(image.info, image.info.xResolution);
    decoded.DpiY = params.DpiY = TiffDpi(image.info, image.info.yResolution);
    if (params.TIFF_EnableAdjustOrientation)
        ApplyOrientation(decoded, image.info.orientation);
    params.ImageCount = image.pageCount;
    params.BitsPerSample = image.info.bitsPerSample;
    params.SamplesPerPixel = image.info.samplesPerPixel;
    bitmap = std::move(decoded);
    return true;
}

bool TiffSize(std::span<const std::uint8_t> data, int& width, int& height) {
    codecs::TiffPageInfo info;
    int pages = 0;
    std::string reason;
    if (!codecs::ReadTiffPageInfo(data, 0, info, pages, reason) || info.width > INT32_MAX ||
        info.height > INT32_MAX)
        return false;
    width = int(info.width);
    height = int(info.height);
    return true;
}

} // namespace

const TImageReader kTiffReader{ImageFileType::iftTIFF, ReadTiff, TiffSize};

} // namespace zembrask::image
