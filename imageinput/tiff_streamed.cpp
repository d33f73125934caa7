/*
 * Decodes one TIFF page without keeping its pixels. ReadTiffStreamed opens a
 * codecs::TiffPageReader, reads the page's tags and checks its size against the limits. DecodeRows
 * then pushes the rows through CodingSink, which turns each row into plain grey or red, green,
 * blue and passes it to a TPageCoder. Finish writes the coded page into the TStreamedPage, and the
 * resolution and orientation are added after that. Every failure, including a thrown bad_alloc or
 * runtime_error, becomes false with a reason.
 */
#include "imageinput/tiff_streamed.h"

#include "codecs/tiff_decode.h"
#include "imageinput/image_bitmap.h"
#include "imageinput/tiff_resolution.h"

#include <new>
#include <stdexcept>

namespace zembrask::image {
namespace {

using codecs::TiffLayout;

// 64 MiB (67,108,864 bytes) of decoded rows between calls to readOnward.
constexpr std::uint64_t kReadOnwardBytes = std::uint64_t{64} << 20;
constexpr const char* kNoMemory = "not enough memory to read the image";
// Photometric values from the page's tags. With one sample per pixel, either of them marks a grey
// page.
constexpr std::uint16_t kMinIsWhite = 0;
constexpr std::uint16_t kMinIsBlack = 1;

// Rows coded as they come, made plain grey or red, green, blue first.
class CodingSink final : public codecs::TiffRowSink {
public:
    // readOnward_ is kept as a reference, so the function passed in must outlive the sink. In
    // ReadTiffStreamed the sink lives only for the length of that call.
    CodingSink(const std::function<void()>& readOnward, std::uint64_t spoolMemory)
        : readOnward_(readOnward), coder_(spoolMemory) {}

    // Rows needs the width and layout kept here. Bilevel pages go to the coder at 1 bit. Every
    // other layout goes at 8 bits, as Grey or Rgb.
    bool Start(const codecs::TiffPageInfo& info, TiffLayout layout) override {
        info_ = info;
        layout_ = layout;
        if (layout == TiffLayout::Bilevel)
            return coder_.Start(info.width, info.height, TCodedRows::Bilevel, 1);
        // One grey sample comes out as equal red, green and blue.
        const bool grey = info.samplesPerPixel == 1 &&
                          (info.photometric == kMinIsWhite || info.photometric == kMinIsBlack);
        // The decoder still delivers 3 or 4 channels for a grey page. Plain then takes only
        // channel 0 of each pixel, so colours_ 1 gives one byte per pixel.
        colours_ = grey ? 1 : 3;
        // One output row, reused for every row Plain has to rewrite.
        row_.resize(std::size_t(info.width) * std::size_t(colours_));
        return coder_.Start(info.width, info.height, grey ? TCodedRows::Grey : TCodedRows::Rgb, 8);
    }

    bool Rows(const std::uint8_t* samples, std::uint32_t count) override {
        const std::size_t channels = layout_ == TiffLayout::Rgba ? 4 : 3;
        // Bilevel rows are packed 8 pixels to a byte, rounded up: 10 pixels take 2 bytes. Rgba has
        // 4 bytes per pixel, so a width of 1000 gives 4000 bytes.
        const std::size_t rowBytes = layout_ == TiffLayout::Bilevel
                                         ? (std::size_t(info_.width) + 7) / 8
                                         : std::size_t(info_.width) * channels;
        // Rows are only counted when readOnward_ is set. With 4000-byte rows the call comes once
        // 16,778 rows have passed. Rows arrive in batches, so the threshold is checked only at
        // batch ends, and the count restarts at 0.
        if (readOnward_ && (decoded_ += std::uint64_t(count) * rowBytes) >= kReadOnwardBytes) {
            readOnward_();
            decoded_ = 0;
        }
        // The first row the coder refuses stops the page. The coder's reason is then read through
        // Reason().
        for (std::uint32_t i = 0; i < count; ++i, samples += rowBytes)
            if (!coder_.Row(layout_ == TiffLayout::Bilevel ? samples : Plain(samples, channels)))
                return false;
        return true;
    }

    bool Finish(TStreamedPage& out) { return coder_.Finish(out); }
    const std::string& Reason() const { return coder_.reason; }

private:
    // The row as grey or red, green, blue, alpha laid onto white.
    const std::uint8_t* Plain(const std::uint8_t* samples, std::size_t channels) {
        // Three-channel colour rows go to the coder as they are, with no copy.
        if (colours_ == 3 && channels == 3)
            return samples;
        // Without a fourth channel, alpha is taken as 255. Grey keeps only the first sample of
        // each pixel, and colour keeps the first three.
        for (std::size_t x = 0, o = 0; x < info_.width; ++x, samples += channels) {
            const std::uint8_t a = channels == 4 ? samples[3] : 255;
            for (int c = 0; c < colours_; ++c)
                row_[o++] = OverWhite(samples[c], a);
        }
        return row_.data();
    }

    const std::function<void()>& readOnward_;
    std::uint64_t decoded_ = 0; // bytes of rows since readOnward_ was last called
    codecs::TiffPageInfo info_;
    TiffLayout layout_ = TiffLayout::Rgb;
    int colours_ = 3;
    std::vector<std::uint8_t> row_;
    TPageCoder coder_;
};

} // namespace

// Width times height is taken in 64 bits, so 70000 by 70000 (4.9e9) does not overflow. A page that
// cannot be read and a page of zero size both give 0.
std::uint64_t TiffPagePixels(std::span<const std::uint8_t> data, int page) {
    codecs::TiffPageInfo info;
    int pages = 0;
    std::string reason;
    if (!codecs::ReadTiffPageInfo(data, page, info, pages, reason))
        return 0;
    return std::uint64_t(info.width) * info.height;
}

bool ReadTiffStreamed(std::span<const std::uint8_t> data, int page, bool withOrientation,
                      TStreamedPage& out, std::string& reason,
                      const std::function<void()>& readOnward, TStreamedLimits limits) {
    codecs::TiffPageReader reader;
    codecs::TiffPageInfo info;
    // The reader is opened with the default pixel limit. The caller's own limit is applied to the
    // page next.
    if (!reader.Open(data, codecs::kDefaultMaxPixels, reason) ||
        !reader.ReadInfo(page, info, reason))
        return false;
    // Besides the pixel limit, each side must fit in an int32. The reason then reads, for example,
    // "image too large (100000x80000 pixels)".
    if (!codecs::PixelCountAllowed(info.width, info.height, limits.maxPixels) ||
        info.width > INT32_MAX || info.height > INT32_MAX) {
        reason = "image too large (" + std::to_string(info.width) + "x" +
                 std::to_string(info.height) + " pixels)";
        return false;
    }
    CodingSink sink(readOnward, limits.spoolMemory);
    try {
        // The reader's reason is kept when it gave one. The sink's reason is used only when the
        // reader's is empty, as when Rows or Finish failed.
        if (!reader.DecodeRows(page, sink, out.warnings, reason) || !sink.Finish(out)) {
            if (reason.empty())
                reason = sink.Reason();
            return false;
        }
    } catch (const std::bad_alloc&) {
        reason = kNoMemory;
        return false;
    } catch (const std::runtime_error& e) {
        reason = e.what();
        return false;
    }
    // The resolution and orientation are set only on success. An orientation outside 1..8, or one
    // not asked for, leaves out.orientation as it was.
    out.dpi = TiffResolution(info);
    if (withOrientation && info.orientation >= 1 && info.orientation <= 8)
        out.orientation = info.orientation;
    return true;
}

} // namespace zembrask::image
