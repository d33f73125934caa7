/*
 * Reads a BMP by decoding it one row at a time with BmpRowDecoder and passing each row to a
 * TStreamedBitmap, which checks the size against the pixel limit and may store the image reduced.
 * A 1-bit palette of exactly black and white becomes a packed bilevel bitmap, other indexed images
 * are expanded to RGB through the palette, and direct-colour rows go through as decoded. After the
 * rows, the resolution, sample sizes and image count are written into both the bitmap and params,
 * and the bitmap is handed back even when a row failed.
 */
#include "codecs/bmp_decode.h"
#include "imageinput/image_reader.h"
#include "imageinput/mapped_file.h"
#include "imageinput/reader_support.h"
#include "imageinput/streamed_bitmap.h"

#include <algorithm>
#include <vector>

namespace zembrask::image {
namespace {

using codecs::BmpLayout;
using codecs::BmpRowDecoder;

// 0 when index 0 is black and 1 white, 1 when reversed, -1 when the colours are others.
int BlackWhiteOrder(const BmpRowDecoder& rows) {
    const codecs::PaletteEntry black{0, 0, 0}, white{255, 255, 255};
    const auto& palette = rows.palette();
    // Only 1-bit images qualify; a 1-bit image whose palette has fewer than two entries also
    // counts as colour.
    if (rows.info().bitsPerPixel != 1 || palette.size() < 2)
        return -1;
    if (palette[0] == black && palette[1] == white)
        return 0;
    if (palette[0] == white && palette[1] == black)
        return 1;
    return -1;
}

// The layout the bitmap takes: bits (1 = white) for black and white, red, green, blue (and
// alpha) otherwise.
TRowLayout LayoutOf(const BmpRowDecoder& rows, int order) {
    // Indexed images that are not black and white also map to Rgb, because RowConverter expands
    // them through the palette.
    return order >= 0                         ? TRowLayout::Bilevel
           : rows.layout() == BmpLayout::Rgba ? TRowLayout::Rgba
                                              : TRowLayout::Rgb;
}

// Decoded rows in the layout LayoutOf names.
class RowConverter {
public:
    // decoded_ holds one row as the decoder yields it; converted_ is sized only for indexed rows,
    // where each decoded byte is one pixel's index: 8 pixels per byte rounded up for bilevel (10
    // pixels give 2 bytes), else 3 bytes per pixel.
    RowConverter(const BmpRowDecoder& rows, int order) : rows_(rows), order_(order) {
        decoded_.resize(rows.RowBytes());
        if (rows.layout() == BmpLayout::Indexed)
            converted_.resize(order >= 0 ? (decoded_.size() + 7) / 8 : decoded_.size() * 3);
    }
    // The returned pointer is into this object's buffers and stays valid only until the next call.
    const std::uint8_t* Row(std::uint32_t y) {
        rows_.DecodeRow(y, decoded_.data());
        if (converted_.empty())
            return decoded_.data();
        if (order_ >= 0) {
            // Bits are only ORed in below, so the buffer must start at zero for every row.
            std::fill(converted_.begin(), converted_.end(), std::uint8_t(0));
            for (std::size_t x = 0; x < decoded_.size(); ++x)
                if ((decoded_[x] != 0) != (order_ == 1))
                    converted_[x / 8] |= std::uint8_t(0x80 >> (x % 8));
            return converted_.data();
        }
        for (std::size_t x = 0; x < decoded_.size(); ++x) {
            // Each index picks a palette entry whose red, green and blue are written in that
            // order.
            const codecs::PaletteEntry& e = rows_.palette()[decoded_[x]];
            converted_[3 * x] = e.r, converted_[3 * x + 1] = e.g, converted_[3 * x + 2] = e.b;
        }
        return converted_.data();
    }

private:
    const BmpRowDecoder& rows_;
    int order_;
    std::vector<std::uint8_t> decoded_;
    std::vector<std::uint8_t> converted_;
};

TReadResult ReadBmp(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    BmpRowDecoder rows;
    std::string reason;
    if (!rows.Open(data, reason))
        return ReadFailed(params, reason);
    const codecs::BmpInfo& info = rows.info();
    const int order = BlackWhiteOrder(rows);
    // The streamed bitmap is built with the full-size coder from params and receives rows in order
    // from the top.
    TStreamedBitmap streamed(params.FullSizeCoder);
    if (!streamed.Start(std::uint32_t(info.width), std::uint32_t(info.height),
                        LayoutOf(rows, order),
                        LeastSize(params, std::uint64_t(info.width), std::uint64_t(info.height)),
                        params.MaxPixels, reason))
        return ReadFailed(params, reason);
    // Its rows are as wide as the header says: only once the size is allowed.
    RowConverter convert(rows, order);
    // Rows between releases of already read bytes: the step divided by the row size, at least 1,
    // so rows wider than the step release after every row.
    const std::uint32_t releaseRows =
        std::uint32_t(std::max<std::size_t>(1, kReleaseReadStep / rows.RowBytes()));
    bool ok = true;
    for (std::uint32_t y = 0; y < std::uint32_t(info.height) && ok;) {
        // A nonzero count means the decoder has no data for rows from y on; the one row decoded at
        // y is then sent leftOut times and y jumps by leftOut, so leftOut 5 at y 10 fills rows 10
        // to 14 and continues at 15.
        const std::uint32_t leftOut = rows.RowsLeftOutFrom(y);
        const std::uint8_t* row = convert.Row(y);
        ok = leftOut > 0 ? streamed.RepeatRow(row, leftOut, reason) : streamed.Row(row, reason);
        y += std::max<std::uint32_t>(leftOut, 1);
        // Checked only at the y reached after each step, so a multiple skipped over by a repeat
        // does not release.
        if (y % releaseRows == 0)
            ReleaseReadBytes(rows.DataAbove(y));
    }
    // Taken before ok is checked, so a failed read still returns the rows decoded so far.
    TImageBitmap decoded = streamed.Take();
    const TDpiPair dpi = DpiFromPixelsPerMetre(info.xPelsPerMeter, info.yPelsPerMeter);
    decoded.DpiX = params.DpiX = dpi.x;
    decoded.DpiY = params.DpiY = dpi.y;
    decoded.DpiFromFile = params.DpiFromFile = dpi.fromFile;
    NoteReducedSize(streamed, info.width, info.height, params);
    // Palette depths (1, 4, 8) are reported as they are; deeper pixels report 8 bits per sample,
    // with 4 samples for Rgba and 3 otherwise.
    params.BitsPerSample = info.bitsPerPixel <= 8 ? info.bitsPerPixel : 8;
    params.SamplesPerPixel = info.bitsPerPixel <= 8 ? 1 : rows.layout() == BmpLayout::Rgba ? 4 : 3;
    params.ImageCount = 1;
    bitmap = std::move(decoded);
    if (!ok)
        return ReadFailed(params, reason);
    TReadResult result(true);
    // Data cut short still reads as success, with a warning.
    if (rows.truncated())
        result.warnings.push_back("truncated BMP data");
    return result;
}

// Needs only the header, not the pixel rows.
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
