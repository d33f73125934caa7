#include "codecs/decode_limits.h"
#include "codecs/png_read_setup.h"
#include "imageinput/image_reader.h"
#include "imageinput/mapped_file.h"
#include "imageinput/reader_support.h"
#include "imageinput/streamed_bitmap.h"

#include <cstring>
#include <png.h>
#include <vector>

namespace zembrask::image {
namespace {

// libpng reports errors by longjmp. Everything it touches lives in this plain struct, and the
// functions that call into libpng (Shim*) hold no C++ object with a destructor.
struct PngShim {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    std::size_t released = 0; // bytes before this have been handed back
    bool truncated = false;
    char error[256] = "";
    int warnings = 0;
    char warning[256] = "";
};

void CopyText(char* to, const char* from) {
    std::strncpy(to, from ? from : "", 255);
    to[255] = '\0';
}

void ErrorFn(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngShim*>(png_get_error_ptr(png));
    CopyText(s->error, message);
    png_longjmp(png, 1);
}

void WarningFn(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngShim*>(png_get_error_ptr(png));
    ++s->warnings;
    CopyText(s->warning, message);
}

void ReadFn(png_structp png, png_bytep out, png_size_t length) {
    auto* s = static_cast<PngShim*>(png_get_io_ptr(png));
    if (length > s->size - s->pos) {
        s->truncated = true;
        png_error(png, "truncated PNG data");
    }
    std::memcpy(out, s->data + s->pos, length);
    s->pos += length;
    if (s->pos - s->released >= kReleaseReadStep) {
        ReleaseReadBytes({s->data + s->released, s->pos - s->released});
        s->released = s->pos;
    }
}

int ShimCreate(PngShim* s) {
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, ErrorFn, WarningFn);
    if (!s->png)
        return 1;
    s->info = png_create_info_struct(s->png);
    if (!s->info)
        return 1;
    if (setjmp(png_jmpbuf(s->png)))
        return 1;
    png_set_read_fn(s->png, s, ReadFn);
    png_set_user_limits(s->png, 0x7FFFFFFF, 0x7FFFFFFF);
    codecs::SetUpPngRead(s->png);
    return 0;
}

int ShimReadInfo(PngShim* s) {
    if (setjmp(png_jmpbuf(s->png)))
        return 1;
    png_read_info(s->png, s->info);
    return 0;
}

// Asks libpng for 8-bit samples: one bit per pixel for bilevel gray, else red-green-blue
// with alpha when the file has any transparency. Returns the passes to read.
int ShimSetTransforms(PngShim* s, bool bilevel, int* passes) {
    if (setjmp(png_jmpbuf(s->png)))
        return 1;
    png_structp png = s->png;
    if (!bilevel) {
        png_set_scale_16(png);
        png_set_palette_to_rgb(png);
        png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, s->info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
        png_set_gray_to_rgb(png);
    }
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, s->info);
    return 0;
}

int ShimReadRows(PngShim* s, png_bytepp rows, png_uint_32 count) {
    if (setjmp(png_jmpbuf(s->png)))
        return 1;
    png_read_rows(s->png, rows, nullptr, count);
    return 0;
}

class PngReadState {
public:
    explicit PngReadState(std::span<const std::uint8_t> data) {
        shim_.data = data.data();
        shim_.size = data.size();
        created_ = ShimCreate(&shim_) == 0;
    }
    ~PngReadState() {
        if (shim_.png)
            png_destroy_read_struct(&shim_.png, shim_.info ? &shim_.info : nullptr, nullptr);
    }
    PngReadState(const PngReadState&) = delete;
    PngReadState& operator=(const PngReadState&) = delete;

    bool created() const { return created_; }
    PngShim& shim() { return shim_; }
    std::string Reason() const {
        if (shim_.truncated)
            return "truncated PNG data";
        if (std::strncmp(shim_.error, "Not a PNG file", 14) == 0)
            return "not a PNG file";
        return std::string("corrupt PNG data (") + shim_.error + ")";
    }

private:
    PngShim shim_;
    bool created_ = false;
};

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
    if (passes == 1) {
        std::vector<std::uint8_t> row(rowBytes);
        png_bytep rows[1] = {row.data()};
        for (png_uint_32 y = 0; y < l.height; ++y)
            if (ShimReadRows(&s, rows, 1) != 0 || !out.Row(row.data(), reason))
                return false;
        return true;
    }
    if (!codecs::PixelCountAllowed(l.width, l.height, maxPixels)) {
        reason = AllocFailure(TAllocStatus::OverLimit, int(l.width), int(l.height));
        return false;
    }
    std::vector<std::uint8_t> whole(rowBytes * l.height);
    std::vector<png_bytep> rows(l.height);
    for (png_uint_32 y = 0; y < l.height; ++y)
        rows[y] = &whole[rowBytes * y];
    for (int pass = 0; pass < passes; ++pass)
        if (ShimReadRows(&s, rows.data(), l.height) != 0)
            return false;
    return out.Rows(whole.data(), l.height, reason);
}

TReadResult ReadPng(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    PngReadState state(data);
    PngShim& s = state.shim();
    if (!state.created())
        return ReadFailed(params, "out of memory decoding PNG data");
    if (ShimReadInfo(&s) != 0)
        return ReadFailed(params, state.Reason());
    const PngLayout l = LayoutOf(s.png, s.info);
    TStreamedBitmap streamed;
    std::string reason;
    if (!streamed.Start(l.width, l.height, l.rows, LeastSize(params, l.width, l.height),
                        params.MaxPixels, reason))
        return ReadFailed(params, reason);
    int passes = 1;
    if (ShimSetTransforms(&s, l.rows == TRowLayout::Bilevel, &passes) != 0)
        return ReadFailed(params, state.Reason());
    if (png_get_rowbytes(s.png, s.info) != streamed.RowBytes())
        return ReadFailed(params, "unsupported PNG layout");
    const bool ok = StreamRows(s, l, passes, streamed, params.MaxPixels, reason);
    TImageBitmap decoded = streamed.Take();
    const TDpiPair dpi = PngDpi(s.png, s.info);
    decoded.DpiX = params.DpiX = dpi.x;
    decoded.DpiY = params.DpiY = dpi.y;
    decoded.DpiFromFile = params.DpiFromFile = dpi.fromFile;
    NoteReducedSize(streamed, int(l.width), int(l.height), params);
    params.ImageCount = 1;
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
    if (!state.created() || ShimReadInfo(&state.shim()) != 0)
        return false;
    width = int(png_get_image_width(state.shim().png, state.shim().info));
    height = int(png_get_image_height(state.shim().png, state.shim().info));
    return true;
}

} // namespace

const TImageReader kPngReader{ImageFileType::iftPNG, ReadPng, PngSize};

} // namespace zembrask::image
