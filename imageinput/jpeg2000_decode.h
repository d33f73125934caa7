#pragma once
// Decoding a JPEG 2000 image in parts, so that what OpenJPEG holds (four bytes a sample)
// follows the part, not the image: bands of rows with a decoder set up for each, or tile
// after tile with one decoder. Both hand rows on top to bottom.

#include "imageinput/jpeg2000_codestream.h"
#include "imageinput/jpeg2000_pixels.h"
#include "imageinput/streamed_bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zembrask::image {

inline std::uint64_t CeilDivPow2(std::uint64_t v, int power) {
    return (v + (std::uint64_t(1) << power) - 1) >> power;
}

// What the header says and every part's decoding needs.
struct TJpeg2000Plan {
    OPJ_CODEC_FORMAT format = OPJ_CODEC_J2K;
    std::uint64_t openLimit = 0;   // pixels the SIZ check allows
    bool chooseComponents = false; // more than four components: only the first four decoded
    int reduce = 0;                // resolution levels dropped
    int threads = 1;
    // The image and its tiles on the reference grid.
    std::uint64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint64_t tileX0 = 0, tileY0 = 0, tileWidth = 1, tileHeight = 1;
    std::uint64_t tilesAcross = 1, tilesDown = 1;

    // The size decoded, at the reduce level.
    std::uint32_t Width() const {
        return std::uint32_t(CeilDivPow2(x1, reduce) - CeilDivPow2(x0, reduce));
    }
    std::uint32_t Height() const {
        return std::uint32_t(CeilDivPow2(y1, reduce) - CeilDivPow2(y0, reduce));
    }
};

// Where the decoded rows go: `streamed`, started on the first part, whose components tell the
// layout; every later part must decode to the same shape.
struct TJpeg2000Output {
    TStreamedBitmap& streamed;
    TImageSize target;
    std::uint64_t maxPixels = 0;
    std::optional<TDecodedShape> shape;

    bool Accept(const opj_image_t& part, const TJpeg2000Plan& plan, std::string& reason);
};

// A decoder for `data` set up as the plan says (components, reduce level, threads).
bool OpenForPlan(std::span<const std::uint8_t> data, const TJpeg2000Plan& plan,
                 TOpenedCodestream& open, std::string& reason);

// Bands of rows, each within a pixel budget and cut on tile borders where whole tile rows fit,
// each decoded by a decoder of its own (OpenJPEG decodes only the tiles and code blocks a band
// touches): for images of one tile or a few large ones.
bool DecodeInBands(std::span<const std::uint8_t> data, const TJpeg2000Plan& plan,
                   TJpeg2000Output& out, std::string& reason);

// Tile after tile with one decoder, a row of tiles gathered as 8-bit rows before it is handed
// on: for images of many tiles, where setting a decoder up for each band would read the
// header of every tile each time. Not for files whose palette or channel boxes OpenJPEG
// applies to the first tile only.
bool DecodeByTiles(std::span<const std::uint8_t> data, const TJpeg2000Plan& plan,
                   TJpeg2000Output& out, std::string& reason);

// The bytes a row of tiles takes gathered as 8-bit rows.
std::uint64_t TileRowBytes(const TJpeg2000Plan& plan);

} // namespace zembrask::image
