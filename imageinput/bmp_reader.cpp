#include "codecs/bmp_decode.h"
#include "imageinput/image_reader.h"
#include "imageinput/reader_support.h"

namespace zembrask::image {
namespace {

using codecs::BmpImage;
using codecs::BmpLayout;

// 0 when index 0 is black and 1 white, 1 when reversed, -1 when the colours are others.
int BlackWhiteOrder(const BmpImage& image) {
    const codecs::PaletteEntry black{0, 0, 0}, white{255, 255, 255};
    if (image.palette.size() < 2)
        return -1;
    if (image.palette[0] == black && image.palette[1] == white)
        return 0;
    if (image.palette[0] == white && image.palette[1] == black)
        return 1;
    return -1;
}

void FillBilevel(const BmpImage& image, bool reversed, TImageBitmap& bitmap) {
    const int w = image.info.width;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* src = &image.samples[std::size_t(y) * w];
        for (int x = 0; x < w; ++x)
            bitmap.SetBitPixel(x, y, (src[x] != 0) != reversed);
    }
}

void FillColour(const BmpImage& image, TImageBitmap& bitmap) {
    const int w = image.info.width;
    const int n = image.layout == BmpLayout::Rgba ? 4 : image.layout == BmpLayout::Rgb ? 3 : 1;
    TImageBitmap* alpha = image.layout == BmpLayout::Rgba ? &bitmap.EnsureAlphaChannel() : nullptr;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* src = &image.samples[std::size_t(y) * w * n];
        std::uint8_t* dst = bitmap.Scanline(y);
        for (int x = 0; x < w; ++x, src += n, dst += 3) {
            if (n == 1) {
                const codecs::PaletteEntry& e = image.palette[*src];
                dst[0] = e.b, dst[1] = e.g, dst[2] = e.r;
                continue;
            }
            dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
            if (alpha)
                alpha->Scanline(y)[x] = src[3];
        }
    }
}

TReadResult ReadBmp(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    BmpImage image;
    std::string reason;
    if (!codecs::DecodeBmp(data, image, reason, params.MaxPixels))
        return ReadFailed(params, reason);
    const int order = image.info.bitsPerPixel == 1 ? BlackWhiteOrder(image) : -1;
    TImageBitmap decoded;
    auto status = decoded.TryAllocate(image.info.width, image.info.height,
                                      order >= 0 ? pf1g : pf24RGB, params.MaxPixels);
    if (status != TAllocStatus::Ok)
        return ReadFailed(params, AllocFailure(status, image.info.width, image.info.height));
    if (order >= 0)
        FillBilevel(image, order == 1, decoded);
    else
        FillColour(image, decoded);
    const TDpiPair dpi = DpiFromPixelsPerMetre(image.info.xPelsPerMeter, image.info.yPelsPerMeter);
    decoded.DpiX = params.DpiX = dpi.x;
    decoded.DpiY = params.DpiY = dpi.y;
    decoded.DpiFromFile = params.DpiFromFile = dpi.fromFile;
    params.BitsPerSample = image.info.bitsPerPixel <= 8 ? image.info.bitsPerPixel : 8;
    params.SamplesPerPixel = image.info.bitsPerPixel <= 8      ? 1
                             : image.layout == BmpLayout::Rgba ? 4
                                                               : 3;
    params.ImageCount = 1;
    bitmap = std::move(decoded);
    TReadResult result(true);
    if (image.truncated)
        result.warnings.push_back("truncated BMP data");
    return result;
}

bool BmpSize(std::span<const std::uint8_t> data, int& width, int& height) {
    codecs::BmpInfo info;
    std::string reason;
    if (!codecs::ReadBmpInfo(data, info, reason))
        return false;
    width = info.width;
    height = info.height;
    return true;
}

} // namespace

const TImageReader kBmpReader{ImageFileType::iftBMP, ReadBmp, BmpSize};

} // namespace zembrask::image
