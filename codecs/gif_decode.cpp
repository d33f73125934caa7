/*
 * Wraps giflib's record-level API into a frame-by-frame decoder over a byte span. giflib pulls
 * bytes through ReadFromSpan from the SpanSource inside State. NextFrame walks extension and image
 * records, carries graphic control values into the next frame, and leaves that frame's pixel data
 * unread with frameOpen set. The caller then calls DecodeFrame or SkipFrame, or the next NextFrame
 * skips the data itself. DecodeGifFrame uses this to decode one frame while counting all of them.
 */
#include "codecs/gif_decode.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>

namespace zembrask::codecs {
namespace {

// What giflib's read callback reads from.
struct SpanSource {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
};

} // namespace

struct GifDecoder::State {
    SpanSource source;
    GifFileType* gif = nullptr;
    bool frameOpen = false; // NextFrame found a frame whose data is still unread
    // Graphic control values waiting for the next image descriptor. They are reset once a frame
    // takes them.
    int disposal = 0, transparentIndex = -1, delay = 0;

    ~State() {
        // Closing the giflib handle here means that Open on a used decoder, which replaces the
        // state, also closes the previous file.
        if (gif) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
};

namespace {

int ReadFromSpan(GifFileType* gif, GifByteType* buffer, int length) {
    auto* s = static_cast<SpanSource*>(gif->UserData);
    if (length <= 0)
        return 0;
    // pos never passes the data size, so the subtraction cannot wrap. A read at the end returns 0,
    // which giflib takes as running out of data.
    std::size_t n = std::min<std::size_t>(std::size_t(length), s->data.size() - s->pos);
    if (n)
        std::memcpy(buffer, s->data.data() + s->pos, n);
    s->pos += n;
    return static_cast<int>(n);
}

std::string ErrorText(int code) {
    switch (code) {
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
        return "truncated GIF data";
    case D_GIF_ERR_NOT_GIF_FILE:
        return "not a GIF file";
    case D_GIF_ERR_NOT_ENOUGH_MEM:
        return "out of memory decoding GIF";
    default:
        return "corrupt GIF data";
    }
}

std::vector<PaletteEntry> ToPalette(const ColorMapObject* map) {
    std::vector<PaletteEntry> out;
    if (!map || !map->Colors || map->ColorCount <= 0)
        return out;
    // At most 256 entries are kept, whatever count the map claims.
    for (int i = 0; i < map->ColorCount && i < 256; ++i)
        out.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return out;
}

} // namespace

const std::vector<PaletteEntry>& ActivePalette(const GifScreen& screen, const GifFrameInfo& frame) {
    return frame.localPalette.empty() ? screen.globalPalette : frame.localPalette;
}

GifDecoder::GifDecoder() : state_(std::make_unique<State>()) {}
GifDecoder::~GifDecoder() = default;

bool GifDecoder::Open(std::span<const std::uint8_t> data, std::string& reason) {
    state_ = std::make_unique<State>();
    state_->source.data = data;
    // The signature is checked before giflib sees the data, so non-GIF input gets this fixed
    // reason.
    if (data.size() < 3 || std::memcmp(data.data(), "GIF", 3) != 0) {
        reason = "not a GIF file";
        return false;
    }
    int error = 0;
    state_->gif = DGifOpen(&state_->source, ReadFromSpan, &error);
    if (!state_->gif) {
        reason = ErrorText(error);
        return false;
    }
    // The screen is replaced only after a successful open; a failed Open leaves the earlier screen
    // values in place.
    screen_ = GifScreen{};
    screen_.width = state_->gif->SWidth;
    screen_.height = state_->gif->SHeight;
    screen_.backgroundIndex = state_->gif->SBackGroundColor;
    screen_.globalPalette = ToPalette(state_->gif->SColorMap);
    return true;
}

GifDecoder::Step GifDecoder::NextFrame(GifFrameInfo& frame, std::string& reason) {
    State& s = *state_;
    if (!s.gif)
        return Step::End;
    // A frame that was found but neither decoded nor skipped is passed over first, so reading
    // resumes at a record boundary.
    if (s.frameOpen && !SkipFrame(reason))
        return Step::Error;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(s.gif, &type) == GIF_ERROR)
            return Step::End; // end of the data or a byte that starts no block
        if (type == TERMINATE_RECORD_TYPE)
            return Step::End;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(s.gif, &code, &ext) == GIF_ERROR) {
                reason = ErrorText(s.gif->Error);
                return Step::Error;
            }
            // ext[0] is the block length, and a graphic control block needs 4 bytes. These are
            // packed flags with disposal in bits 2 to 4 and the transparency flag in bit 0, then a
            // little-endian delay, then the transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                s.disposal = (ext[1] >> 2) & 7;
                s.delay = ext[2] | (ext[3] << 8);
                s.transparentIndex = (ext[1] & 1) ? ext[4] : -1;
            }
            // Remaining sub-blocks are read until giflib returns a null block, so the next record
            // starts cleanly.
            while (ext) {
                if (DGifGetExtensionNext(s.gif, &ext) == GIF_ERROR) {
                    reason = ErrorText(s.gif->Error);
                    return Step::Error;
                }
            }
            continue;
        }
        // Any other record type ends the frames rather than counting as an error.
        if (type != IMAGE_DESC_RECORD_TYPE)
            return Step::End;
        if (DGifGetImageDesc(s.gif) == GIF_ERROR) {
            reason = ErrorText(s.gif->Error);
            return Step::Error;
        }
        const GifImageDesc& d = s.gif->Image;
        frame = GifFrameInfo{};
        frame.left = d.Left;
        frame.top = d.Top;
        frame.width = d.Width;
        frame.height = d.Height;
        frame.interlaced = d.Interlace;
        frame.localPalette = ToPalette(d.ColorMap);
        frame.disposal = s.disposal;
        frame.transparentIndex = s.transparentIndex;
        frame.delayCentiseconds = s.delay;
        // A graphic control extension applies to the one image that follows it.
        s.disposal = 0, s.transparentIndex = -1, s.delay = 0;
        s.frameOpen = true;
        return Step::Frame;
    }
}

std::size_t GifDecoder::bytesLeft() const {
    return state_->source.data.size() - state_->source.pos;
}

bool GifDecoder::SkipFrame(std::string& reason) {
    State& s = *state_;
    if (!s.frameOpen)
        return true;
    // Cleared before reading, so a frame whose data fails to read is not skipped a second time by
    // NextFrame.
    s.frameOpen = false;
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(s.gif, &codeSize, &block) == GIF_ERROR) {
        reason = ErrorText(s.gif->Error);
        return false;
    }
    while (block) {
        if (DGifGetCodeNext(s.gif, &block) == GIF_ERROR) {
            reason = ErrorText(s.gif->Error);
            return false;
        }
    }
    return true;
}

bool GifDecoder::DecodeFrame(std::vector<std::uint8_t>& indices, std::string& reason,
                             std::uint64_t maxPixels) {
    State& s = *state_;
    if (!s.frameOpen) {
        reason = "no GIF frame to decode";
        return false;
    }
    const int w = s.gif->Image.Width, h = s.gif->Image.Height;
    // A zero-sized frame has no pixels, but its code data is still consumed so the next record can
    // be read.
    if (w <= 0 || h <= 0) {
        indices.clear();
        return SkipFrame(reason);
    }
    if (!PixelCountAllowed(w, h, maxPixels)) {
        reason = "image too large (" + std::to_string(w) + "x" + std::to_string(h) + " pixels)";
        return false;
    }
    indices.assign(std::size_t(w) * std::size_t(h), 0);
    // Cleared before decoding, so after a failure midway NextFrame does not try to skip this
    // frame's data.
    s.frameOpen = false;
    // Interlaced rows arrive in four passes, and the tables give each pass's first row and row
    // step. For h = 5, pass 0 fills row 0, pass 1 row 4, pass 2 row 2 and pass 3 rows 1 and 3.
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    const int passes = s.gif->Image.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = passes == 1 ? 0 : kStart[pass], step = passes == 1 ? 1 : kStep[pass];
        for (int y = start; y < h; y += step) {
            // Each line is written straight into its final place in the index buffer.
            if (DGifGetLine(s.gif, indices.data() + std::size_t(y) * w, w) == GIF_ERROR) {
                reason = ErrorText(s.gif->Error);
                return false;
            }
        }
    }
    return true;
}

bool DecodeGifFrame(std::span<const std::uint8_t> data, int index, GifImage& image,
                    std::string& reason, std::uint64_t maxPixels) {
    GifDecoder decoder;
    if (!decoder.Open(data, reason))
        return false;
    GifImage out;
    out.screen = decoder.screen();
    GifFrameInfo frame;
    bool found = false;
    for (;;) {
        // Frames other than index are skipped by the following NextFrame call. The loop runs to
        // the end so that every frame is counted.
        auto step = decoder.NextFrame(frame, reason);
        if (step == GifDecoder::Step::End)
            break;
        if (step == GifDecoder::Step::Error) {
            if (found)
                break; // a later frame cut short does not spoil the one decoded
            return false;
        }
        // frameCount rises for every frame found, so it equals index exactly when the wanted frame
        // is reached.
        if (out.frameCount++ == index) {
            out.frame = frame;
            if (!decoder.DecodeFrame(out.indices, reason, maxPixels))
                return false;
            found = true;
        }
    }
    if (!found) {
        reason = out.frameCount == 0 ? "GIF file holds no image" : "GIF frame not found";
        return false;
    }
    image = std::move(out);
    return true;
}

} // namespace zembrask::codecs
