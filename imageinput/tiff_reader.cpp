#include "codecs/decode_limits.h"
#include "codecs/tiff_decode.h"
#include "imageinput/decode_cancel.h"
#include "imageinput/image_orientation.h"
#include "imageinput/image_reader.h"
#include "imageinput/reader_support.h"
#include "imageinput/reduced_rows.h"
#include "imageinput/tiff_resolution.h"

#include <algorithm>
#include <array>

namespace zembrask::image {
namespace {

using codecs::TiffLayout;

// Rows of how often the read asks whether it is cancelled: a fraction of a second apart even
// for the widest pages.
constexpr std::uint32_t kCancelCheckRows = 64;

using BitsAsRgb = std::array<std::array<std::uint8_t, 24>, 256>;
constexpr BitsAsRgb MakeBitsAsRgb() {
    BitsAsRgb t{};
    for (int b = 0; b < 256; ++b)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 3; ++c)
                t[std::size_t(b)][std::size_t(3 * x + c)] = (b >> (7 - x)) & 1 ? 255 : 0;
    return t;
}
// A byte of 1-bit pixels (1 = white) as eight red, green, blue pixels.
constexpr BitsAsRgb kBitsAsRgb = MakeBitsAsRgb();

// A page's rows straight into its bitmap, shrunk on the way to the least size the caller asks
// for (JPEG_MinimumSize, which JPEGs take as their least DCT scale); OriginalWidth and
// OriginalHeight then give the full size as turned. 1-bit pages keep their own pixels while
// they fit the pixel limit; larger ones are shrunk as grey rather than refused, so a
// thumbnail or a resampled page can still be made of them.
class BitmapSink final : public codecs::TiffRowSink {
public:
    explicit BitmapSink(TImageParams& params) : params_(params) {}

    bool Start(const codecs::TiffPageInfo& info, TiffLayout layout) override {
        info_ = info;
        const TImageSize target = Target(info);
        bilevel_ = layout == TiffLayout::Bilevel &&
                   (target.Width <= 0 ||
                    codecs::PixelCountAllowed(info.width, info.height, params_.MaxPixels));
        if (bilevel_) {
            const auto status =
                bitmap_.TryAllocate(int(info.width), int(info.height), pf1g, params_.MaxPixels);
            return status == TAllocStatus::Ok ||
                   Fail(AllocFailure(status, int(info.width), int(info.height)));
        }
        channels_ = layout == TiffLayout::Rgba ? 4 : 3;
        if (layout == TiffLayout::Bilevel)
            grey_.resize(std::size_t(info.width) * 3);
        return rows_.Start(info.width, info.height, channels_, target, params_.MaxPixels, reason);
    }

    bool Rows(const std::uint8_t* samples, std::uint32_t count) override {
        const std::size_t rowBytes = bilevel_ || !grey_.empty()
                                         ? (std::size_t(info_.width) + 7) / 8
                                         : std::size_t(info_.width) * channels_;
        for (std::uint32_t i = 0; i < count; ++i, ++row_, samples += rowBytes) {
            if (row_ % kCancelCheckRows == 0 && DecodeCancelled())
                return Fail("cancelled");
            if (bilevel_)
                std::copy_n(samples, rowBytes, bitmap_.Scanline(int(row_)));
            else
                rows_.AddRow(grey_.empty() ? samples : BitsToRgb(samples));
        }
        return true;
    }

    TImageBitmap Take() { return bilevel_ ? std::move(bitmap_) : rows_.Take(); }
    bool Reduced() const { return !bilevel_ && rows_.Shrinks(); }
    std::string reason;

private:
    // Eight pixels a byte at a time: a gigapixel page is expanded in a second or two.
    const std::uint8_t* BitsToRgb(const std::uint8_t* bits) {
        const std::size_t whole = info_.width / 8;
        for (std::size_t i = 0; i < whole; ++i)
            std::copy_n(&kBitsAsRgb[bits[i]][0], 24, &grey_[24 * i]);
        for (std::uint32_t x = std::uint32_t(whole * 8); x < info_.width; ++x)
            std::fill_n(&grey_[3 * std::size_t(x)], 3, (bits[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0);
        return grey_.data();
    }

    // As stored; nothing when the page is read at its own size.
    TImageSize Target(const codecs::TiffPageInfo& info) const {
        if (!params_.JPEG_MinimumSize || info.width > INT32_MAX || info.height > INT32_MAX)
            return {};
        const bool swap =
            params_.TIFF_EnableAdjustOrientation && OrientationSwapsSides(info.orientation);
        const int w = int(swap ? info.height : info.width);
        const int h = int(swap ? info.width : info.height);
        TImageSize least = params_.JPEG_MinimumSize(w, h);
        if (swap)
            std::swap(least.Width, least.Height);
        return least;
    }

    bool Fail(std::string why) {
        reason = std::move(why);
        return false;
    }

    TImageParams& params_;
    codecs::TiffPageInfo info_;
    bool bilevel_ = false;
    int channels_ = 3;
    std::uint32_t row_ = 0;
    TImageBitmap bitmap_;
    TReducedRows rows_;
    std::vector<std::uint8_t> grey_; // a 1-bit row as red, green, blue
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
        BitmapSink sink(params);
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
