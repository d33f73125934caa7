/*
 * Builds a 24-bit bitmap from rows taken top to bottom, either copied as they come or shrunk by
 * averaging windows. Start sizes the target and, when shrinking, the window tables and scratch
 * rows. AddRows composites a row onto white, averages it across into across_ once, and adds it
 * into acc_ for each row window it falls in. Down turns each finished window into its target row.
 */
#include "imageinput/reduced_rows.h"

#include "imageinput/reader_support.h"
#include "imageinput/window_sums.h"

#include <algorithm>
#include <climits>

namespace zembrask::image {

bool TReducedRows::Start(std::uint32_t width, std::uint32_t height, int channels, TImageSize target,
                         std::uint64_t maxPixels, std::string& reason) {
    width_ = width, height_ = height, channels_ = channels;
    row_ = 0, outRow_ = 0;
    // Sides beyond INT_MAX cannot be allocated, so they never shrink, and the reason below names
    // the full source size.
    const bool fits = width <= INT_MAX && height <= INT_MAX;
    // Shrinking needs a target of at least 1x1 that fits within the source and is smaller on one
    // side; an 800x600 source with an 800x600 or 0x0 target is copied unchanged.
    shrink_ = fits && target.Width >= 1 && target.Height >= 1 &&
              std::uint32_t(target.Width) <= width && std::uint32_t(target.Height) <= height &&
              (std::uint32_t(target.Width) < width || std::uint32_t(target.Height) < height);
    const int outWidth = shrink_ ? target.Width : int(std::min<std::uint32_t>(width, INT_MAX));
    const int outHeight = shrink_ ? target.Height : int(std::min<std::uint32_t>(height, INT_MAX));
    const TAllocStatus status =
        fits ? out_.TryAllocate(outWidth, outHeight, pf24RGB, maxPixels) : TAllocStatus::BadSize;
    if (status != TAllocStatus::Ok) {
        reason = AllocFailure(status, outWidth, outHeight);
        if (!fits)
            reason = "image too large (" + std::to_string(width) + "x" + std::to_string(height) +
                     " pixels)";
        return false;
    }
    if (!shrink_) {
        if (channels == 4)
            out_.EnsureAlphaChannel();
        return true;
    }
    columns_ = MakeAxisTable(int(width), outWidth, true);
    rows_ = MakeAxisTable(int(height), outHeight, false);
    // Only rows with alpha need a composited copy; three-sample rows are averaged as they are.
    if (channels == 4)
        rgb_.resize(std::size_t(width) * 3);
    sums_.resize(std::size_t(outWidth) * 3);
    across_.resize(sums_.size());
    acc_.assign(sums_.size(), 0);
    return true;
}

void TReducedRows::KeepRow(const std::uint8_t* row) {
    const int y = int(row_);
    std::uint8_t* dst = out_.Scanline(y);
    std::uint8_t* alpha = channels_ == 4 ? out_.AlphaChannel()->Scanline(y) : nullptr;
    for (std::uint32_t x = 0; x < width_; ++x, row += channels_, dst += 3) {
        // Source samples come red first, and the bitmap stores blue first.
        dst[0] = row[2], dst[1] = row[1], dst[2] = row[0];
        if (alpha)
            alpha[x] = row[3];
    }
}

// (c * a + 255 * (255 - a)) / 255, rounded, as the conversion composites.
const std::uint8_t* TReducedRows::Composited(const std::uint8_t* row) {
    if (channels_ != 4)
        return row;
    for (std::uint32_t x = 0; x < width_; ++x, row += 4) {
        // With a = 255 the sample is unchanged, and with a = 0 it is white; for example, c = 0 and
        // a = 128 give (0 + 255 * 127 + 127) / 255 = 127.
        const unsigned a = row[3];
        for (int c = 0; c < 3; ++c)
            rgb_[3 * std::size_t(x) + c] =
                std::uint8_t((unsigned(row[c]) * a + 255u * (255u - a) + 127u) / 255u);
    }
    return rgb_.data();
}

void TReducedRows::AddRows(const std::uint8_t* row, std::uint32_t count) {
    if (!shrink_) {
        for (; count > 0 && row_ < height_; --count, ++row_)
            KeepRow(row);
        return;
    }
    if (count == 0 || row_ >= height_)
        return;
    // All count rows are equal, so one across pass serves the whole run.
    Across(Composited(row));
    const int outHeight = out_.Height();
    while (count > 0 && row_ < height_) {
        const int y = int(row_);
        std::uint32_t n = 1;
        if (outRow_ >= outHeight) {
            n = count; // past the last window
        } else if (y < rows_.Index[outRow_]) {
            // Rows before the current window's first row belong to no window and are skipped up to
            // it.
            n = std::min(count, std::uint32_t(rows_.Index[outRow_] - y));
        } else if (y < rows_.WindowEnd[outRow_]) {
            // Rows inside one window, before its last: they only add to it.
            n = std::min(count, std::uint32_t(rows_.WindowEnd[outRow_] - y));
            // Adding across_ n times stands in for n equal rows, so a long run costs a few passes.
            for (std::size_t i = 0; i < acc_.size(); ++i)
                acc_[i] += std::uint64_t(across_[i]) * n;
        } else {
            // The window's last row goes through Down alone, because it may also start the next
            // window.
            Down(y);
        }
        row_ += n, count -= n;
    }
}

// The filter's two passes for one source row: across, the mean of each column window
// (rounded down); down, the row joins every row window it falls in (neighbouring windows share
// their edge row), and a window complete with it becomes its target row.
void TReducedRows::Across(const std::uint8_t* rgb) {
    const int outWidth = out_.Width();
    SumBgrWindows(rgb, std::size_t(width_) * 3, columns_.Index.data(), columns_.WindowEnd.data(),
                  outWidth, sums_.data());
    for (int j = 0; j < outWidth; ++j) {
        // Windows are inclusive: Index 4 to WindowEnd 6 holds 3 columns, so a red sum of 31 gives
        // 10.
        const std::uint32_t count = std::uint32_t(columns_.WindowEnd[j] - columns_.Index[j] + 1);
        for (int c = 0; c < 3; ++c)
            across_[3 * std::size_t(j) + c] = std::uint8_t(sums_[3 * std::size_t(j) + c] / count);
    }
}

void TReducedRows::Down(int y) {
    // Every window that has begun by row y takes that row. A window ending at y is written out,
    // and the loop goes on to the next window, which may start at y too.
    while (outRow_ < out_.Height() && rows_.Index[outRow_] <= y) {
        if (y <= rows_.WindowEnd[outRow_])
            for (std::size_t i = 0; i < acc_.size(); ++i)
                acc_[i] += across_[i];
        // A window not yet ended keeps its sums for later rows.
        if (y < rows_.WindowEnd[outRow_])
            break;
        const std::uint64_t count =
            std::uint64_t(rows_.WindowEnd[outRow_] - rows_.Index[outRow_] + 1);
        std::uint8_t* dst = out_.Scanline(outRow_);
        // acc_ holds red, green and blue for each target column. Each is divided by the window's
        // row count, rounded down, and written blue first.
        for (std::size_t i = 0; i < acc_.size(); i += 3)
            for (int c = 0; c < 3; ++c)
                dst[i + 2 - c] = std::uint8_t(acc_[i + c] / count);
        // The next window starts from zero. A shared edge row is added to it on the next pass.
        std::fill(acc_.begin(), acc_.end(), 0);
        ++outRow_;
    }
}

} // namespace zembrask::image
