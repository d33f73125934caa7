// JPEG 2000 images decoded tile after tile with one decoder.
#include "imageinput/decode_cancel.h"
#include "imageinput/jpeg2000_decode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zembrask::image {
namespace {

// One row of tiles gathered as 8-bit rows of the whole image's width.
struct TileRow {
    std::vector<std::uint8_t> pixels;
    std::size_t stride = 0; // bytes a row
    std::uint32_t rows = 0;
};

// Where tile `index`, just decoded into `tile`, lies in the row of tiles: its first column and
// its width at the resolution decoded. False when it does not lie within the row.
bool PlaceTile(const opj_image_t& tile, const TJpeg2000Plan& plan, const TileRow& row,
               std::uint32_t& column, std::uint32_t& width) {
    const int r = plan.reduce;
    if (tile.x0 < plan.x0 || tile.x1 > plan.x1 || tile.x1 <= tile.x0 || tile.y1 <= tile.y0)
        return false;
    column = std::uint32_t(CeilDivPow2(tile.x0, r) - CeilDivPow2(plan.x0, r));
    width = std::uint32_t(CeilDivPow2(tile.x1, r) - CeilDivPow2(tile.x0, r));
    const std::uint64_t rows = CeilDivPow2(tile.y1, r) - CeilDivPow2(tile.y0, r);
    return rows == row.rows && std::uint64_t(column) + width <= plan.Width();
}

bool GatherTile(const opj_image_t& tile, const TJpeg2000Plan& plan, TileRow& row,
                std::string& reason) {
    std::uint32_t column = 0, width = 0;
    if (!PlaceTile(tile, plan, row, column, width)) {
        reason = "damaged JPEG 2000 data";
        return false;
    }
    const std::size_t step = HasAlpha(LayoutOf(tile)) ? 4 : 3;
    row.stride = std::size_t(plan.Width()) * step;
    if (row.pixels.size() < row.stride * row.rows)
        row.pixels.resize(row.stride * row.rows);
    std::uint8_t* to = row.pixels.data() + std::size_t(column) * step;
    return ConvertRows(tile, width, row.rows, [&](const std::uint8_t* samples) {
        std::memcpy(to, samples, std::size_t(width) * step);
        to += row.stride;
        return true;
    });
}

} // namespace

bool DecodeByTiles(std::span<const std::uint8_t> data, const TJpeg2000Plan& plan,
                   TJpeg2000Output& out, std::string& reason) {
    TOpenedCodestream open;
    if (!OpenForPlan(data, plan, open, reason))
        return false;
    TileRow row;
    for (std::uint64_t down = 0; down < plan.tilesDown; ++down) {
        const std::uint64_t top = std::max(plan.y0, plan.tileY0 + down * plan.tileHeight);
        const std::uint64_t bottom = std::min(plan.y1, plan.tileY0 + (down + 1) * plan.tileHeight);
        row.rows = std::uint32_t(CeilDivPow2(bottom, plan.reduce) - CeilDivPow2(top, plan.reduce));
        if (row.rows == 0)
            continue;
        for (std::uint64_t across = 0; across < plan.tilesAcross; ++across) {
            // A row of tiles of a wide image takes seconds before its rows are handed on.
            if (DecodeCancelled()) {
                reason = "cancelled";
                return false;
            }
            const auto index = OPJ_UINT32(down * plan.tilesAcross + across);
            if (!opj_get_decoded_tile(open.codec.get(), open.stream.get(), open.image.get(),
                                      index)) {
                if (reason.empty())
                    reason = "damaged JPEG 2000 data";
                return false;
            }
            if (!out.Accept(*open.image, plan, reason) ||
                !GatherTile(*open.image, plan, row, reason))
                return false;
        }
        if (!out.streamed.Rows(row.pixels.data(), row.rows, reason))
            return false;
    }
    return true;
}

} // namespace zembrask::image
