#pragma once
// GIF decoding over a byte span: the logical screen, then frame after frame with its
// descriptor and graphic control values. LZW data comes from giflib; frames not wanted can be
// passed over without decoding. Compositing frames is the caller's business.

#include "codecs/decode_limits.h"
#include "codecs/palette.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zembrask::codecs {

struct GifScreen {
    int width = 0;
    int height = 0;
    int backgroundIndex = 0;
    std::vector<PaletteEntry> globalPalette; // empty when the file has no global colour table
};

struct GifFrameInfo {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<PaletteEntry> localPalette; // empty when the frame has none
    // From the graphic control extension before the frame (defaults when there is none).
    int disposal = 0;
    int transparentIndex = -1;
    int delayCentiseconds = 0;
};

// The colour table that applies to a frame: its own, else the global one (may be empty).
const std::vector<PaletteEntry>& ActivePalette(const GifScreen& screen, const GifFrameInfo& frame);

class GifDecoder {
public:
    GifDecoder();
    ~GifDecoder();
    GifDecoder(const GifDecoder&) = delete;
    GifDecoder& operator=(const GifDecoder&) = delete;

    // Reads the header and logical screen. The data must outlive the decoder.
    bool Open(std::span<const std::uint8_t> data, std::string& reason);
    const GifScreen& screen() const { return screen_; }

    enum class Step { Frame, End, Error };
    // Reads blocks up to the next image descriptor. The trailer, the end of the data or a
    // byte that starts no block give End.
    Step NextFrame(GifFrameInfo& frame, std::string& reason);
    // Decodes the frame NextFrame found into width*height palette indices, rows top to bottom
    // (interlaced rows put in order). On failure the rows not decoded are 0.
    bool DecodeFrame(std::vector<std::uint8_t>& indices, std::string& reason,
                     std::uint64_t maxPixels = kDefaultMaxPixels);
    // Passes over the frame NextFrame found without decoding it.
    bool SkipFrame(std::string& reason);
    // How many bytes of the data giflib has not read yet.
    std::size_t bytesLeft() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    GifScreen screen_;
};

// One frame of a file, decoded, with the number of frames the whole file holds.
struct GifImage {
    GifScreen screen;
    GifFrameInfo frame;
    std::vector<std::uint8_t> indices;
    int frameCount = 0;
};

// Decodes frame `index` (0-based) and counts every frame of the file.
bool DecodeGifFrame(std::span<const std::uint8_t> data, int index, GifImage& image,
                    std::string& reason, std::uint64_t maxPixels = kDefaultMaxPixels);

} // namespace zembrask::codecs
