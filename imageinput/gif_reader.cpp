/*
 * Decodes GIF files for the image reader. A single image comes back at its own size, and an
 * animation comes back as the composited picture after a requested frame. GifSequence keeps a
 * GifDecoder over the caller's bytes and walks the frames in order. MakeFrameBitmap turns each
 * frame's palette indices into a DecodedFrame, and Canvas draws it over the earlier frames after
 * applying the previous frame's disposal. Reading forward continues from where the last call
 * stopped, while reading a frame behind the current one restarts from the first frame.
 */
#include "codecs/gif_decode.h"
#include "imageinput/image_reader.h"
#include "imageinput/reader_support.h"

#include <algorithm>

namespace zembrask::image {
namespace {

using codecs::GifDecoder;
using codecs::GifFrameInfo;
using codecs::PaletteEntry;

// Images in the file: every image descriptor up to the trailer or the end of the data, a
// truncated last image included. No pixel data is decoded.
int CountFrames(std::span<const std::uint8_t> data) {
    // SkipFrame moves past each image's data without decoding it. A failing skip ends the count,
    // but the frame whose descriptor was already read stays counted, so a file cut inside its
    // third image counts 3.
    GifDecoder decoder;
    std::string reason;
    if (!decoder.Open(data, reason))
        return 0;
    GifFrameInfo frame;
    int n = 0;
    while (decoder.NextFrame(frame, reason) == GifDecoder::Step::Frame) {
        ++n;
        if (!decoder.SkipFrame(reason))
            break;
    }
    return n;
}

// Only an exact two-entry palette of black then white qualifies; white then black, or any larger
// palette, keeps the frame in 24-bit colour.
bool IsBlackWhite(const std::vector<PaletteEntry>& palette) {
    return palette.size() == 2 && palette[0] == PaletteEntry{0, 0, 0} &&
           palette[1] == PaletteEntry{255, 255, 255};
}

// One decoded frame as the reader sees it: its own bitmap and the transparency mask.
struct DecodedFrame {
    GifFrameInfo info;
    TImageBitmap bitmap; // pf1g or pf24RGB, with alpha when the frame has a transparent index
    // When set, the bitmap is pf1g and Canvas::Blit expands each bit to grey 0 or 255.
    bool blackWhite = false;
};

// Expects indices to hold width × height palette indices, row by row. Failure goes through
// ReadFailed, so params carries the reason.
bool MakeFrameBitmap(const codecs::GifScreen& screen, const GifFrameInfo& info,
                     const std::vector<std::uint8_t>& indices, DecodedFrame& out,
                     TImageParams& params) {
    const auto& palette = codecs::ActivePalette(screen, info);
    out.info = info;
    out.blackWhite = IsBlackWhite(palette);
    auto status = out.bitmap.TryAllocate(info.width, info.height, out.blackWhite ? pf1g : pf24RGB,
                                         params.MaxPixels);
    if (status != TAllocStatus::Ok)
        return ReadFailed(params, AllocFailure(status, info.width, info.height));
    // A frame with zero width or height allocates no pixels and gets no alpha channel.
    if (out.bitmap.IsEmpty())
        return true; // a frame of no pixels draws nothing
    // The new alpha channel starts opaque; below, only pixels whose index equals the transparent
    // index are set to 0.
    TImageBitmap* alpha = info.transparentIndex >= 0 ? &out.bitmap.EnsureAlphaChannel() : nullptr;
    for (int y = 0; y < info.height; ++y) {
        const std::uint8_t* src = &indices[std::size_t(y) * info.width];
        std::uint8_t* dst = out.bitmap.Scanline(y);
        for (int x = 0; x < info.width; ++x) {
            if (out.blackWhite) {
                // In the black-then-white palette index 1 is white, so only index 1 sets the bit.
                out.bitmap.SetBitPixel(x, y, src[x] == 1);
            } else {
                // An index past the palette's end, such as 7 in a four-colour table, takes a
                // default entry instead of reading out of range. Bytes are stored in BGR order.
                PaletteEntry e = src[x] < palette.size() ? palette[src[x]] : PaletteEntry{};
                dst[x * 3] = e.b, dst[x * 3 + 1] = e.g, dst[x * 3 + 2] = e.r;
            }
            if (alpha)
                alpha->Scanline(y)[x] = src[x] == info.transparentIndex ? 0 : 255;
        }
    }
    return true;
}

// The frames drawn one over the other on the logical screen.
class Canvas {
public:
    Canvas(int screenWidth, int screenHeight, TPaletteColor background)
        : screenWidth_(screenWidth), screenHeight_(screenHeight), background_(background) {}

    // If the previous frame asked for disposal 2, its rectangle is first cleared to transparent
    // background. The canvas then grows to hold this frame if needed, and the frame is blitted.
    bool Draw(const DecodedFrame& frame, TImageParams& params) {
        if (previousDisposal_ == 2)
            Fill(previousRect_[0], previousRect_[1], previousRect_[2], previousRect_[3]);
        int w = std::max(screenWidth_, frame.info.width);
        int h = std::max(screenHeight_, frame.info.height);
        // The pixel limit applies to what the frames hold, as for a single image: a logical
        // screen beyond it shrinks to the part the frames cover.
        if (std::uint64_t(w) * std::uint64_t(h) > params.MaxPixels) {
            // Example: with a 100000 × 100000 screen, a limit of one million pixels and a 500 ×
            // 400 frame at (200, 100), covered yields 700 and 500, so the canvas is 700 × 500.
            const auto covered = [](int screen, int start, int length) {
                return int(std::min<std::int64_t>(screen, std::int64_t(start) + length));
            };
            w = std::max(frame.info.width,
                         covered(screenWidth_, frame.info.left, frame.info.width));
            h = std::max(frame.info.height,
                         covered(screenHeight_, frame.info.top, frame.info.height));
        }
        // Grow never shrinks the canvas, so what earlier frames drew stays.
        if (!Grow(w, h, params))
            return false;
        Blit(frame);
        previousDisposal_ = frame.info.disposal; // 3 (restore previous) is left like 1
        previousRect_[0] = frame.info.left, previousRect_[1] = frame.info.top;
        previousRect_[2] = frame.info.width, previousRect_[3] = frame.info.height;
        return true;
    }
    const TImageBitmap& Picture() const { return bitmap_; }

private:
    // Reallocates only when the canvas is empty or too small. The new canvas is filled with
    // transparent background, and the old pixels and alpha are copied into its top-left corner.
    // After the swap, grown holds the old canvas.
    bool Grow(int w, int h, TImageParams& params) {
        if (!bitmap_.IsEmpty() && bitmap_.Width() >= w && bitmap_.Height() >= h)
            return true;
        w = std::max(w, bitmap_.Width());
        h = std::max(h, bitmap_.Height());
        TImageBitmap grown;
        auto status = grown.TryAllocate(w, h, pf24RGB, params.MaxPixels);
        if (status != TAllocStatus::Ok)
            return ReadFailed(params, AllocFailure(status, w, h));
        // TryAllocate leaves no alpha channel, but Fill, Blit and the copy below all write to one.
        grown.EnsureAlphaChannel();
        std::swap(grown, bitmap_);
        Fill(0, 0, w, h);
        for (int y = 0; y < grown.Height(); ++y) {
            std::copy_n(grown.Scanline(y), grown.RowBytes(), bitmap_.Scanline(y));
            std::copy_n(grown.AlphaChannel()->Scanline(y), grown.Width(),
                        bitmap_.AlphaChannel()->Scanline(y));
        }
        return true;
    }

    // Clips the rectangle to the canvas, so out-of-range values clear only the part that exists.
    void Fill(int left, int top, int width, int height) {
        const int x0 = std::max(0, left), y0 = std::max(0, top);
        const int x1 = std::min(bitmap_.Width(), left + width);
        const int y1 = std::min(bitmap_.Height(), top + height);
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* row = bitmap_.Scanline(y);
            std::uint8_t* alpha = bitmap_.AlphaChannel()->Scanline(y);
            for (int x = x0; x < x1; ++x) {
                row[x * 3] = background_.B, row[x * 3 + 1] = background_.G;
                row[x * 3 + 2] = background_.R;
                alpha[x] = 0;
            }
        }
    }

    // Transparent frame pixels leave the canvas as it was, and every other pixel is copied and
    // made opaque. Parts past the right or bottom edge are dropped.
    void Blit(const DecodedFrame& frame) {
        const TImageBitmap& src = frame.bitmap;
        const TImageBitmap* mask = src.AlphaChannel();
        for (int y = 0; y < src.Height(); ++y) {
            const int cy = frame.info.top + y;
            if (cy >= bitmap_.Height())
                break;
            std::uint8_t* row = bitmap_.Scanline(cy);
            std::uint8_t* alpha = bitmap_.AlphaChannel()->Scanline(cy);
            for (int x = 0; x < src.Width(); ++x) {
                const int cx = frame.info.left + x;
                if (cx >= bitmap_.Width())
                    break;
                if (mask && mask->Scanline(y)[x] == 0)
                    continue;
                if (frame.blackWhite) {
                    std::uint8_t v = src.BitPixel(x, y) ? 255 : 0;
                    row[cx * 3] = row[cx * 3 + 1] = row[cx * 3 + 2] = v;
                } else {
                    std::copy_n(src.Scanline(y) + x * 3, 3, row + cx * 3);
                }
                alpha[cx] = 255;
            }
        }
    }

    int screenWidth_, screenHeight_;
    TPaletteColor background_;
    TImageBitmap bitmap_;
    // These hold the disposal code and the left, top, width, height of the last frame drawn, for
    // the next Draw.
    int previousDisposal_ = 0;
    int previousRect_[4] = {0, 0, 0, 0};
};

// The transparent colour is written only when its index lies inside the active palette; otherwise
// GIF_TranspColor keeps its earlier value.
void SetFrameParams(const codecs::GifScreen& screen, const DecodedFrame& frame,
                    TImageParams& params) {
    params.GIF_XPos = frame.info.left;
    params.GIF_YPos = frame.info.top;
    params.GIF_WinWidth = screen.width;
    params.GIF_WinHeight = screen.height;
    params.GIF_Action = frame.info.disposal;
    params.GIF_FlagTranspColor = frame.info.transparentIndex >= 0;
    const auto& palette = codecs::ActivePalette(screen, frame.info);
    if (frame.info.transparentIndex >= 0 &&
        std::size_t(frame.info.transparentIndex) < palette.size()) {
        const PaletteEntry& e = palette[frame.info.transparentIndex];
        params.GIF_TranspColor = TPaletteColor{e.r, e.g, e.b};
    }
}

// The frames of one file decoded in order and drawn onto one canvas: frame k is the
// picture a viewer shows after frames 0 to k.
class GifSequence final : public TImageSequence {
public:
    explicit GifSequence(std::span<const std::uint8_t> data) : data_(data) {}

    // Example: after frame 3 (done_ 4), asking for 3 again decodes nothing, asking for 5 decodes
    // frames 4 and 5, and asking for 2 restarts and decodes frames 0 to 2. An index past the last
    // frame gives the picture after the last frame.
    TReadResult Read(TImageBitmap& bitmap, TImageParams& params) override {
        const int target = params.GIF_ImageIndex;
        std::string reason;
        // A read that failed earlier also restarts from the first frame.
        if (!decoder_ || failed_ || target < done_ - 1) {
            if (!Restart(params, reason))
                return ReadFailed(params, reason);
        }
        SetFileParams(params);
        if (frameCount_ == 0)
            return ReadFailed(params, "GIF file holds no image");
        bool ok = true;
        while (ok && done_ <= target && done_ < frameCount_)
            ok = NextFrame(params);
        failed_ = !ok;
        if (done_ > 0) {
            // The picture after the last frame that went through, as a viewer would show it.
            if (frameCount_ > 1) {
                // The canvas is pf24RGB with alpha; when the last frame drawn was black and white,
                // the picture is converted to pf1g.
                bitmap = canvas_->Picture();
                if (frame_.blackWhite)
                    bitmap.SetPixelFormat(pf1g);
            } else {
                // A single image never uses the canvas and keeps its own size, matching GifSize.
                bitmap = frame_.bitmap;
            }
            bitmap.DpiX = bitmap.DpiY = kDefaultDpi;
            bitmap.DpiFromFile = false;
            SetFrameParams(decoder_->screen(), frame_, params);
        }
        // The requested index is recorded even if decoding stopped early; ok says whether every
        // frame up to it went through.
        params.SetImageIndex(target);
        return ok;
    }

private:
    // The frame count is computed on the first successful open and kept across later restarts.
    bool Restart(TImageParams& params, std::string& reason) {
        decoder_ = std::make_unique<GifDecoder>();
        canvas_.reset();
        done_ = 0;
        failed_ = false;
        frame_ = DecodedFrame{};
        if (!decoder_->Open(data_, reason)) {
            decoder_.reset();
            return false;
        }
        if (frameCount_ < 0)
            frameCount_ = CountFrames(data_);
        const codecs::GifScreen& screen = decoder_->screen();
        // Without a global colour table the background stays what the previous file gave.
        if (std::size_t(screen.backgroundIndex) < screen.globalPalette.size()) {
            const PaletteEntry& e = screen.globalPalette[screen.backgroundIndex];
            params.GIF_Background = TPaletteColor{e.r, e.g, e.b};
        }
        // The canvas holds no pixels until the first Draw sizes it.
        canvas_ = std::make_unique<Canvas>(screen.width, screen.height, params.GIF_Background);
        return true;
    }

    void SetFileParams(TImageParams& params) const {
        params.ImageCount = frameCount_;
        params.BitsPerSample = 8;
        params.SamplesPerPixel = 3;
        params.DpiX = params.DpiY = kDefaultDpi;
    }

    // Decodes the next frame and draws it; false with the reason in params when it fails.
    bool NextFrame(TImageParams& params) {
        std::string reason;
        GifFrameInfo info;
        if (decoder_->NextFrame(info, reason) != GifDecoder::Step::Frame)
            return ReadFailed(params, reason.empty() ? "truncated GIF data" : reason);
        // A frame descriptor above 65000 pixels in either direction, with fewer than 2000 bytes
        // left, is refused before DecodeFrame is called.
        if ((info.width > 65000 || info.height > 65000) && decoder_->bytesLeft() < 2000)
            return ReadFailed(params, "corrupt GIF frame size");
        if (!decoder_->DecodeFrame(indices_, reason, params.MaxPixels))
            return ReadFailed(params, reason);
        DecodedFrame next;
        if (!MakeFrameBitmap(decoder_->screen(), info, indices_, next, params))
            return false;
        if (frameCount_ > 1 && !canvas_->Draw(next, params))
            return false;
        // frame_ and done_ change only after a frame has decoded and drawn, so a failure leaves
        // them at the last good frame, whose picture Read still returns.
        frame_ = std::move(next);
        ++done_;
        return true;
    }

    std::span<const std::uint8_t> data_;
    std::unique_ptr<GifDecoder> decoder_;
    std::unique_ptr<Canvas> canvas_;
    DecodedFrame frame_;
    std::vector<std::uint8_t> indices_;
    int frameCount_ = -1;
    int done_ = 0; // frames decoded and drawn
    bool failed_ = false;
};

// The sequence keeps only the span, so the bytes must outlive it.
std::unique_ptr<TImageSequence> OpenGifSequence(std::span<const std::uint8_t> data) {
    return std::make_unique<GifSequence>(data);
}

TReadResult ReadGif(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    GifSequence frames(data);
    return frames.Read(bitmap, params);
}

bool GifSize(std::span<const std::uint8_t> data, int& width, int& height) {
    GifDecoder decoder;
    std::string reason;
    GifFrameInfo first, second;
    if (!decoder.Open(data, reason) || decoder.NextFrame(first, reason) != GifDecoder::Step::Frame)
        return false;
    // A single image reads at its own size, an animation at its canvas size.
    const bool animated = decoder.NextFrame(second, reason) == GifDecoder::Step::Frame;
    // An animation's size is at least its first frame: a 100 × 80 screen and a 120 × 60 first
    // frame give 120 × 80.
    width = animated ? std::max(decoder.screen().width, first.width) : first.width;
    height = animated ? std::max(decoder.screen().height, first.height) : first.height;
    return true;
}

} // namespace

// Registers the GIF reader with its whole-file read, size probe and sequence opener.
const TImageReader kGifReader{ImageFileType::iftGIF, ReadGif, GifSize, OpenGifSequence};

} // namespace zembrask::image
