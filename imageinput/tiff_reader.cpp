#include "codecs/decode_limits.h"
#include "codecs/tiff_decode.h"
#include "imageinput/image_orientation.h"
#include "imageinput/image_reader.h"
#include "imageinput/mapped_file.h"
#include "imageinput/reader_support.h"
#include "imageinput/streamed_bitmap.h"
#include "imageinput/tiff_resolution.h"

#include <algorithm>

namespace zembrask::image {
namespace {

using codecs::TiffLayout;

// A page's rows straight into its bitmap, shrunk on the way to the least size the caller asks
// for (JPEG_MinimumSize, which JPEGs take as their least DCT scale); OriginalWidth and
// OriginalHeight then give the full size as turned.
class BitmapSink final : public codecs::TiffRowSink {
public:
    BitmapSink(TImageParams& params, std::span<const std::uint8_t> data)
        : params_(params), data_(data) {}

    bool Start(const codecs::TiffPageInfo& info, TiffLayout layout) override {
        info_ = info;
        const TRowLayout rows = layout == TiffLayout::Bilevel ? TRowLayout::Bilevel
                                : layout == TiffLayout::Rgba  ? TRowLayout::Rgba
                                                              : TRowLayout::Rgb;
        return bitmap_.Start(info.width, info.height, rows, Target(info), params_.MaxPixels,
                             reason);
    }

    bool Rows(const std::uint8_t* samples, std::uint32_t count) override {
        // The strips are read once, front to back: a mapped file gives back its pages as the
        // rows come, so a page costs its target, not its file size.
        decoded_ += std::uint64_t(count) * bitmap_.RowBytes();
        if (decoded_ >= kReleaseRowBytes) {
            ReleaseReadBytes(data_);
            decoded_ = 0;
        }
        return bitmap_.Rows(samples, count, reason);
    }

    TImageBitmap Take() { return bitmap_.Take(); }
    bool Reduced() const { return bitmap_.Reduced(); }
    std::string reason;

private:
    // As stored; nothing when the page is read at its own size.
    TImageSize Target(const codecs::TiffPageInfo& info) const {
        const bool swap =
            params_.TIFF_EnableAdjustOrientation && OrientationSwapsSides(info.orientation);
        TImageSize least =
            LeastSize(params_, swap ? info.height : info.width, swap ? info.width : info.height);
        if (swap)
            std::swap(least.Width, least.Height);
        return least;
    }

    static constexpr std::uint64_t kReleaseRowBytes = 8 * kReleaseReadStep;

    TImageParams& params_;
    std::span<const std::uint8_t> data_;
    std::uint64_t decoded_ = 0; // bytes of rows since the file's pages were last given back
    codecs::TiffPageInfo info_;
    TStreamedBitmap bitmap_;
};

// The decoded page, with what the page says about itself.
TReadResult Deliver(const codecs::TiffPageInfo& info, BitmapSink& sink, int pageCount,
                    std::vector<std::string> warnings, TImageBitmap& bitmap, TImageParams& params) {
    TImageBitmap decoded = sink.Take();
    const TDpiPair dpi = TiffResolution(info);
    decoded.DpiX = params.DpiX = dpi.x;
    decoded.DpiY = params.DpiY = dpi.y;
    decoded.DpiFromFile = params.DpiFromFile = dpi.fromFile;
    if (sink.Reduced()) {
        const bool swap =
            params.TIFF_EnableAdjustOrientation && OrientationSwapsSides(info.orientation);
        params.OriginalWidth = int(swap ? info.height : info.width);
        params.OriginalHeight = int(swap ? info.width : info.height);
    }
    if (params.TIFF_EnableAdjustOrientation)
        ApplyOrientation(decoded, info.orientation);
    params.ImageCount = pageCount;
    params.BitsPerSample = info.bitsPerSample;
    params.SamplesPerPixel = info.samplesPerPixel;
    bitmap = std::move(decoded);
    TReadResult result(true);
    result.warnings = std::move(warnings);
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
        codecs::TiffPageInfo info;
        BitmapSink sink(params, data_);
        std::vector<std::string> warnings;
        if (!reader_.ReadInfo(params.TIFF_ImageIndex, info, reason) ||
            !reader_.DecodeRows(params.TIFF_ImageIndex, sink, warnings, reason)) {
            params.ImageCount = reader_.pageCount();
            return ReadFailed(params, reason.empty() ? sink.reason : reason);
        }
        return Deliver(info, sink, reader_.pageCount(), std::move(warnings), bitmap, params);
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
