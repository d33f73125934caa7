// JPEG 2000 files (JP2) and bare code streams (J2K) through OpenJPEG, read from memory part
// by part (imageinput/jpeg2000_decode.h).
#include "codecs/decode_limits.h"
#include "imageinput/image_reader.h"
#include "imageinput/jpeg2000_decode.h"
#include "imageinput/jpeg2000_siz.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace zembrask::image {
namespace {

// Tiles above this many are decoded one after another with one decoder, when a row of them
// fits kTileRowBudget: a decoder set up for each band would read every tile's header again.
constexpr std::uint64_t kManyTiles = 16;
constexpr std::uint64_t kTileRowBudget = std::uint64_t{64} << 20;

// The tile grid of the code stream into `plan`; the resolution levels every shown component
// has.
OPJ_UINT32 ReadGrid(opj_codec_t* codec, const opj_image_t& image, TJpeg2000Plan& plan) {
    opj_codestream_info_v2_t* info = opj_get_cstr_info(codec);
    if (!info)
        return 1;
    plan.tileX0 = info->tx0;
    plan.tileY0 = info->ty0;
    plan.tileWidth = std::max<std::uint64_t>(info->tdx, 1);
    plan.tileHeight = std::max<std::uint64_t>(info->tdy, 1);
    plan.tilesAcross = std::max<std::uint64_t>(info->tw, 1);
    plan.tilesDown = std::max<std::uint64_t>(info->th, 1);
    OPJ_UINT32 levels = 32;
    const OPJ_UINT32 shown = std::min<OPJ_UINT32>(image.numcomps, 4);
    for (OPJ_UINT32 c = 0; c < shown && info->m_default_tile_info.tccp_info; ++c)
        levels = std::min(levels, info->m_default_tile_info.tccp_info[c].numresolutions);
    opj_destroy_cstr_info(&info);
    return levels;
}

// The most resolution levels to drop that still leave at least `target` on both sides: the
// decode then costs at most about twice the target on a side; 0 when no target is asked.
int ReduceLevel(OPJ_UINT32 levels, const opj_image_t& image, TImageSize target) {
    if (target.Width <= 0 || target.Height <= 0)
        return 0;
    int reduce = 0;
    while (OPJ_UINT32(reduce + 1) < levels &&
           CeilDivPow2(image.x1, reduce + 1) - CeilDivPow2(image.x0, reduce + 1) >=
               std::uint64_t(target.Width) &&
           CeilDivPow2(image.y1, reduce + 1) - CeilDivPow2(image.y0, reduce + 1) >=
               std::uint64_t(target.Height))
        ++reduce;
    return reduce;
}

bool ByTiles(std::span<const std::uint8_t> data, const TJpeg2000Plan& plan) {
    return plan.tilesAcross * plan.tilesDown > kManyTiles && !plan.chooseComponents &&
           TileRowBytes(plan) <= kTileRowBudget &&
           !(plan.format == OPJ_CODEC_JP2 && Jp2HasChannelBoxes(data));
}

// What every part's decoding needs, from the header `open` read: the reduce level that covers
// `target`, the tile grid, the components and the threads.
TJpeg2000Plan PlanOf(OPJ_CODEC_FORMAT format, std::uint64_t openLimit,
                     const TOpenedCodestream& open, const TImageParams& params, TImageSize target) {
    const opj_image_t& image = *open.image;
    TJpeg2000Plan plan;
    plan.format = format;
    plan.openLimit = openLimit;
    // Only the components shown are decoded, so extra ones cannot make it allocate more.
    plan.chooseComponents = image.numcomps > 4;
    plan.reduce = ReduceLevel(ReadGrid(open.codec.get(), image, plan), image, target);
    plan.x0 = image.x0, plan.y0 = image.y0, plan.x1 = image.x1, plan.y1 = image.y1;
    // Coded at full size, the image is the only one being read: its code blocks may take
    // every core. Shrunk ones (previews, several at once) keep to one.
    if (params.FullSizeCoder)
        plan.threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return plan;
}

// Shrunk or whole, the image decoded is held whole; coded at full size, a tile is, in that
// OpenJPEG sets up every code block of a tile it decodes any part of (about a byte and a half
// a pixel).
bool WithinLimits(const TJpeg2000Plan& plan, const TImageParams& params) {
    if (!params.FullSizeCoder)
        return codecs::PixelCountAllowed(plan.Width(), plan.Height(), params.MaxPixels);
    return codecs::PixelCountAllowed(std::int64_t(std::min(plan.tileWidth, plan.x1 - plan.x0)),
                                     std::int64_t(std::min(plan.tileHeight, plan.y1 - plan.y0)),
                                     params.MaxPixels);
}

// Decoded at the reduce level that covers the least size asked for, part by part, and shrunk
// from there as rows are (or coded at full size): only the reduced image is held whole,
// within the pixel limit.
TReadResult ReadJpeg2000As(OPJ_CODEC_FORMAT format, std::span<const std::uint8_t> data,
                           TImageBitmap& bitmap, TImageParams& params) {
    std::string reason;
    TOpenedCodestream open;
    const std::uint64_t openLimit = params.JPEG_MinimumSize || params.FullSizeCoder
                                        ? std::max(params.MaxPixels, codecs::kStreamedMaxPixels)
                                        : params.MaxPixels;
    if (!OpenCodestream(data, format, openLimit, open, reason))
        return ReadFailed(params, reason);
    const std::uint64_t width = open.image->x1 - open.image->x0;
    const std::uint64_t height = open.image->y1 - open.image->y0;
    const bool sidesFit = width <= std::uint64_t(INT32_MAX) && height <= std::uint64_t(INT32_MAX);
    const TImageSize target = LeastSize(params, width, height);
    const TJpeg2000Plan plan = PlanOf(format, openLimit, open, params, target);
    if (!sidesFit || !WithinLimits(plan, params))
        return ReadFailed(params,
                          AllocFailure(sidesFit ? TAllocStatus::OverLimit : TAllocStatus::BadSize,
                                       int(std::min<std::uint64_t>(width, INT32_MAX)),
                                       int(std::min<std::uint64_t>(height, INT32_MAX))));
    // Each part sets the header up again: this one's tiles need not stay beside it.
    open.codec.reset();
    open.image.reset();
    TStreamedBitmap streamed(params.FullSizeCoder);
    TJpeg2000Output out{streamed, target, params.MaxPixels, std::nullopt};
    if (!(ByTiles(data, plan) ? DecodeByTiles(data, plan, out, reason)
                              : DecodeInBands(data, plan, out, reason)))
        return ReadFailed(params, reason);
    if (!out.shape)
        return ReadFailed(params, "the JPEG 2000 image has no pixels");
    bitmap = streamed.Take();
    if (plan.reduce > 0 || streamed.Reduced()) {
        params.OriginalWidth = int(width);
        params.OriginalHeight = int(height);
    }
    params.ImageCount = 1;
    params.BitsPerSample = int(out.shape->prec);
    params.SamplesPerPixel = int(out.shape->numcomps);
    return true;
}

bool Jpeg2000SizeAs(OPJ_CODEC_FORMAT format, std::span<const std::uint8_t> data, int& width,
                    int& height) {
    std::string reason;
    TOpenedCodestream open;
    if (!OpenCodestream(data, format, codecs::kStreamedMaxPixels, open, reason))
        return false;
    const std::uint64_t w = open.image->x1 - open.image->x0, h = open.image->y1 - open.image->y0;
    if (w > std::uint64_t(INT32_MAX) || h > std::uint64_t(INT32_MAX))
        return false;
    width = int(w);
    height = int(h);
    return true;
}

TReadResult ReadJp2(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    return ReadJpeg2000As(OPJ_CODEC_JP2, data, bitmap, params);
}
TReadResult ReadJ2k(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    return ReadJpeg2000As(OPJ_CODEC_J2K, data, bitmap, params);
}
bool Jp2Size(std::span<const std::uint8_t> data, int& width, int& height) {
    return Jpeg2000SizeAs(OPJ_CODEC_JP2, data, width, height);
}
bool J2kSize(std::span<const std::uint8_t> data, int& width, int& height) {
    return Jpeg2000SizeAs(OPJ_CODEC_J2K, data, width, height);
}

} // namespace

const TImageReader kJpeg2000Reader{ImageFileType::iftJP2, ReadJp2, Jp2Size};
const TImageReader kJpeg2000CodestreamReader{ImageFileType::iftJ2K, ReadJ2k, J2kSize};

} // namespace zembrask::image
