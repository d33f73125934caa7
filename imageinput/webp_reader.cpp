// WebP through libwebp: a still image decoded straight into the bitmap, an animation frame
// by frame as a viewer composes it.
#include "codecs/exif_tags.h"
#include "imageinput/image_orientation.h"
#include "imageinput/image_reader.h"
#include "imageinput/library_pixels.h"

#include <memory>
#include <webp/decode.h>
#include <webp/demux.h>

namespace zembrask::image {
namespace {

// These let unique_ptr free libwebp objects through libwebp's own delete functions.
struct DemuxDeleter {
    void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
struct AnimDeleter {
    void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};
using DemuxPtr = std::unique_ptr<WebPDemuxer, DemuxDeleter>;
using AnimPtr = std::unique_ptr<WebPAnimDecoder, AnimDeleter>;

// Only wraps the pointer and size. The demuxer does not copy the data, so the bytes must outlive
// it.
WebPData AsWebPData(std::span<const std::uint8_t> data) {
    return WebPData{data.data(), data.size()};
}

// Null when libwebp cannot parse the data as a WebP container.
DemuxPtr Demux(std::span<const std::uint8_t> data) {
    const WebPData webp = AsWebPData(data);
    return DemuxPtr(WebPDemux(&webp));
}

// The EXIF orientation, when the file has one and the caller turns images by it.
int OrientationOf(WebPDemuxer* demux, const TImageParams& params) {
    // The JPEG orientation flag also decides this for WebP. 1 means no turn.
    if (!params.JPEG_EnableAdjustOrientation)
        return 1;
    WebPChunkIterator chunk;
    // Chunk numbers start at 1, so this asks for the first EXIF chunk.
    if (!WebPDemuxGetChunk(demux, "EXIF", 1, &chunk))
        return 1;
    std::span<const std::uint8_t> exif(chunk.chunk.bytes, chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
    // Some writers keep the "Exif\0\0" prefix of the JPEG segment.
    if (exif.size() >= 6 && exif[0] == 'E' && exif[1] == 'x' && exif[4] == 0)
        exif = exif.subspan(6);
    // A missing or unparsed orientation comes back as 0 and is read as 1.
    const int orientation = codecs::ParseExifTags(exif).orientation;
    return orientation == 0 ? 1 : orientation;
}

// WebPGetFeatures reads only the header, giving the size and whether there is alpha. This lets the
// bitmap be checked against MaxPixels before any decoding.
TReadResult DecodeStill(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                        TImageParams& params) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return ReadFailed(params, "the WebP decoder cannot start");
    if (WebPGetFeatures(data.data(), data.size(), &config.input) != VP8_STATUS_OK)
        return ReadFailed(params, "not a readable WebP image");
    const int width = config.input.width, height = config.input.height;
    const bool alpha = config.input.has_alpha != 0;
    TImageBitmap decoded;
    if (!AllocateForLibrary(decoded, width, height, alpha, params.MaxPixels, params))
        return false;
    std::vector<std::uint8_t> rgba;
    // With alpha, the image is decoded into a separate RGBA buffer and converted row by row
    // afterwards: 100 by 50 pixels need 20,000 bytes. Without alpha, the decoder writes into the
    // bitmap's rows at its own row stride.
    if (alpha) {
        rgba.resize(std::size_t(width) * height * 4);
        config.output.colorspace = MODE_RGBA;
        config.output.u.RGBA = {rgba.data(), width * 4, rgba.size()};
    } else {
        // Blue-green-red is the bitmap's own layout: the decoder writes into it directly.
        config.output.colorspace = MODE_BGR;
        config.output.u.RGBA = {decoded.Scanline(0), int(decoded.RowBytes()),
                                decoded.RowBytes() * std::size_t(height)};
    }
    // libwebp writes into the given buffers and allocates no output of its own, so
    // WebPFreeDecBuffer releases none of them.
    config.output.is_external_memory = 1;
    const VP8StatusCode status = WebPDecode(data.data(), data.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        // On failure the partly decoded bitmap is still handed over along with the failure.
        bitmap = std::move(decoded);
        return ReadFailed(params, status == VP8_STATUS_NOT_ENOUGH_DATA ? "WebP data cut short"
                                                                       : "damaged WebP data");
    }
    for (int y = 0; alpha && y < height; ++y)
        StoreLibraryRow(&rgba[std::size_t(y) * width * 4], TLibraryLayout::llRgba, decoded, y);
    bitmap = std::move(decoded);
    return true;
}

// The frames of an animation through one decoder: frame k is the canvas after frames 0..k.
class WebpSequence final : public TImageSequence {
public:
    // One animation decoder is kept across Read calls. next_ is the index of the frame it will
    // yield next.
    explicit WebpSequence(std::span<const std::uint8_t> data) : data_(data) {}

    // Each call demuxes again for the frame count and orientation. ImageCount is set even when the
    // index check fails.
    TReadResult Read(TImageBitmap& bitmap, TImageParams& params) override {
        DemuxPtr demux = Demux(data_);
        if (!demux)
            return ReadFailed(params, "not a readable WebP file");
        const int frames = int(WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT));
        params.ImageCount = frames;
        const int orientation = OrientationOf(demux.get(), params);
        const int wanted = params.ImageIndex();
        // The message counts from 1: index 3 reports "no image 4".
        if (wanted < 0 || wanted >= frames)
            return ReadFailed(params, "the file has no image " + std::to_string(wanted + 1));
        // A single frame without the animation flag is decoded as a still image. Anything else
        // goes through the animation decoder.
        TReadResult result =
            frames == 1 && !(WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG)
                ? DecodeStill(data_, bitmap, params)
                : DecodeFrame(demux.get(), wanted, bitmap, params);
        // The image is turned only when it decoded.
        if (result.ok)
            ApplyOrientation(bitmap, orientation);
        return result;
    }

private:
    TReadResult DecodeFrame(WebPDemuxer* demux, int wanted, TImageBitmap& bitmap,
                            TImageParams& params) {
        const int width = int(WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH));
        const int height = int(WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT));
        TImageBitmap decoded;
        // Checked before the decoder allocates a canvas of its own.
        if (!AllocateForLibrary(decoded, width, height, true, params.MaxPixels, params))
            return false;
        // The decoder only moves forward. After frame 5 (next_ 6), asking for frame 2 rebuilds it
        // and decodes frames 0 to 2, while asking for 7 decodes only frames 6 and 7. Reading frame
        // 5 again also rebuilds it.
        if (!anim_ || wanted < next_) {
            WebPAnimDecoderOptions options;
            if (!WebPAnimDecoderOptionsInit(&options))
                return ReadFailed(params, "the WebP decoder cannot start");
            options.color_mode = MODE_RGBA;
            options.use_threads = 0;
            const WebPData webp = AsWebPData(data_);
            anim_.reset(WebPAnimDecoderNew(&webp, &options));
            next_ = 0;
            if (!anim_)
                return ReadFailed(params, "damaged WebP animation");
        }
        std::uint8_t* canvas = nullptr;
        // Each GetNext gives the canvas after that frame, so the loop ends with the canvas
        // composed up to the wanted frame.
        for (; next_ <= wanted; ++next_) {
            int timestamp = 0;
            if (!WebPAnimDecoderGetNext(anim_.get(), &canvas, &timestamp)) {
                // The decoder is dropped so the next Read starts again from frame 0.
                anim_.reset();
                return ReadFailed(params, "damaged WebP frame " + std::to_string(next_ + 1));
            }
        }
        // Canvas rows are width times 4 bytes of RGBA. The canvas belongs to the decoder, so it is
        // copied before the next GetNext.
        for (int y = 0; y < height; ++y)
            StoreLibraryRow(canvas + std::size_t(y) * width * 4, TLibraryLayout::llRgba, decoded,
                            y);
        bitmap = std::move(decoded);
        return true;
    }

    std::span<const std::uint8_t> data_;
    AnimPtr anim_;
    int next_ = 0;
};

std::unique_ptr<TImageSequence> OpenWebpSequence(std::span<const std::uint8_t> data) {
    return std::make_unique<WebpSequence>(data);
}

TReadResult ReadWebp(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                     TImageParams& params) {
    WebpSequence frames(data);
    return frames.Read(bitmap, params);
}

// Reports the animation canvas size. False when either side is 0.
bool WebpSize(std::span<const std::uint8_t> data, int& width, int& height) {
    DemuxPtr demux = Demux(data);
    if (!demux)
        return false;
    width = int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH));
    height = int(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
    return width > 0 && height > 0;
}

// 0 when the data cannot be demuxed.
int CountWebpFrames(std::span<const std::uint8_t> data) {
    DemuxPtr demux = Demux(data);
    return demux ? int(WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT)) : 0;
}

} // namespace

const TImageReader kWebpReader{ImageFileType::iftWEBP, ReadWebp, WebpSize, OpenWebpSequence,
                               CountWebpFrames};

} // namespace zembrask::image
