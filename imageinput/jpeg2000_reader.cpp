// JPEG 2000 files (JP2) and bare code streams (J2K) through OpenJPEG, read from memory in
// bands of rows, so that what OpenJPEG holds (four bytes a sample) follows the band, not the
// image.
#include "codecs/decode_limits.h"
#include "imageinput/image_reader.h"
#include "imageinput/jpeg2000_codestream.h"
#include "imageinput/library_pixels.h"
#include "imageinput/streamed_bitmap.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace zembrask::image {
namespace {

// Pixels (at the resolution decoded) in one band at most; a band of a wide image is still
// at least kMinBandRows high, so partial decoding does not cost more than it saves.
constexpr std::uint64_t kBandPixels = std::uint64_t{1} << 21;
constexpr std::uint64_t kMinBandRows = 16;

std::uint64_t CeilDivPow2(std::uint64_t v, int power) {
    return (v + (std::uint64_t(1) << power) - 1) >> power;
}

// One component's samples of a decoded band as 0..255, each pixel taking the nearest sample
// of subsampled components.
struct ComponentReader {
    const opj_image_comp_t* comp;
    int shift;                         // right shift for precisions over 8 bits
    int maximum;                       // largest value for precisions up to 8 bits
    int offset;                        // added to signed samples
    std::vector<std::uint32_t> column; // sample column of each pixel of a row

    ComponentReader(const opj_image_comp_t& c, std::size_t width)
        : comp(&c), shift(c.prec > 8 ? int(c.prec) - 8 : 0),
          maximum(c.prec >= 1 && c.prec <= 8 ? (1 << c.prec) - 1 : 255),
          offset(c.sgnd && c.prec >= 1 && c.prec <= 31 ? 1 << (c.prec - 1) : 0), column(width) {
        for (std::size_t x = 0; x < width; ++x)
            column[x] = std::uint32_t(std::min<std::size_t>(x * c.w / width, c.w - 1));
    }

    const OPJ_INT32* Row(std::size_t y, std::size_t height) const {
        return comp->data + std::min<std::size_t>(y * comp->h / height, comp->h - 1) * comp->w;
    }
    std::uint8_t Sample(const OPJ_INT32* row, std::size_t x) const {
        long v = long(row[column[x]]) + offset;
        v = shift ? v >> shift : maximum == 255 ? v : v * 255 / maximum;
        return std::uint8_t(std::clamp(v, 0L, 255L));
    }
};

std::uint8_t Clamp8(double v) {
    return std::uint8_t(std::clamp(v + 0.5, 0.0, 255.0));
}

// The components as the reader lays out one row: gray, gray and alpha, colour, colour and alpha.
TLibraryLayout LayoutOf(const opj_image_t& image) {
    if (image.numcomps >= 4)
        return TLibraryLayout::llRgba;
    if (image.numcomps == 3)
        return TLibraryLayout::llRgb;
    return image.numcomps == 2 ? TLibraryLayout::llGrayAlpha : TLibraryLayout::llGray;
}

// Colour components stored as luma and chroma: said by the file, or shown by chroma
// components subsampled against the luma one.
bool IsYcc(const opj_image_t& image) {
    if (image.numcomps < 3)
        return false;
    if (image.color_space == OPJ_CLRSPC_SYCC)
        return true;
    return image.color_space == OPJ_CLRSPC_UNSPECIFIED && image.comps[0].dx == 1 &&
           image.comps[0].dy == 1 && (image.comps[1].dx > 1 || image.comps[1].dy > 1);
}

bool CheckComponents(const opj_image_t& image, std::string& reason) {
    for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
        const opj_image_comp_t& c = image.comps[i];
        if (!c.data || c.w == 0 || c.h == 0 || c.prec == 0 || c.prec > 31) {
            reason = "a JPEG 2000 component has no usable samples";
            return false;
        }
    }
    return true;
}

// What every band must share with the first: a band that decodes otherwise is damaged data.
struct BandShape {
    OPJ_UINT32 numcomps = 0;
    OPJ_COLOR_SPACE colorSpace = OPJ_CLRSPC_UNKNOWN;
    OPJ_UINT32 prec = 0;

    explicit BandShape(const opj_image_t& image)
        : numcomps(image.numcomps), colorSpace(image.color_space), prec(image.comps[0].prec) {}
    bool operator==(const BandShape&) const = default;
};

// A decoded band, `height` rows of `width` pixels, as red, green, blue (and alpha) rows into
// `out`.
bool StreamBand(const opj_image_t& image, std::uint32_t width, std::uint32_t height,
                TStreamedBitmap& out, std::string& reason) {
    const TLibraryLayout layout = LayoutOf(image);
    const int channels = ChannelsOf(layout);
    const bool ycc = IsYcc(image);
    std::vector<ComponentReader> comps;
    for (int i = 0; i < channels; ++i)
        comps.emplace_back(image.comps[i], width);
    const std::size_t step = HasAlpha(layout) ? 4 : 3;
    std::vector<std::uint8_t> row(std::size_t(width) * step);
    const OPJ_INT32* from[4] = {};
    for (std::size_t y = 0; y < height; ++y) {
        for (int c = 0; c < channels; ++c)
            from[c] = comps[std::size_t(c)].Row(y, height);
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t v[4];
            for (int c = 0; c < channels; ++c)
                v[c] = comps[std::size_t(c)].Sample(from[c], x);
            std::uint8_t* p = &row[x * step];
            if (channels <= 2) {
                p[0] = p[1] = p[2] = v[0];
                p[step - 1] = v[channels - 1];
            } else {
                std::copy_n(v, step, p);
            }
            if (ycc) {
                const double Y = p[0], cb = p[1] - 128.0, cr = p[2] - 128.0;
                p[0] = Clamp8(Y + 1.402 * cr);
                p[1] = Clamp8(Y - 0.344136 * cb - 0.714136 * cr);
                p[2] = Clamp8(Y + 1.772 * cb);
            }
        }
        if (!out.Row(row.data(), reason))
            return false;
    }
    return true;
}

// Where the tiles and resolution levels of a code stream lie.
struct TileGrid {
    std::uint64_t y0 = 0, height = 1; // the first tile's top and every tile's height
    std::uint64_t width = 1;          // every tile's width
    OPJ_UINT32 levels = 32;           // resolution levels of the components shown
};

TileGrid GridOf(opj_codec_t* codec, const opj_image_t& image) {
    TileGrid grid;
    opj_codestream_info_v2_t* info = opj_get_cstr_info(codec);
    if (!info)
        return grid;
    grid.y0 = info->ty0;
    grid.height = std::max<std::uint64_t>(info->tdy, 1);
    grid.width = std::max<std::uint64_t>(info->tdx, 1);
    const OPJ_UINT32 shown = std::min<OPJ_UINT32>(image.numcomps, 4);
    for (OPJ_UINT32 c = 0; c < shown && info->m_default_tile_info.tccp_info; ++c)
        grid.levels = std::min(grid.levels, info->m_default_tile_info.tccp_info[c].numresolutions);
    opj_destroy_cstr_info(&info);
    return grid;
}

// The most resolution levels to drop that still leave at least `target` on both sides: the
// decode then costs at most about twice the target on a side; 0 when no target is asked.
int ReduceLevel(const TileGrid& grid, const opj_image_t& image, TImageSize target) {
    if (target.Width <= 0 || target.Height <= 0)
        return 0;
    int reduce = 0;
    while (OPJ_UINT32(reduce + 1) < grid.levels &&
           CeilDivPow2(image.x1, reduce + 1) - CeilDivPow2(image.x0, reduce + 1) >=
               std::uint64_t(target.Width) &&
           CeilDivPow2(image.y1, reduce + 1) - CeilDivPow2(image.y0, reduce + 1) >=
               std::uint64_t(target.Height))
        ++reduce;
    return reduce;
}

// The bands, as their reference grid rows [start, end), that cover rows y0..y1: each within
// kBandPixels at the resolution decoded, and cut on tile borders where tiles fit in one, so
// that no tile is decoded more often than it must.
std::vector<std::pair<std::uint64_t, std::uint64_t>> Bands(const TileGrid& grid, std::uint64_t y0,
                                                           std::uint64_t y1, int reduce,
                                                           std::uint64_t heldWidth) {
    const std::uint64_t rows =
        std::max(kMinBandRows, kBandPixels / std::max<std::uint64_t>(heldWidth, 1));
    const std::uint64_t most = rows << reduce; // band height on the reference grid
    std::vector<std::pair<std::uint64_t, std::uint64_t>> bands;
    std::uint64_t start = y0;
    while (start < y1) {
        // The next tile border after start, and how many whole tile rows fit in a band.
        const std::uint64_t border = grid.y0 + ((start - grid.y0) / grid.height + 1) * grid.height;
        std::uint64_t end = 0;
        if (border - start >= most) {
            // A tile row taller than a band: cut in equal parts.
            const std::uint64_t span = std::min(border, y1) - start;
            const std::uint64_t parts = (span + most - 1) / most;
            end = start + (span + parts - 1) / parts;
        } else {
            end = border + (most - (border - start)) / grid.height * grid.height;
        }
        end = std::min(end, y1);
        bands.emplace_back(start, end);
        start = end;
    }
    return bands;
}

// What the header says and the decoding needs in every band.
struct DecodePlan {
    OPJ_CODEC_FORMAT format = OPJ_CODEC_J2K;
    std::uint64_t openLimit = 0;
    bool chooseComponents = false; // more than four components: only the first four decoded
    int reduce = 0;
    std::uint64_t x0 = 0, x1 = 0; // the image's columns on the reference grid
    int threads = 1;
};

// Rows [start, end) of the reference grid decoded into `band`.
bool DecodeBand(std::span<const std::uint8_t> data, const DecodePlan& plan, std::uint64_t start,
                std::uint64_t end, TOpenedCodestream& band, std::string& reason) {
    if (!OpenCodestream(data, plan.format, plan.openLimit, band, reason, plan.threads))
        return false;
    opj_codec_t* codec = band.codec.get();
    if (plan.chooseComponents) {
        const OPJ_UINT32 shown[] = {0, 1, 2, 3};
        if (!opj_set_decoded_components(codec, 4, shown, OPJ_FALSE)) {
            reason = "the JPEG 2000 components cannot be chosen";
            return false;
        }
    }
    if (plan.reduce > 0 && !opj_set_decoded_resolution_factor(codec, OPJ_UINT32(plan.reduce))) {
        reason = "the JPEG 2000 resolution levels cannot be chosen";
        return false;
    }
    if (!opj_set_decode_area(codec, band.image.get(), OPJ_INT32(plan.x0), OPJ_INT32(start),
                             OPJ_INT32(plan.x1), OPJ_INT32(end)) ||
        !opj_decode(codec, band.stream.get(), band.image.get()) ||
        !opj_end_decompress(codec, band.stream.get())) {
        if (reason.empty())
            reason = "damaged JPEG 2000 data";
        return false;
    }
    return CheckComponents(*band.image, reason);
}

// Every band decoded in turn and handed to `streamed`, started on the first one (whose
// components tell the layout); the shape of the first band's image in `shape`.
bool DecodeBands(std::span<const std::uint8_t> data, const DecodePlan& plan, const TileGrid& grid,
                 std::uint64_t y0, std::uint64_t y1, TImageSize target, std::uint64_t maxPixels,
                 TStreamedBitmap& streamed, std::optional<BandShape>& shape, std::string& reason) {
    const auto width =
        std::uint32_t(CeilDivPow2(plan.x1, plan.reduce) - CeilDivPow2(plan.x0, plan.reduce));
    const auto height = std::uint32_t(CeilDivPow2(y1, plan.reduce) - CeilDivPow2(y0, plan.reduce));
    for (const auto& [start, end] : Bands(grid, y0, y1, plan.reduce, width)) {
        const auto rows =
            std::uint32_t(CeilDivPow2(end, plan.reduce) - CeilDivPow2(start, plan.reduce));
        if (rows == 0)
            continue;
        TOpenedCodestream band;
        if (!DecodeBand(data, plan, start, end, band, reason))
            return false;
        if (!shape) {
            shape.emplace(*band.image);
            const TRowLayout layout =
                HasAlpha(LayoutOf(*band.image)) ? TRowLayout::Rgba : TRowLayout::Rgb;
            if (!streamed.Start(width, height, layout, target, maxPixels, reason))
                return false;
        } else if (!(BandShape(*band.image) == *shape)) {
            reason = "damaged JPEG 2000 data";
            return false;
        }
        if (!StreamBand(*band.image, width, rows, streamed, reason))
            return false;
    }
    return true;
}

// Decoded at the reduce level that covers the least size asked for, band by band, and shrunk
// from there as rows are (or coded at full size): only the reduced image is held whole,
// within the pixel limit.
TReadResult ReadJpeg2000As(OPJ_CODEC_FORMAT format, std::span<const std::uint8_t> data,
                           TImageBitmap& bitmap, TImageParams& params) {
    std::string reason;
    TOpenedCodestream open;
    DecodePlan plan;
    plan.format = format;
    plan.openLimit = params.JPEG_MinimumSize || params.FullSizeCoder
                         ? std::max(params.MaxPixels, codecs::kStreamedMaxPixels)
                         : params.MaxPixels;
    if (!OpenCodestream(data, format, plan.openLimit, open, reason))
        return ReadFailed(params, reason);
    const opj_image_t& image = *open.image;
    const std::uint64_t width = image.x1 - image.x0, height = image.y1 - image.y0;
    const auto tooLarge = [&](TAllocStatus status) {
        return ReadFailed(params,
                          AllocFailure(status, int(std::min<std::uint64_t>(width, INT32_MAX)),
                                       int(std::min<std::uint64_t>(height, INT32_MAX))));
    };
    if (width > std::uint64_t(INT32_MAX) || height > std::uint64_t(INT32_MAX))
        return tooLarge(TAllocStatus::BadSize);
    // Only the components shown are decoded, so extra ones cannot make it allocate more.
    plan.chooseComponents = image.numcomps > 4;
    const TileGrid grid = GridOf(open.codec.get(), image);
    const TImageSize target = LeastSize(params, width, height);
    plan.reduce = ReduceLevel(grid, image, target);
    plan.x0 = image.x0;
    plan.x1 = image.x1;
    // Coded at full size, the image is the only one being read: its code blocks may take
    // every core. Shrunk ones (previews, several at once) keep to one.
    if (params.FullSizeCoder)
        plan.threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    const std::uint64_t heldWidth =
        CeilDivPow2(image.x1, plan.reduce) - CeilDivPow2(image.x0, plan.reduce);
    const std::uint64_t heldHeight =
        CeilDivPow2(image.y1, plan.reduce) - CeilDivPow2(image.y0, plan.reduce);
    if (!params.FullSizeCoder &&
        !codecs::PixelCountAllowed(std::int64_t(heldWidth), std::int64_t(heldHeight),
                                   params.MaxPixels))
        return tooLarge(TAllocStatus::OverLimit);
    // OpenJPEG sets up every code block of a tile it decodes any part of: a tile is held
    // whole in that sense, about a byte and a half a pixel.
    if (params.FullSizeCoder &&
        !codecs::PixelCountAllowed(std::int64_t(std::min(grid.width, width)),
                                   std::int64_t(std::min(grid.height, height)), params.MaxPixels))
        return tooLarge(TAllocStatus::OverLimit);
    const std::uint64_t y0 = image.y0, y1 = image.y1;
    // Each band sets the header up again: this one's tiles need not stay beside it.
    open.codec.reset();
    open.image.reset();
    TStreamedBitmap streamed(params.FullSizeCoder);
    std::optional<BandShape> shape;
    if (!DecodeBands(data, plan, grid, y0, y1, target, params.MaxPixels, streamed, shape, reason))
        return ReadFailed(params, reason);
    if (!shape)
        return ReadFailed(params, "the JPEG 2000 image has no pixels");
    bitmap = streamed.Take();
    if (plan.reduce > 0 || streamed.Reduced()) {
        params.OriginalWidth = int(width);
        params.OriginalHeight = int(height);
    }
    params.ImageCount = 1;
    params.BitsPerSample = int(shape->prec);
    params.SamplesPerPixel = int(shape->numcomps);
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
