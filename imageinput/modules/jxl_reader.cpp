// JPEG XL through libjxl: the first frame, turned as the file says, 8-bit sRGB.
#include "imageinput/codec_module.h"
#include "imageinput/image_reader.h"
#include "imageinput/library_pixels.h"

#include <jxl/decode.h>
#include <memory>
#include <vector>

namespace zembrask::image {
namespace {

// Lets unique_ptr destroy the decoder on every return path.
struct DecoderDeleter {
    void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
using DecoderPtr = std::unique_ptr<JxlDecoder, DecoderDeleter>;

// Builds an sRGB description with a D65 white point. It becomes the grey colour space when gray is
// set.
JxlColorEncoding Srgb(bool gray) {
    JxlColorEncoding c{};
    c.color_space = gray ? JXL_COLOR_SPACE_GRAY : JXL_COLOR_SPACE_RGB;
    c.white_point = JXL_WHITE_POINT_D65;
    c.primaries = JXL_PRIMARIES_SRGB;
    c.transfer_function = JXL_TRANSFER_FUNCTION_SRGB;
    c.rendering_intent = JXL_RENDERING_INTENT_PERCEPTUAL;
    return c;
}

// The whole buffer is handed over and the input is closed at once. A stall then comes back as
// NEED_MORE_INPUT, which WhyStopped reports as cut short. Returns null if creating the decoder,
// subscribing or setting the input fails.
DecoderPtr Start(std::span<const std::uint8_t> data, int events) {
    DecoderPtr decoder(JxlDecoderCreate(nullptr));
    if (!decoder || JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), data.data(), data.size()) != JXL_DEC_SUCCESS)
        return nullptr;
    JxlDecoderCloseInput(decoder.get());
    return decoder;
}

// Runs the decoder to its next event; errors and running out of data are both failures.
JxlDecoderStatus Next(JxlDecoder* decoder) {
    return JxlDecoderProcessInput(decoder);
}

const char* WhyStopped(JxlDecoderStatus status) {
    return status == JXL_DEC_NEED_MORE_INPUT ? "JPEG XL data cut short" : "damaged JPEG XL data";
}

TReadResult ReadJxl(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    DecoderPtr decoder =
        Start(data, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE);
    if (!decoder)
        return ReadFailed(params, "the JPEG XL decoder cannot start");
    JxlBasicInfo info{};
    TImageBitmap decoded;
    std::vector<std::uint8_t> pixels;
    // The format starts at three 8-bit channels. BASIC_INFO comes before the decoder asks for an
    // output buffer, so num_channels is already final when the buffer size is asked for.
    JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    TLibraryLayout layout = TLibraryLayout::llRgb;
    for (;;) {
        const JxlDecoderStatus status = Next(decoder.get());
        if (status == JXL_DEC_BASIC_INFO) {
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                return ReadFailed(params, "damaged JPEG XL header");
            // The size as turned: the decoder turns the image itself.
            const bool swap = info.orientation >= JXL_ORIENT_TRANSPOSE;
            // Orientations from TRANSPOSE upward swap the axes, e.g. a stored 4000×3000 image with
            // orientation 6 gives w 3000 and h 4000.
            const std::uint32_t w = swap ? info.ysize : info.xsize;
            const std::uint32_t h = swap ? info.xsize : info.ysize;
            // This keeps both sides within int before they are passed to AllocateForLibrary.
            if (w > INT32_MAX || h > INT32_MAX)
                return ReadFailed(params, "image too large");
            const bool alpha = info.alpha_bits > 0;
            if (!AllocateForLibrary(decoded, int(w), int(h), alpha, params.MaxPixels, params))
                return false;
            layout = alpha ? TLibraryLayout::llRgba : TLibraryLayout::llRgb;
            format.num_channels = std::uint32_t(ChannelsOf(layout));
            params.BitsPerSample = int(info.bits_per_sample);
            // This counts the file's own channels, so grey with alpha gives 2 even though the rows
            // produced here are RGBA.
            params.SamplesPerPixel = int(info.num_color_channels + (alpha ? 1 : 0));
        } else if (status == JXL_DEC_COLOR_ENCODING) {
            // A preference: only images without a fixed colour space take it.
            const JxlColorEncoding srgb = Srgb(info.num_color_channels == 1);
            JxlDecoderSetPreferredColorProfile(decoder.get(), &srgb);
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            std::size_t size = 0;
            // Rows must be tightly packed, e.g. 100×50 RGBA needs exactly 20000 bytes. Any other
            // size is treated as damage, which lets the copy below step rows by width times
            // channels.
            if (JxlDecoderImageOutBufferSize(decoder.get(), &format, &size) != JXL_DEC_SUCCESS ||
                size != std::size_t(decoded.Width()) * decoded.Height() * format.num_channels)
                return ReadFailed(params, "damaged JPEG XL header");
            pixels.resize(size);
            if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, pixels.data(), size) !=
                JXL_DEC_SUCCESS)
                return ReadFailed(params, "the JPEG XL decoder refused its output");
        } else if (status == JXL_DEC_FULL_IMAGE) {
            break; // the first frame is the image; further frames are not read
        } else {
            // Any other status, including errors and running out of data, ends the read.
            return ReadFailed(params, WhyStopped(status));
        }
    }
    const std::size_t rowBytes = std::size_t(decoded.Width()) * format.num_channels;
    for (int y = 0; y < decoded.Height(); ++y)
        StoreLibraryRow(&pixels[std::size_t(y) * rowBytes], layout, decoded, y);
    params.ImageCount = 1;
    bitmap = std::move(decoded);
    return true;
}

// Subscribes only to basic info, so no pixels are decoded. The size is returned as turned, the
// same way ReadJxl computes it.
bool JxlSize(std::span<const std::uint8_t> data, int& width, int& height) {
    DecoderPtr decoder = Start(data, JXL_DEC_BASIC_INFO);
    JxlBasicInfo info{};
    if (!decoder || Next(decoder.get()) != JXL_DEC_BASIC_INFO ||
        JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS || info.xsize > INT32_MAX ||
        info.ysize > INT32_MAX)
        return false;
    const bool swap = info.orientation >= JXL_ORIENT_TRANSPOSE;
    width = int(swap ? info.ysize : info.xsize);
    height = int(swap ? info.xsize : info.ysize);
    return width > 0 && height > 0;
}

const TImageReader kJxl{ImageFileType::iftJXL, ReadJxl, JxlSize};

} // namespace
} // namespace zembrask::image

ZEMBRASK_CODEC_MODULE(nullptr, &zembrask::image::kJxl)
