/*
 * Turns the rows a reader hands over into a page in one of three ways. They are coded at full size
 * through a TPageCoder, kept as a 1-bit bitmap, or passed to TReducedRows as colour to be copied
 * or shrunk. Start picks the path and must come first. Rows and RepeatRow count rows in row_, so
 * rows past the height are ignored, and Take finishes the page.
 */
#include "imageinput/streamed_bitmap.h"

#include "codecs/decode_limits.h"
#include "imageinput/decode_cancel.h"
#include "imageinput/reader_support.h"
#include "imageinput/streamed_page.h"

#include <algorithm>
#include <array>
#include <climits>

namespace zembrask::image {
namespace {

// Rows of how often the read asks whether it is cancelled: a fraction of a second apart even
// for the widest images.
constexpr std::uint32_t kCancelCheckRows = 64;

using BitsAsRgb = std::array<std::array<std::uint8_t, 24>, 256>;
// Pixel x of a byte takes bit 7 - x, so the byte 0xA0 gives white, black, white, then five black
// pixels.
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

} // namespace

// Sides over INT_MAX give no target rather than a truncated one.
TImageSize LeastSize(const TImageParams& params, std::uint64_t width, std::uint64_t height) {
    if (!params.JPEG_MinimumSize || width > INT_MAX || height > INT_MAX)
        return {};
    return params.JPEG_MinimumSize(int(width), int(height));
}

bool TStreamedBitmap::Start(std::uint32_t width, std::uint32_t height, TRowLayout layout,
                            TImageSize target, std::uint64_t maxPixels, std::string& reason) {
    width_ = width, height_ = height, layout_ = layout, row_ = 0;
    // Memory follows the width and the target; the pixel count costs time only, within the
    // streamed limit. A row is held whole, so it must fit the limit for whole images.
    if (!codecs::PixelCountAllowed(width, height, codecs::kStreamedMaxPixels) ||
        width > maxPixels) {
        reason =
            "image too large (" + std::to_string(width) + "x" + std::to_string(height) + " pixels)";
        return false;
    }
    // A coder holds nothing here, so the target and the bilevel choice do not apply.
    if (coder_)
        return StartCoding(reason);
    // A target.Width of 0 or less, as the {0, 0} from LeastSize gives, counts as no target asked
    // for.
    bilevel_ = layout == TRowLayout::Bilevel &&
               (target.Width <= 0 || codecs::PixelCountAllowed(width, height, maxPixels));
    if (bilevel_) {
        const auto status =
            bitmap_.TryAllocate(int(std::min<std::uint32_t>(width, INT_MAX)),
                                int(std::min<std::uint32_t>(height, INT_MAX)), pf1g, maxPixels);
        if (status != TAllocStatus::Ok)
            reason = AllocFailure(status, int(std::min<std::uint32_t>(width, INT_MAX)),
                                  int(std::min<std::uint32_t>(height, INT_MAX)));
        return status == TAllocStatus::Ok;
    }
    // Bilevel rows that are not kept as 1-bit are expanded into grey_, because TReducedRows takes
    // only 3 or 4 samples a pixel.
    if (layout == TRowLayout::Bilevel)
        grey_.resize(std::size_t(width) * 3);
    return rows_.Start(width, height, layout == TRowLayout::Rgba ? 4 : 3, target, maxPixels,
                       reason);
}

std::size_t TStreamedBitmap::RowBytes() const {
    switch (layout_) {
    case TRowLayout::Bilevel:
        // Rounded up to whole bytes: a width of 10 takes 2.
        return (std::size_t(width_) + 7) / 8;
    case TRowLayout::Rgb:
        return std::size_t(width_) * 3;
    default:
        return std::size_t(width_) * 4;
    }
}

bool TStreamedBitmap::StartCoding(std::string& reason) {
    // The coder is given only bilevel or red, green, blue rows, so rows with alpha are flattened
    // into plain_ first.
    if (layout_ == TRowLayout::Rgba)
        plain_.resize(std::size_t(width_) * 3);
    const TCodedRows rows = layout_ == TRowLayout::Bilevel ? TCodedRows::Bilevel : TCodedRows::Rgb;
    if (coder_->Start(width_, height_, rows, 8))
        return true;
    reason = coder_->reason;
    return false;
}

bool TStreamedBitmap::Code(const std::uint8_t* samples, std::string& reason) {
    // plain_ is sized only for Rgba rows on the coder path.
    if (!plain_.empty()) {
        for (std::size_t x = 0, o = 0; x < width_; ++x, samples += 4)
            for (int c = 0; c < 3; ++c)
                plain_[o++] = OverWhite(samples[c], samples[3]);
        samples = plain_.data();
    }
    // row_ counts a row even when the coder rejects it.
    ++row_;
    if (coder_->Row(samples))
        return true;
    reason = coder_->reason;
    return false;
}

TImageBitmap TStreamedBitmap::Take() {
    if (coder_) {
        // Rows a file leaves out are coded too, so the page keeps its size.
        std::vector<std::uint8_t> blank(RowBytes(), layout_ == TRowLayout::Bilevel ? 0xFF : 0);
        std::string reason;
        // Padding stops at the first row the coder rejects, and that reason is dropped.
        while (row_ < height_ && Code(blank.data(), reason)) {
        }
        return {};
    }
    return bilevel_ ? std::move(bitmap_) : rows_.Take();
}

bool TStreamedBitmap::Rows(const std::uint8_t* samples, std::uint32_t count, std::string& reason) {
    const std::size_t rowBytes = RowBytes();
    if (coder_) {
        // Code advances row_, so this loop does not.
        for (std::uint32_t i = 0; i < count && row_ < height_; ++i, samples += rowBytes)
            if (!Code(samples, reason))
                return false;
        return true;
    }
    for (std::uint32_t i = 0; i < count && row_ < height_; ++i, ++row_, samples += rowBytes) {
        // The check falls on rows 0, 64, 128 and so on, counted over the whole image rather than
        // per call.
        if (row_ % kCancelCheckRows == 0 && DecodeCancelled()) {
            reason = "cancelled";
            return false;
        }
        // Each row's RowBytes() bytes are copied as they are into the 1-bit bitmap.
        if (bilevel_)
            std::copy_n(samples, rowBytes, bitmap_.Scanline(int(row_)));
        else
            rows_.AddRow(grey_.empty() ? samples : BitsToRgb(samples));
    }
    return true;
}

bool TStreamedBitmap::RepeatRow(const std::uint8_t* samples, std::uint32_t count,
                                std::string& reason) {
    // A run is cheap only through TReducedRows::AddRows while shrinking. Otherwise every row is
    // held, so the rows go one at a time, with their cancel checks.
    if (coder_ || !rows_.Shrinks() || bilevel_) {
        // Held whole: within the pixel limit.
        for (; count > 0; --count)
            if (!Row(samples, reason))
                return false;
        return true;
    }
    if (DecodeCancelled()) {
        reason = "cancelled";
        return false;
    }
    // row_ is at most height_ here, so the difference cannot wrap, and the clamp keeps row_ from
    // passing height_.
    count = std::min(count, height_ - row_);
    rows_.AddRows(grey_.empty() ? samples : BitsToRgb(samples), count);
    row_ += count;
    return true;
}

// Eight pixels a byte at a time: a gigapixel image is expanded in a second or two.
const std::uint8_t* TStreamedBitmap::BitsToRgb(const std::uint8_t* bits) {
    // For a width of 10, byte 0 fills pixels 0 to 7 from the table, and pixels 8 and 9 come from
    // bits 7 and 6 of byte 1.
    const std::size_t whole = width_ / 8;
    for (std::size_t i = 0; i < whole; ++i)
        std::copy_n(&kBitsAsRgb[bits[i]][0], 24, &grey_[24 * i]);
    for (std::uint32_t x = std::uint32_t(whole * 8); x < width_; ++x)
        std::fill_n(&grey_[3 * std::size_t(x)], 3, (bits[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0);
    return grey_.data();
}

void NoteReducedSize(const TStreamedBitmap& streamed, int width, int height, TImageParams& params) {
    // Only a shrunk image differs in size from its source.
    if (!streamed.Reduced())
        return;
    params.OriginalWidth = width;
    params.OriginalHeight = height;
}

} // namespace zembrask::image
