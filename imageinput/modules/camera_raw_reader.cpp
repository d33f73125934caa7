// Camera RAW through LibRaw: the camera's white balance, 8-bit sRGB output, turned as the
// camera recorded.
#include "imageinput/codec_module.h"
#include "imageinput/image_reader.h"
#include "imageinput/library_pixels.h"
#include "imageinput/modules/libraw_identify.h"

#include <libraw/libraw.h>
#include <memory>

namespace zembrask::image {
namespace {

// Frees the developed image through LibRaw's own call, so it is released on every return path once
// it is held by the unique_ptr below.
struct MemImageDeleter {
    void operator()(libraw_processed_image_t* i) const { LibRaw::dcraw_clear_mem(i); }
};

// Falls back to a fixed reason when libraw_strerror gives null or empty text.
std::string Why(int code) {
    const char* text = libraw_strerror(code);
    return text && *text ? std::string("camera RAW: ") + text : "damaged camera RAW data";
}

// Returns the LibRaw object even when open_buffer fails, so the caller must check code;
// make_unique can throw, which both callers catch.
std::unique_ptr<LibRaw> Open(std::span<const std::uint8_t> data, int& code) {
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    code = raw->open_buffer(const_cast<std::uint8_t*>(data.data()), data.size());
    return raw;
}

TReadResult ReadCameraRaw(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                          TImageParams& params) {
    int code = 0;
    std::unique_ptr<LibRaw> raw;
    try {
        raw = Open(data, code);
    } catch (...) {
        return ReadFailed(params, "out of memory");
    }
    if (code != LIBRAW_SUCCESS)
        return ReadFailed(params, Why(code));
    const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
    // Both the sensor data and the developed image must stay within the limit.
    const std::uint64_t rawPixels = std::uint64_t(sizes.raw_width) * sizes.raw_height;
    // Flip bit 4 marks swapped axes: a 6000 by 4000 sensor with flip 5 or 6 gives a 4000 by 6000
    // image.
    const bool turned = (sizes.flip & 4) != 0;
    const int width = turned ? sizes.height : sizes.width;
    const int height = turned ? sizes.width : sizes.height;
    // The raw frame can be larger than the developed one, so it is checked on its own: 8000 by
    // 6000 raw against a limit of 40 million pixels fails here.
    if (rawPixels > params.MaxPixels)
        return ReadFailed(params,
                          AllocFailure(TAllocStatus::OverLimit, sizes.raw_width, sizes.raw_height));
    // Allocated before unpack and dcraw_process, so an image over the limit fails before the
    // costly development.
    TImageBitmap decoded;
    if (!AllocateForLibrary(decoded, width, height, false, params.MaxPixels, params))
        return false;
    // These settings must be in place before dcraw_process reads them.
    libraw_output_params_t& out = raw->imgdata.params;
    out.use_camera_wb = 1;
    out.output_bps = 8;
    out.output_color = 1; // sRGB
    // code keeps the value of whichever step failed, so Why names that failure.
    if ((code = raw->unpack()) != LIBRAW_SUCCESS || (code = raw->dcraw_process()) != LIBRAW_SUCCESS)
        return ReadFailed(params, Why(code));
    std::unique_ptr<libraw_processed_image_t, MemImageDeleter> image(
        raw->dcraw_make_mem_image(&code));
    if (!image)
        return ReadFailed(params, Why(code));
    // The output must match what was allocated: 8-bit, one or three colours, the turned size, and
    // at least width times height times colours bytes (4000 by 6000 by 3 is 72,000,000).
    if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8 ||
        (image->colors != 3 && image->colors != 1) || image->width != width ||
        image->height != height || image->data_size < std::uint64_t(width) * height * image->colors)
        return ReadFailed(params, "camera RAW: the developed image is not the size expected");
    const auto layout = image->colors == 3 ? TLibraryLayout::llRgb : TLibraryLayout::llGray;
    // Rows are packed without padding, so row y starts at y times width times colours.
    for (int y = 0; y < height; ++y)
        StoreLibraryRow(image->data + std::size_t(y) * width * image->colors, layout, decoded, y);
    params.ImageCount = 1;
    params.BitsPerSample = 8;
    params.SamplesPerPixel = 3;
    bitmap = std::move(decoded);
    return true;
}

// Reads only what open_buffer parses, with no unpacking, and turns the size by the same flip rule;
// any exception counts as no size.
bool CameraRawSize(std::span<const std::uint8_t> data, int& width, int& height) {
    int code = 0;
    try {
        auto raw = Open(data, code);
        if (code != LIBRAW_SUCCESS)
            return false;
        const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
        const bool turned = (sizes.flip & 4) != 0;
        width = turned ? sizes.height : sizes.width;
        height = turned ? sizes.width : sizes.height;
        return width > 0 && height > 0;
    } catch (...) {
        return false;
    }
}

// No sequence or count functions, so each file yields one image.
const TImageReader kCameraRaw{ImageFileType::iftRAW, ReadCameraRaw, CameraRawSize};

} // namespace
} // namespace zembrask::image

ZEMBRASK_CODEC_MODULE(zembrask::image::IdentifyWithLibRaw, &zembrask::image::kCameraRaw)
