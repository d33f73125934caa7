// JPEG 2000 files (JP2) and bare code streams (J2K) through OpenJPEG, read from memory.
#include "codecs/decode_limits.h"
#include "imageinput/image_reader.h"
#include "imageinput/jpeg2000_siz.h"
#include "imageinput/library_pixels.h"
#include "imageinput/streamed_bitmap.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <openjpeg.h>

namespace zembrask::image {
namespace {

struct CodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct ImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};
using CodecPtr = std::unique_ptr<opj_codec_t, CodecDeleter>;
using StreamPtr = std::unique_ptr<opj_stream_t, StreamDeleter>;
using OpjImagePtr = std::unique_ptr<opj_image_t, ImageDeleter>;

// Where the decoder is in the bytes.
struct MemoryCursor {
    std::span<const std::uint8_t> data;
    std::size_t at = 0;
};

OPJ_SIZE_T ReadBytes(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* c = static_cast<MemoryCursor*>(user);
    const std::size_t n = std::min<std::size_t>(count, c->data.size() - c->at);
    if (n == 0)
        return OPJ_SIZE_T(-1);
    std::memcpy(buffer, c->data.data() + c->at, n);
    c->at += n;
    return n;
}

OPJ_OFF_T SkipBytes(OPJ_OFF_T count, void* user) {
    auto* c = static_cast<MemoryCursor*>(user);
    const auto target =
        std::clamp<OPJ_OFF_T>(OPJ_OFF_T(c->at) + count, 0, OPJ_OFF_T(c->data.size()));
    const OPJ_OFF_T moved = target - OPJ_OFF_T(c->at);
    c->at = std::size_t(target);
    return moved;
}

OPJ_BOOL SeekTo(OPJ_OFF_T offset, void* user) {
    auto* c = static_cast<MemoryCursor*>(user);
    if (offset < 0 || std::uint64_t(offset) > c->data.size())
        return OPJ_FALSE;
    c->at = std::size_t(offset);
    return OPJ_TRUE;
}

StreamPtr OpenStream(MemoryCursor& cursor) {
    StreamPtr stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!stream)
        return nullptr;
    opj_stream_set_user_data(stream.get(), &cursor, nullptr);
    opj_stream_set_user_data_length(stream.get(), cursor.data.size());
    opj_stream_set_read_function(stream.get(), ReadBytes);
    opj_stream_set_skip_function(stream.get(), SkipBytes);
    opj_stream_set_seek_function(stream.get(), SeekTo);
    return stream;
}

void KeepMessage(const char* message, void* user) {
    auto* reason = static_cast<std::string*>(user);
    if (reason->empty() && message) {
        *reason = message;
        while (!reason->empty() && (reason->back() == '\n' || reason->back() == ' '))
            reason->pop_back();
    }
}
void Ignore(const char*, void*) {}

// A decoder with its messages kept in reason, and the image's header read.
struct OpenedCodestream {
    MemoryCursor cursor;
    StreamPtr stream;
    CodecPtr codec;
    OpjImagePtr image;
};

// Refuses, from the SIZ marker segment alone, what OpenJPEG would spend long setting up.
bool SizeAllowed(std::span<const std::uint8_t> data, OPJ_CODEC_FORMAT format,
                 std::uint64_t maxPixels, std::string& reason) {
    const std::optional<TJpeg2000Siz> siz = ReadJpeg2000Siz(data, format == OPJ_CODEC_JP2);
    if (!siz)
        return true;
    const std::uint64_t pixels = siz->width * siz->height;
    if (pixels > maxPixels) {
        reason = AllocFailure(TAllocStatus::OverLimit,
                              int(std::min<std::uint64_t>(siz->width, INT32_MAX)),
                              int(std::min<std::uint64_t>(siz->height, INT32_MAX)));
        return false;
    }
    if (siz->tiles > MaxJpeg2000Tiles(pixels)) {
        reason = "the JPEG 2000 image is cut into " + std::to_string(siz->tiles) +
                 " tiles, too many for its size";
        return false;
    }
    return true;
}

bool OpenCodestream(std::span<const std::uint8_t> data, OPJ_CODEC_FORMAT format,
                    std::uint64_t maxPixels, OpenedCodestream& open, std::string& reason) {
    if (!SizeAllowed(data, format, maxPixels, reason))
        return false;
    open.cursor.data = data;
    open.stream = OpenStream(open.cursor);
    open.codec.reset(opj_create_decompress(format));
    if (!open.stream || !open.codec) {
        reason = "the JPEG 2000 decoder cannot start";
        return false;
    }
    opj_set_error_handler(open.codec.get(), KeepMessage, &reason);
    opj_set_warning_handler(open.codec.get(), Ignore, nullptr);
    opj_set_info_handler(open.codec.get(), Ignore, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* image = nullptr;
    if (!opj_setup_decoder(open.codec.get(), &parameters) ||
        !opj_read_header(open.stream.get(), open.codec.get(), &image)) {
        open.image.reset(image);
        if (reason.empty())
            reason = "not a readable JPEG 2000 header";
        return false;
    }
    open.image.reset(image);
    if (image->numcomps == 0 || image->x1 <= image->x0 || image->y1 <= image->y0) {
        reason = "the JPEG 2000 image has no pixels";
        return false;
    }
    return true;
}

// Sample of component c at image pixel (x, y), scaled to 0..255. Subsampled components are
// sampled at the nearest position.
struct ComponentReader {
    const opj_image_comp_t* comp;
    int shift;   // right shift for precisions over 8 bits
    int maximum; // largest value for precisions up to 8 bits
    int offset;  // added to signed samples

    explicit ComponentReader(const opj_image_comp_t& c)
        : comp(&c), shift(c.prec > 8 ? int(c.prec) - 8 : 0),
          maximum(c.prec >= 1 && c.prec <= 8 ? (1 << c.prec) - 1 : 255),
          offset(c.sgnd && c.prec >= 1 && c.prec <= 31 ? 1 << (c.prec - 1) : 0) {}

    int At(std::size_t x, std::size_t y, std::size_t width, std::size_t height) const {
        const std::size_t cx = std::min<std::size_t>(x * comp->w / width, comp->w - 1);
        const std::size_t cy = std::min<std::size_t>(y * comp->h / height, comp->h - 1);
        long v = long(comp->data[cy * comp->w + cx]) + offset;
        v = shift ? v >> shift : maximum == 255 ? v : v * 255 / maximum;
        return int(std::clamp(v, 0L, 255L));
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

// The decoded components as red, green, blue (and alpha) rows of width x height into `out`.
bool StreamImage(const opj_image_t& image, std::uint32_t width, std::uint32_t height,
                 TStreamedBitmap& out, std::string& reason) {
    const TLibraryLayout layout = LayoutOf(image);
    const int channels = ChannelsOf(layout);
    const bool ycc = IsYcc(image);
    std::vector<ComponentReader> comps;
    for (int i = 0; i < channels; ++i)
        comps.emplace_back(image.comps[i]);
    const std::size_t step = HasAlpha(layout) ? 4 : 3;
    std::vector<std::uint8_t> row(width * step);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t v[4];
            for (int c = 0; c < channels; ++c)
                v[c] = std::uint8_t(comps[std::size_t(c)].At(x, y, width, height));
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

std::uint64_t CeilDivPow2(std::uint64_t v, int power) {
    return (v + (std::uint64_t(1) << power) - 1) >> power;
}

// The most resolution levels to drop that still leave at least `target` on both sides: the
// decode then costs at most about twice the target on a side; 0 when no target is asked.
int ReduceLevel(opj_codec_t* codec, const opj_image_t& image, TImageSize target) {
    if (target.Width <= 0 || target.Height <= 0)
        return 0;
    opj_codestream_info_v2_t* info = opj_get_cstr_info(codec);
    if (!info)
        return 0;
    OPJ_UINT32 levels = 32;
    const OPJ_UINT32 shown = std::min<OPJ_UINT32>(image.numcomps, 4);
    for (OPJ_UINT32 c = 0; c < shown && info->m_default_tile_info.tccp_info; ++c)
        levels = std::min(levels, info->m_default_tile_info.tccp_info[c].numresolutions);
    opj_destroy_cstr_info(&info);
    int reduce = 0;
    while (OPJ_UINT32(reduce + 1) < levels &&
           CeilDivPow2(image.x1, reduce + 1) - CeilDivPow2(image.x0, reduce + 1) >=
               std::uint64_t(target.Width) &&
           CeilDivPow2(image.y1, reduce + 1) - CeilDivPow2(image.y0, reduce + 1) >=
               std::uint64_t(target.Height))
        ++reduce;
    return reduce;
}

// Decoded at the reduce level that covers the least size asked for, and shrunk from there as
// rows are: only the reduced image is held whole, within the pixel limit.
TReadResult ReadJpeg2000As(OPJ_CODEC_FORMAT format, std::span<const std::uint8_t> data,
                           TImageBitmap& bitmap, TImageParams& params) {
    std::string reason;
    OpenedCodestream open;
    const std::uint64_t openLimit = params.JPEG_MinimumSize
                                        ? std::max(params.MaxPixels, codecs::kStreamedMaxPixels)
                                        : params.MaxPixels;
    if (!OpenCodestream(data, format, openLimit, open, reason))
        return ReadFailed(params, reason);
    opj_image_t& image = *open.image;
    const std::uint64_t width = image.x1 - image.x0, height = image.y1 - image.y0;
    const auto tooLarge = [&](TAllocStatus status) {
        return ReadFailed(params,
                          AllocFailure(status, int(std::min<std::uint64_t>(width, INT32_MAX)),
                                       int(std::min<std::uint64_t>(height, INT32_MAX))));
    };
    if (width > std::uint64_t(INT32_MAX) || height > std::uint64_t(INT32_MAX))
        return tooLarge(TAllocStatus::BadSize);
    // Only the components shown are decoded, so extra ones cannot make it allocate more.
    if (image.numcomps > 4) {
        const OPJ_UINT32 shown[] = {0, 1, 2, 3};
        if (!opj_set_decoded_components(open.codec.get(), 4, shown, OPJ_FALSE))
            return ReadFailed(params, "the JPEG 2000 components cannot be chosen");
    }
    const TImageSize target = LeastSize(params, width, height);
    const int reduce = ReduceLevel(open.codec.get(), image, target);
    if (reduce > 0 && !opj_set_decoded_resolution_factor(open.codec.get(), OPJ_UINT32(reduce)))
        return ReadFailed(params, "the JPEG 2000 resolution levels cannot be chosen");
    const std::uint64_t heldWidth = CeilDivPow2(image.x1, reduce) - CeilDivPow2(image.x0, reduce);
    const std::uint64_t heldHeight = CeilDivPow2(image.y1, reduce) - CeilDivPow2(image.y0, reduce);
    if (!codecs::PixelCountAllowed(std::int64_t(heldWidth), std::int64_t(heldHeight),
                                   params.MaxPixels))
        return tooLarge(TAllocStatus::OverLimit);
    TStreamedBitmap streamed;
    const TRowLayout layout = HasAlpha(LayoutOf(image)) ? TRowLayout::Rgba : TRowLayout::Rgb;
    if (!streamed.Start(std::uint32_t(heldWidth), std::uint32_t(heldHeight), layout, target,
                        params.MaxPixels, reason))
        return ReadFailed(params, reason);
    if (!opj_decode(open.codec.get(), open.stream.get(), &image) ||
        !opj_end_decompress(open.codec.get(), open.stream.get()))
        return ReadFailed(params, reason.empty() ? "damaged JPEG 2000 data" : reason);
    if (!CheckComponents(image, reason))
        return ReadFailed(params, reason);
    if (!StreamImage(image, std::uint32_t(heldWidth), std::uint32_t(heldHeight), streamed, reason))
        return ReadFailed(params, reason);
    TImageBitmap decoded = streamed.Take();
    if (reduce > 0 || streamed.Reduced()) {
        params.OriginalWidth = int(width);
        params.OriginalHeight = int(height);
    }
    params.ImageCount = 1;
    params.BitsPerSample = int(image.comps[0].prec);
    params.SamplesPerPixel = int(image.numcomps);
    bitmap = std::move(decoded);
    return true;
}

bool Jpeg2000SizeAs(OPJ_CODEC_FORMAT format, std::span<const std::uint8_t> data, int& width,
                    int& height) {
    std::string reason;
    OpenedCodestream open;
    if (!OpenCodestream(data, format, kDefaultMaxPixels, open, reason))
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
