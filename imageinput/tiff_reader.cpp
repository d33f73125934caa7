#include "codecs/tiff_decode.h"
#include "imageinput/image_orientation.h"
#include "imageinput/image_reader.h"
#include "imageinput/reader_support.h"
#include "imageinput/tiff_resolution.h"

#include <algorithm>

namespace zembrask::image {
namespace {

using codecs::TiffImage;
using codecs::TiffLayout;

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

// The decoded page into the bitmap, with what the page says about itself.
TReadResult Deliver(TiffImage& image, TImageBitmap& bitmap, TImageParams& params) {
    const int w = int(image.info.width), h = int(image.info.height);
    TImageBitmap decoded;
    auto status = decoded.TryAllocate(w, h, image.layout == TiffLayout::Bilevel ? pf1g : pf24RGB,
                                      params.MaxPixels);
    if (status != TAllocStatus::Ok)
        return ReadFailed(params, AllocFailure(status, w, h));
    Fill(image, decoded);
    const TDpiPair dpi = TiffResolution(image.info);
    decoded.DpiX = params.DpiX = dpi.x;
    decoded.DpiY = params.DpiY = dpi.y;
    if (params.TIFF_EnableAdjustOrientation)
        ApplyOrientation(decoded, image.info.orientation);
    params.ImageCount = image.pageCount;
    params.BitsPerSample = image.info.bitsPerSample;
    params.SamplesPerPixel = image.info.samplesPerPixel;
    bitmap = std::move(decoded);
    TReadResult result(true);
    result.warnings = std::move(image.warnings);
    return result;
}

// The pages of one file through one libtiff handle, so reading them in order walks the
// directory chain once.
class TiffSequence final : public TImageSequence {
public:
    explicit TiffSequence(std::span<const std::uint8_t> data) : data_(data) {}

    TReadResult Read(TImageBitmap& bitmap, TImageParams& params) override {
        std::string reason;
        if (!opened_ || maxPixels_ != params.MaxPixels) {
            opened_ = reader_.Open(data_, params.MaxPixels, reason);
            maxPixels_ = params.MaxPixels;
            if (!opened_) {
                params.ImageCount = 0;
                return ReadFailed(params, reason);
            }
        }
        TiffImage image;
        if (!reader_.Decode(params.TIFF_ImageIndex, image, reason)) {
            params.ImageCount = reader_.pageCount();
            return ReadFailed(params, reason);
        }
        return Deliver(image, bitmap, params);
    }

private:
    std::span<const std::uint8_t> data_;
    codecs::TiffPageReader reader_;
    bool opened_ = false;
    std::uint64_t maxPixels_ = 0;
};

std::unique_ptr<TImageSequence> OpenTiffSequence(std::span<const std::uint8_t> data) {
    return std::make_unique<TiffSequence>(data);
}

TReadResult ReadTiff(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                     TImageParams& params) {
    TiffSequence pages(data);
    return pages.Read(bitmap, params);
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

const TImageReader kTiffReader{ImageFileType::iftTIFF, ReadTiff, TiffSize, OpenTiffSequence};

} // namespace zembrask::image
