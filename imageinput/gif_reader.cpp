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

bool IsBlackWhite(const std::vector<PaletteEntry>& palette) {
    return palette.size() == 2 && palette[0] == PaletteEntry{0, 0, 0} &&
           palette[1] == PaletteEntry{255, 255, 255};
}

// One decoded frame as the reader sees it: its own bitmap and the transparency mask.
struct DecodedFrame {
    GifFrameInfo info;
    TImageBitmap bitmap; // pf1g or pf24RGB, with alpha when the frame has a transparent index
    bool blackWhite = false;
};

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
    if (out.bitmap.IsEmpty())
        return true; // a frame of no pixels draws nothing
    TImageBitmap* alpha = info.transparentIndex >= 0 ? &out.bitmap.EnsureAlphaChannel() : nullptr;
    for (int y = 0; y < info.height; ++y) {
        const std::uint8_t* src = &indices[std::size_t(y) * info.width];
        std::uint8_t* dst = out.bitmap.Scanline(y);
        for (int x = 0; x < info.width; ++x) {
            if (out.blackWhite) {
                out.bitmap.SetBitPixel(x, y, src[x] == 1);
            } else {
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

    bool Draw(const DecodedFrame& frame, TImageParams& params) {
        if (previousDisposal_ == 2)
            Fill(previousRect_[0], previousRect_[1], previousRect_[2], previousRect_[3]);
        const int w = std::max(screenWidth_, frame.info.width);
        const int h = std::max(screenHeight_, frame.info.height);
        if (!Grow(w, h, params))
            return false;
        Blit(frame);
        previousDisposal_ = frame.info.disposal; // 3 (restore previous) is left like 1
        previousRect_[0] = frame.info.left, previousRect_[1] = frame.info.top;
        previousRect_[2] = frame.info.width, previousRect_[3] = frame.info.height;
        return true;
    }
    TImageBitmap Take() { return std::move(bitmap_); }

private:
    bool Grow(int w, int h, TImageParams& params) {
        if (!bitmap_.IsEmpty() && bitmap_.Width() >= w && bitmap_.Height() >= h)
            return true;
        w = std::max(w, bitmap_.Width());
        h = std::max(h, bitmap_.Height());
        TImageBitmap grown;
        auto status = grown.TryAllocate(w, h, pf24RGB, params.MaxPixels);
        if (status != TAllocStatus::Ok)
            return ReadFailed(params, AllocFailure(status, w, h));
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
    int previousDisposal_ = 0;
    int previousRect_[4] = {0, 0, 0, 0};
};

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

bool ReadGif(std::span<const std::uint8_t> data, TImageBitmap& bitmap, TImageParams& params) {
    const int target = params.GIF_ImageIndex;
    const int n = CountFrames(data);
    GifDecoder decoder;
    std::string reason;
    if (!decoder.Open(data, reason))
        return ReadFailed(params, reason);
    const codecs::GifScreen& screen = decoder.screen();
    // Without a global colour table the background stays what the previous file gave.
    if (std::size_t(screen.backgroundIndex) < screen.globalPalette.size()) {
        const PaletteEntry& e = screen.globalPalette[screen.backgroundIndex];
        params.GIF_Background = TPaletteColor{e.r, e.g, e.b};
    }
    params.ImageCount = n;
    params.BitsPerSample = 8;
    params.SamplesPerPixel = 3;
    params.DpiX = params.DpiY = kDefaultDpi;
    if (n == 0)
        return ReadFailed(params, "GIF file holds no image");
    Canvas canvas(screen.width, screen.height, params.GIF_Background);
    std::vector<std::uint8_t> indices;
    DecodedFrame frame;
    bool ok = true;
    int k = 0;
    for (; k <= target && k < n; ++k) {
        GifFrameInfo info;
        if (decoder.NextFrame(info, reason) != GifDecoder::Step::Frame) {
            ok = ReadFailed(params, reason.empty() ? "truncated GIF data" : reason);
            break;
        }
        if ((info.width > 65000 || info.height > 65000) && decoder.bytesLeft() < 2000) {
            ok = ReadFailed(params, "corrupt GIF frame size");
            break;
        }
        DecodedFrame next;
        if (!decoder.DecodeFrame(indices, reason, params.MaxPixels)) {
            ok = ReadFailed(params, reason);
            break;
        }
        if (!MakeFrameBitmap(screen, info, indices, next, params)) {
            ok = false;
            break;
        }
        if (n > 1 && !canvas.Draw(next, params)) {
            ok = false;
            break;
        }
        frame = std::move(next);
    }
    if (k > 0) {
        // The picture after the last frame that went through, as a viewer would show it.
        if (n > 1) {
            bitmap = canvas.Take();
            if (frame.blackWhite)
                bitmap.SetPixelFormat(pf1g);
        } else {
            bitmap = std::move(frame.bitmap);
        }
        bitmap.DpiX = bitmap.DpiY = kDefaultDpi;
        SetFrameParams(screen, frame, params);
    }
    params.SetImageIndex(target);
    return ok;
}

bool GifSize(std::span<const std::uint8_t> data, int& width, int& height) {
    GifDecoder decoder;
    std::string reason;
    GifFrameInfo first, second;
    if (!decoder.Open(data, reason) || decoder.NextFrame(first, reason) != GifDecoder::Step::Frame)
        return false;
    // A single image reads at its own size, an animation at its canvas size.
    const bool animated = decoder.NextFrame(second, reason) == GifDecoder::Step::Frame;
    width = animated ? std::max(decoder.screen().width, first.width) : first.width;
    height = animated ? std::max(decoder.screen().height, first.height) : first.height;
    return true;
}

} // namespace

const TImageReader kGifReader{ImageFileType::iftGIF, ReadGif, GifSize};

} // namespace zembrask::image
