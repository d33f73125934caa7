// Windows metafiles through libwmf at the metafile's own size (96 pixels per inch, the
// layout's pixels). The player hands its canvas out as PNG: a canvas handed out as such
// would never be freed, since libwmf exports no way to free it.
#include "codecs/byte_reader.h"
#include "imageinput/codec_module.h"
#include "imageinput/image_reader.h"
#include "imageinput/library_pixels.h"
#include "imageinput/modules/wmf_symbol_text.h"

#include <cmath>
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <vector>

namespace zembrask::image {
namespace {

constexpr double kPixelsPerInch = 96;

struct ApiCloser {
    void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};
using ApiPtr = std::unique_ptr<wmfAPI, ApiCloser>;

std::string Why(wmf_error_t error) {
    switch (error) {
    case wmf_E_InsMem:
        return "out of memory";
    case wmf_E_EOF:
        return "metafile data cut short";
    default:
        return "damaged Windows metafile";
    }
}

// A player over the bytes, its records scanned for the picture's bounds.
struct ScannedMetafile {
    ApiPtr api;
    wmfD_Rect bounds{};
    unsigned width = 0, height = 0;
};

// libwmf allocates a buffer for the largest record the header names before reading any
// record; a record is at least its 3-word head and no larger than the file.
bool LargestRecordFits(std::span<const std::uint8_t> data) {
    codecs::ByteReader in(data);
    std::uint32_t key = 0, largest = 0;
    const std::size_t header = in.U32LE(key) && key == 0x9AC6CDD7u ? 22 : 0;
    return !in.Seek(header + 12) || !in.U32LE(largest) ||
           (largest >= 3 && std::uint64_t{largest} * 2 <= data.size());
}

bool Scan(std::span<const std::uint8_t> data, ScannedMetafile& out, std::string& reason) {
    if (!LargestRecordFits(data)) {
        reason = "damaged Windows metafile: its header names an impossible largest record";
        return false;
    }
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI* api = nullptr;
    wmf_error_t error = wmf_api_create(&api, flags, &options);
    out.api.reset(api);
    if (error != wmf_E_None) {
        reason = "the metafile player cannot start";
        return false;
    }
    if (data.size() > std::size_t(LONG_MAX)) {
        reason = "the metafile is too large";
        return false;
    }
    // libwmf reads the bytes without changing them.
    error = wmf_mem_open(api, const_cast<unsigned char*>(data.data()), long(data.size()));
    if (error == wmf_E_None)
        error = wmf_scan(api, 0, &out.bounds);
    if (error == wmf_E_None)
        error = wmf_display_size(api, &out.width, &out.height, kPixelsPerInch, kPixelsPerInch);
    if (error != wmf_E_None) {
        reason = Why(error);
        return false;
    }
    return true;
}

TReadResult ReadWmf(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    ScannedMetafile metafile;
    std::string reason;
    if (!Scan(data, metafile, reason))
        return ReadFailed(params, reason);
    if (metafile.width > INT32_MAX || metafile.height > INT32_MAX)
        return ReadFailed(params, "image too large");
    if (metafile.width == 0 || metafile.height == 0)
        return ReadFailed(params, "the metafile has no size");
    // Checked before the player allocates its canvas.
    if (std::uint64_t(metafile.width) * metafile.height > params.MaxPixels)
        return ReadFailed(params, AllocFailure(TAllocStatus::OverLimit, int(metafile.width),
                                               int(metafile.height)));
    TImageBitmap decoded;
    wmf_gd_t* device = WMF_GD_GetData(metafile.api.get());
    if (!(device->flags & WMF_GD_SUPPORTS_PNG))
        return ReadFailed(params, "the metafile player cannot hand out its picture");
    std::vector<std::uint8_t> png;
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    device->sink.context = &png;
    device->sink.function = [](void* context, char* buffer, int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        if (length > 0)
            out->insert(out->end(), buffer, buffer + length);
        return length;
    };
    device->bbox = metafile.bounds;
    device->width = metafile.width;
    device->height = metafile.height;
    WmfSymbolText symbolText;
    symbolText.Attach(metafile.api.get());
    const wmf_error_t error = wmf_play(metafile.api.get(), 0, &metafile.bounds);
    if (error != wmf_E_None)
        return ReadFailed(params, Why(error));
    TImageParams pngParams;
    pngParams.MaxPixels = params.MaxPixels;
    if (png.empty() || !kPngReader.Read(png, decoded, pngParams).ok ||
        decoded.Width() != int(metafile.width) || decoded.Height() != int(metafile.height))
        return ReadFailed(params, "the metafile drew nothing");
    // What the metafile left transparent is blank paper.
    FlattenAlphaOntoWhite(decoded);
    if (decoded.PixelFormat() != pf24RGB)
        decoded.SetPixelFormat(pf24RGB);
    symbolText.DrawOnto(decoded);
    params.ImageCount = 1;
    bitmap = std::move(decoded);
    return true;
}

bool WmfSize(std::span<const std::uint8_t> data, int& width, int& height) {
    ScannedMetafile metafile;
    std::string reason;
    if (!Scan(data, metafile, reason) || metafile.width == 0 || metafile.height == 0 ||
        metafile.width > INT32_MAX || metafile.height > INT32_MAX)
        return false;
    width = int(metafile.width);
    height = int(metafile.height);
    return true;
}

const TImageReader kWmf{ImageFileType::iftWMF, ReadWmf, WmfSize};

} // namespace
} // namespace zembrask::image

ZEMBRASK_CODEC_MODULE(nullptr, &zembrask::image::kWmf)
