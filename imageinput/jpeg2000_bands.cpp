// JPEG 2000 images decoded in bands of rows, a decoder set up for each.
#include "imageinput/jpeg2000_decode.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zembrask::image {
namespace {

// Pixels (at the resolution decoded) in one band at most; a band of a wide image is still
// at least kMinBandRows high, so partial decoding does not cost more than it saves.
constexpr std::uint64_t kBandPixels = std::uint64_t{1} << 21;
constexpr std::uint64_t kMinBandRows = 16;

using TBand = std::pair<std::uint64_t, std::uint64_t>; // reference grid rows [start, end)

// The bands that cover the image: each within kBandPixels at the resolution decoded, and cut
// on tile borders where whole tile rows fit in one, so that no tile is decoded more often
// than it must.
std::vector<TBand> Bands(const TJpeg2000Plan& plan) {
    const std::uint64_t rows =
        std::max(kMinBandRows, kBandPixels / std::max<std::uint64_t>(plan.Width(), 1));
    const std::uint64_t most = rows << plan.reduce; // band height on the reference grid
    std::vector<TBand> bands;
    std::uint64_t start = plan.y0;
    while (start < plan.y1) {
        const std::uint64_t border =
            plan.tileY0 + ((start - plan.tileY0) / plan.tileHeight + 1) * plan.tileHeight;
        std::uint64_t end = 0;
        if (border - start >= most) {
            // A tile row taller than a band: cut in equal parts.
            const std::uint64_t span = std::min(border, plan.y1) - start;
            const std::uint64_t parts = (span + most - 1) / most;
            end = start + (span + parts - 1) / parts;
        } else {
            end = border + (most - (border - start)) / plan.tileHeight * plan.tileHeight;
        }
        end = std::min(end, plan.y1);
        bands.emplace_back(start, end);
        start = end;
    }
    return bands;
}

bool DecodeBand(std::span<const std::uint8_t> data, const TJpeg2000Plan& plan, TBand band,
                TOpenedCodestream& open, std::string& reason) {
    if (!OpenForPlan(data, plan, open, reason))
        return false;
    opj_codec_t* codec = open.codec.get();
    if (!opj_set_decode_area(codec, open.image.get(), OPJ_INT32(plan.x0), OPJ_INT32(band.first),
                             OPJ_INT32(plan.x1), OPJ_INT32(band.second)) ||
        !opj_decode(codec, open.stream.get(), open.image.get()) ||
        !opj_end_decompress(codec, open.stream.get())) {
        if (reason.empty())
            reason = "damaged JPEG 2000 data";
        return false;
    }
    return true;
}

} // namespace

bool DecodeInBands(std::span<const std::uint8_t> data, const TJpeg2000Plan& plan,
                   TJpeg2000Output& out, std::string& reason) {
    const auto sink = [&](const std::uint8_t* row) { return out.streamed.Row(row, reason); };
    for (const TBand& band : Bands(plan)) {
        const auto rows = std::uint32_t(CeilDivPow2(band.second, plan.reduce) -
                                        CeilDivPow2(band.first, plan.reduce));
        if (rows == 0)
            continue;
        TOpenedCodestream open;
        if (!DecodeBand(data, plan, band, open, reason) || !out.Accept(*open.image, plan, reason) ||
            !ConvertRows(*open.image, plan.Width(), rows, sink))
            return false;
    }
    return true;
}

} // namespace zembrask::image
