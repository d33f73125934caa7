#pragma once
// A bitmap made from rows that a reader hands over top to bottom: kept as they come, or shrunk
// on the way to the least size the caller asks for (TReducedRows), so a large image costs its
// target and a few rows, never its full size. Shared by every reader that can stream its rows.

#include "imageinput/image_bitmap.h"
#include "imageinput/image_params.h"
#include "imageinput/reduced_rows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zembrask::image {

enum class TRowLayout {
    Bilevel, // one bit per pixel, most significant first, rows padded to bytes; 1 = white
    Rgb,     // red, green, blue
    Rgba,    // red, green, blue, alpha (not premultiplied)
};

// The least size params ask for of a width x height image (params.JPEG_MinimumSize); nothing
// ({0, 0}) when none is asked or the sides do not fit an int.
TImageSize LeastSize(const TImageParams& params, std::uint64_t width, std::uint64_t height);

class TPageCoder;

class TStreamedBitmap {
public:
    // `coder` set: the rows are coded into it at full size instead (imageinput/streamed_page.h),
    // whatever their count, and Take() gives an empty bitmap. Not owned.
    explicit TStreamedBitmap(TPageCoder* coder = nullptr) : coder_(coder) {}

    // `target` as LeastSize gives. Bilevel images keep their own pixels while they fit
    // maxPixels (or no target is asked for); larger ones are shrunk as grey. False with
    // `reason` when what must be held exceeds maxPixels or memory.
    bool Start(std::uint32_t width, std::uint32_t height, TRowLayout layout, TImageSize target,
               std::uint64_t maxPixels, std::string& reason);
    // The next `count` rows, one after another, each RowBytes() long. False, with `reason`
    // "cancelled", when the read is cancelled (asked every few dozen rows).
    bool Rows(const std::uint8_t* samples, std::uint32_t count, std::string& reason);
    bool Row(const std::uint8_t* samples, std::string& reason) { return Rows(samples, 1, reason); }
    // `count` rows equal to `samples` (such as those a file leaves out): shrunk, they cost
    // their target rows, not their length.
    bool RepeatRow(const std::uint8_t* samples, std::uint32_t count, std::string& reason);
    std::size_t RowBytes() const;
    // Shrunk: the caller then gives the full size as OriginalWidth / OriginalHeight.
    bool Reduced() const { return !coder_ && !bilevel_ && rows_.Shrinks(); }
    // After the last row; rows never handed over stay white (bilevel) or black.
    TImageBitmap Take();

private:
    const std::uint8_t* BitsToRgb(const std::uint8_t* bits);
    bool StartCoding(std::string& reason);
    bool Code(const std::uint8_t* samples, std::string& reason);

    TPageCoder* coder_ = nullptr;
    std::vector<std::uint8_t> plain_; // a row with alpha, laid onto white

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    TRowLayout layout_ = TRowLayout::Rgb;
    bool bilevel_ = false; // kept as 1-bit
    std::uint32_t row_ = 0;
    TImageBitmap bitmap_;
    TReducedRows rows_;
    std::vector<std::uint8_t> grey_; // a 1-bit row as red, green, blue
};

// Sets params.OriginalWidth / OriginalHeight to width x height when `streamed` shrank its rows.
void NoteReducedSize(const TStreamedBitmap& streamed, int width, int height, TImageParams& params);

} // namespace zembrask::image
