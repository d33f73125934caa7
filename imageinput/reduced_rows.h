#pragma once
// A bitmap built from rows that arrive top to bottom, shrunk on the way by the conversion's
// own filter (fast_linear.h): each row is averaged across as it comes and added into the
// target row its window belongs to, so a large image costs its target and a row of sums,
// never its full size, and comes out as a full decode resampled to the same size would.

#include "imageinput/fast_linear.h"
#include "imageinput/image_bitmap.h"
#include "imageinput/image_params.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zembrask::image {

class TReducedRows {
public:
    // A width x height source of 3 (red, green, blue) or 4 (and alpha, not premultiplied)
    // 8-bit samples per pixel, shrunk to target (both sides at most the source's), or kept as
    // it is when target is the source's size (alpha then in the alpha channel). Shrinking
    // composites alpha onto white first, as a conversion does before it resamples. False with
    // `reason` when the bitmap would exceed maxPixels or memory.
    bool Start(std::uint32_t width, std::uint32_t height, int channels, TImageSize target,
               std::uint64_t maxPixels, std::string& reason);
    // The next source row.
    void AddRow(const std::uint8_t* row) { AddRows(row, 1); }
    // The next `count` source rows, all equal to `row`: when shrinking, a run of blank rows
    // costs its windows, not its length.
    void AddRows(const std::uint8_t* row, std::uint32_t count);
    bool Shrinks() const { return shrink_; }
    // After the last row.
    TImageBitmap Take() { return std::move(out_); }

private:
    void KeepRow(const std::uint8_t* row);
    const std::uint8_t* Composited(const std::uint8_t* row);
    void Across(const std::uint8_t* rgb);
    void Down(int y);

    TImageBitmap out_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    int channels_ = 3;
    bool shrink_ = false;
    std::uint32_t row_ = 0; // source rows taken
    int outRow_ = 0;        // the target row whose window is being summed
    TAxisTable columns_;
    TAxisTable rows_;
    std::vector<std::uint8_t> rgb_;    // one source row with alpha, composited onto white
    std::vector<std::uint32_t> sums_;  // its column windows
    std::vector<std::uint8_t> across_; // their means: one row of the target's width
    std::vector<std::uint64_t> acc_;   // those rows added over the current row window
};

} // namespace zembrask::image
