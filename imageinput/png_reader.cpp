/*
 * Reads PNG files with libpng through the codecs shim in two ways. ReadPng decodes into a bitmap.
 * The header fixes a row layout, a streamed bitmap is started at it (possibly shrinking toward a
 * least size), and libpng transforms are set so that its rows match. Rows are then fed one at a
 * time or, for interlaced files, after all passes into one whole-image buffer. ReadPngStreamed
 * instead hands full-size rows to a page coder, laying alpha onto white, and refuses interlaced
 * files. Both hand mapped bytes back as reading advances and report libpng's warnings as a single
 * warning.
 */
#include "codecs/decode_limits.h"
#include "codecs/png_read.h"
#include "imageinput/image_reader.h"
#include "imageinput/mapped_file.h"
#include "imageinput/png_streamed.h"
#include "imageinput/reader_support.h"
#include "imageinput/streamed_bitmap.h"

#include <png.h>
#include <vector>

namespace zembrask::image {
namespace {

using codecs::PngReadRows;
using codecs::PngReadState;
using codecs::PngShim;

// Asks libpng for 8-bit samples: one bit per pixel for bilevel gray, else red-green-blue
// with alpha when the file has any transparency.
struct PngTransforms {
    // When true, 1-bit gray rows are left packed instead of being expanded.
    bool bilevel = false;
    int passes = 1; // out: the passes to read
};

// The transforms must be set before png_read_update_info so that the row bytes and channels libpng
// reports afterwards describe the transformed rows. Gray is turned into RGB, so each non-bilevel
// row has three or four channels, matching TRowLayout Rgb or Rgba. png_set_interlace_handling
// gives the number of passes: 1 unless interlaced.
void SetTransforms(png_structp png, png_infop info, void* context) {
    auto* t = static_cast<PngTransforms*>(context);
    if (!t->bilevel) {
        png_set_scale_16(png);
        png_set_palette_to_rgb(png);
        png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
        png_set_gray_to_rgb(png);
    }
    t->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Only a pHYs chunk in metres yields resolution; no chunk or an unknown unit gives a default
// TDpiPair.
TDpiPair PngDpi(png_structp png, png_infop info) {
    png_uint_32 rx = 0, ry = 0;
    int unit = 0;
    if (!png_get_pHYs(png, info, &rx, &ry, &unit) || unit != PNG_RESOLUTION_METER)
        return {};
    return DpiFromPixelsPerMetre(double(rx), double(ry));
}

// What the header says, and how the rows will come.
struct PngLayout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 8;
    int channels = 3;
    bool interlaced = false;
    TRowLayout rows = TRowLayout::Rgb;
};

// Called before the transforms are set, so depth and channels are the file's own. A tRNS chunk
// rules out bilevel because transparency becomes alpha. Palette and gray files without alpha fall
// to Rgb, which SetTransforms expands them into.
PngLayout LayoutOf(png_structp png, png_infop info) {
    PngLayout l;
    l.width = png_get_image_width(png, info);
    l.height = png_get_image_height(png, info);
    l.depth = png_get_bit_depth(png, info);
    l.channels = png_get_channels(png, info);
    l.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    const int colour = png_get_color_type(png, info);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS);
    if (colour == PNG_COLOR_TYPE_GRAY && l.depth == 1 && !trns)
        l.rows = TRowLayout::Bilevel;
    else if (trns || (colour & PNG_COLOR_MASK_ALPHA))
        l.rows = TRowLayout::Rgba;
    return l;
}

// Row after row into the bitmap; an interlaced image comes whole from its passes first, so it
// must fit the limit for whole images.
bool StreamRows(PngShim& s, const PngLayout& l, int passes, TStreamedBitmap& out,
                std::uint64_t maxPixels, std::string& reason) {
    const std::size_t rowBytes = out.RowBytes();
    // For a non-interlaced image, one reused row buffer is read and forwarded row by row.
    if (passes == 1) {
        std::vector<std::uint8_t> row(rowBytes);
        png_bytep rows[1] = {row.data()};
        for (png_uint_32 y = 0; y < l.height; ++y)
            if (PngReadRows(&s, rows, 1) != 0 || !out.Row(row.data(), reason))
                return false;
        return true;
    }
    // Interlacing needs rowBytes * height at once, so width * height is checked against the pixel
    // limit before allocating.
    if (!codecs::PixelCountAllowed(l.width, l.height, maxPixels)) {
        reason = AllocFailure(TAllocStatus::OverLimit, int(l.width), int(l.height));
        return false;
    }
    std::vector<std::uint8_t> whole(rowBytes * l.height);
    std::vector<png_bytep> rows(l.height);
    for (png_uint_32 y = 0; y < l.height; ++y)
        rows[y] = &whole[rowBytes * y];
    // libpng lays each pass's pixels over the same row buffers, so after the last pass they hold
    // the whole image.
    for (int pass = 0; pass < passes; ++pass)
        if (PngReadRows(&s, rows.data(), l.height) != 0)
            return false;
    return out.Rows(whole.data(), l.height, reason);
}

TReadResult ReadPng(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    PngReadState state(data);
    PngShim& s = state.shim();
    // Mapped pages read so far are handed back as the read goes on.
    s.readOnward = ReleaseReadBytes;
    s.onwardStep = kReleaseReadStep;
    if (!state.created())
        return ReadFailed(params, "out of memory decoding PNG data");
    if (codecs::PngReadInfo(&s) != 0)
        return ReadFailed(params, state.Reason());
    const PngLayout l = LayoutOf(s.png, s.info);
    TStreamedBitmap streamed;
    std::string reason;
    // The layout is fixed here from the header, before the transforms are set; LeastSize may let
    // the bitmap store a reduced size.
    if (!streamed.Start(l.width, l.height, l.rows, LeastSize(params, l.width, l.height),
                        params.MaxPixels, reason))
        return ReadFailed(params, reason);
    PngTransforms transforms{.bilevel = l.rows == TRowLayout::Bilevel};
    if (codecs::PngCall(&s, SetTransforms, &transforms) != 0)
        return ReadFailed(params, state.Reason());
    const int passes = transforms.passes;
    // The transformed libpng row must be exactly the width the streamed bitmap expects, or the
    // rows would not match its buffer.
    if (png_get_rowbytes(s.png, s.info) != streamed.RowBytes())
        return ReadFailed(params, "unsupported PNG layout");
    // The result is kept, and the bitmap and params are still filled afterwards, so rows read
    // before a failure reach the caller.
    const bool ok = StreamRows(s, l, passes, streamed, params.MaxPixels, reason);
    TImageBitmap decoded = streamed.Take();
    const TDpiPair dpi = PngDpi(s.png, s.info);
    decoded.DpiX = params.DpiX = dpi.x;
    decoded.DpiY = params.DpiY = dpi.y;
    decoded.DpiFromFile = params.DpiFromFile = dpi.fromFile;
    NoteReducedSize(streamed, int(l.width), int(l.height), params);
    params.ImageCount = 1;
    // These come from the header before the transforms: the file's bit depth and channel count,
    // not the decoded ones.
    params.BitsPerSample = l.depth;
    params.SamplesPerPixel = l.channels;
    bitmap = std::move(decoded);
    if (!ok)
        return ReadFailed(params, reason.empty() ? state.Reason() : reason);
    TReadResult result(true);
    if (s.warnings > 0)
        result.warnings.push_back(s.warning);
    return result;
}

bool PngSize(std::span<const std::uint8_t> data, int& width, int& height) {
    PngReadState state(data);
    if (!state.created() || codecs::PngReadInfo(&state.shim()) != 0)
        return false;
    width = int(png_get_image_width(state.shim().png, state.shim().info));
    height = int(png_get_image_height(state.shim().png, state.shim().info));
    return true;
}

// libpng's transforms for rows coded at full size: 1-bit grey as it is, others as 8-bit grey
// or red, green, blue with any transparency as alpha.
void SetFullSizeTransforms(png_structp png, png_infop info, void* context) {
    // The context is a bool that is true for bilevel. Unlike SetTransforms, gray is not turned
    // into RGB and interlace handling is not asked for, so gray rows stay one channel.
    if (!*static_cast<bool*>(context)) {
        png_set_scale_16(png);
        png_set_palette_to_rgb(png);
        png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
    }
    png_read_update_info(png, info);
}

// Samples of the last channel's alpha laid onto white, the alpha dropped.
void AlphaOntoWhite(const std::uint8_t* in, std::size_t pixels, int channels, std::uint8_t* out) {
    // Each pixel of channels samples yields channels - 1 output samples; for example, RGBA gives 3
    // bytes per pixel.
    const int colours = channels - 1;
    for (std::size_t i = 0; i < pixels; ++i, in += channels)
        for (int c = 0; c < colours; ++c)
            *out++ = OverWhite(in[c], in[colours]);
}

bool CodeRows(PngShim& s, TPageCoder& coder, TStreamedPage& out, std::string& reason) {
    const png_uint_32 width = png_get_image_width(s.png, s.info);
    const png_uint_32 height = png_get_image_height(s.png, s.info);
    const int channels = png_get_channels(s.png, s.info);
    const int bits = png_get_bit_depth(s.png, s.info);
    // This is read after the transforms, so the depth is 1 only for untouched bilevel rows and 8
    // otherwise.
    const bool bilevel = bits == 1;
    // After the transforms, a tRNS chunk appears as an alpha channel here, so it is flattened like
    // real alpha.
    const bool alpha = (png_get_color_type(s.png, s.info) & PNG_COLOR_MASK_ALPHA) != 0;
    const int colours = alpha ? channels - 1 : channels;
    const TCodedRows rows = bilevel        ? TCodedRows::Bilevel
                            : colours == 1 ? TCodedRows::Grey
                                           : TCodedRows::Rgb;
    if (!coder.Start(width, height, rows, bits)) {
        reason = coder.reason;
        return false;
    }
    std::vector<std::uint8_t> row(png_get_rowbytes(s.png, s.info));
    // This buffer is only allocated when there is alpha to flatten.
    std::vector<std::uint8_t> plain(alpha ? std::size_t(width) * colours : 0);
    png_bytep rowPointers[1] = {row.data()};
    for (png_uint_32 y = 0; y < height; ++y) {
        if (PngReadRows(&s, rowPointers, 1) != 0)
            return false;
        if (alpha)
            AlphaOntoWhite(row.data(), width, channels, plain.data());
        if (!coder.Row(alpha ? plain.data() : row.data())) {
            reason = coder.reason;
            return false;
        }
    }
    if (!coder.Finish(out)) {
        reason = coder.reason;
        return false;
    }
    return true;
}

} // namespace

// A result of 0 also signals an interlaced file, which cannot be streamed.
std::uint64_t PngStreamedPixels(std::span<const std::uint8_t> data) {
    PngReadState state(data);
    if (!state.created() || codecs::PngReadInfo(&state.shim()) != 0)
        return 0;
    const PngLayout l = LayoutOf(state.shim().png, state.shim().info);
    return l.interlaced ? 0 : std::uint64_t(l.width) * l.height;
}

bool ReadPngStreamed(std::span<const std::uint8_t> data, TStreamedPage& out, std::string& reason,
                     TStreamedLimits limits) {
    PngReadState state(data);
    PngShim& s = state.shim();
    s.readOnward = ReleaseReadBytes;
    s.onwardStep = kReleaseReadStep;
    if (!state.created() || codecs::PngReadInfo(&s) != 0) {
        reason = state.Reason();
        return false;
    }
    const PngLayout l = LayoutOf(s.png, s.info);
    if (l.interlaced) {
        reason = "an interlaced PNG cannot be read row by row";
        return false;
    }
    // The int limits are checked too, because width and height are later used as int-sized values.
    if (!codecs::PixelCountAllowed(l.width, l.height, limits.maxPixels) || l.width > INT32_MAX ||
        l.height > INT32_MAX) {
        reason = "image too large (" + std::to_string(l.width) + "x" + std::to_string(l.height) +
                 " pixels)";
        return false;
    }
    bool bilevel = l.rows == TRowLayout::Bilevel;
    TPageCoder coder(limits.spoolMemory);
    if (codecs::PngCall(&s, SetFullSizeTransforms, &bilevel) != 0 ||
        !CodeRows(s, coder, out, reason)) {
        if (reason.empty())
            reason = state.Reason();
        return false;
    }
    out.dpi = PngDpi(s.png, s.info);
    if (s.warnings > 0)
        out.warnings.push_back(s.warning);
    return true;
}

const TImageReader kPngReader{ImageFileType::iftPNG, ReadPng, PngSize};

} // namespace zembrask::image
