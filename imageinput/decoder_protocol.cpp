/*
 * Builds the decoder's replies as byte vectors and checks a received reply header on the program's
 * side. Encode writes the fixed header, then the reason and the warnings, each cut to
 * kMaxReplyText bytes, with their lengths stored in the header. EncodeReadReply then appends three
 * bytes per palette colour, the pixel bytes and, when there is one, the alpha channel's bytes.
 * PrepareReadReply checks the header's fields and allocates a bitmap of the stated size and
 * format, so the caller can read the pixel bytes straight into it.
 */
#include "imageinput/decoder_protocol.h"

#include <cstring>

namespace zembrask::image {
namespace {

// The header goes out as the bytes of the struct in memory, so both ends must agree on its layout.
void Append(std::vector<std::uint8_t>& out, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    out.insert(out.end(), p, p + size);
}

std::string Truncated(const std::string& text) {
    return text.substr(0, kMaxReplyText);
}

std::vector<std::uint8_t> Encode(TDecodeReplyHeader header, const std::string& reason,
                                 const std::string& warnings) {
    // Cut before the lengths are stored, so the lengths in the header match the bytes that follow
    // it.
    const std::string r = Truncated(reason), w = Truncated(warnings);
    header.reasonBytes = std::uint32_t(r.size());
    header.warningBytes = std::uint32_t(w.size());
    std::vector<std::uint8_t> out;
    Append(out, &header, sizeof header);
    Append(out, r.data(), r.size());
    Append(out, w.data(), w.size());
    return out;
}

// Relies on the pixel formats from pf1g to pf32RGB having contiguous values.
bool KnownFormat(std::int32_t format) {
    return format >= static_cast<std::int32_t>(pf1g) &&
           format <= static_cast<std::int32_t>(pf32RGB);
}

} // namespace

std::vector<std::uint8_t> EncodeReadReply(const TReadResult& result, const TImageBitmap& bitmap,
                                          const TImageParams& params) {
    TDecodeReplyHeader header;
    // A read that reports success but yields an empty bitmap is sent as a failure.
    header.ok = result.ok && !bitmap.IsEmpty();
    header.bitsPerSample = params.BitsPerSample;
    header.samplesPerPixel = params.SamplesPerPixel;
    header.imageCount = params.ImageCount;
    std::string warnings;
    for (const std::string& w : result.warnings)
        warnings += w.substr(0, w.find('\n')) + '\n';
    if (!header.ok) {
        const std::string reason =
            params.FailureReason.empty() ? "the image could not be read" : params.FailureReason;
        return Encode(header, reason, warnings);
    }
    header.width = bitmap.Width();
    header.height = bitmap.Height();
    header.pixelFormat = static_cast<std::int32_t>(bitmap.PixelFormat());
    // 0 says the file stated none.
    header.dpiX = bitmap.DpiFromFile ? bitmap.DpiX : 0;
    header.dpiY = bitmap.DpiFromFile ? bitmap.DpiY : 0;
    // Each palette colour travels as three bytes, R, G, B, with no padding.
    header.paletteColors = std::uint32_t(bitmap.Palette().size());
    header.hasAlpha = bitmap.HasAlphaChannel();
    // Counts only the main pixels; the header gives the alpha bytes that follow no length of their
    // own.
    header.pixelBytes = bitmap.Pixels().size();
    std::vector<std::uint8_t> out = Encode(header, {}, warnings);
    for (const TPaletteColor& c : bitmap.Palette())
        out.insert(out.end(), {c.R, c.G, c.B});
    Append(out, bitmap.Pixels().data(), bitmap.Pixels().size());
    if (const TImageBitmap* alpha = bitmap.AlphaChannel())
        Append(out, alpha->Pixels().data(), alpha->Pixels().size());
    return out;
}

std::vector<std::uint8_t> EncodeAnswerReply(bool ok, int width, int height, int count,
                                            const std::string& reason) {
    TDecodeReplyHeader header;
    header.ok = ok;
    header.width = width;
    header.height = height;
    header.imageCount = count;
    // A reason travels only with a failure.
    return Encode(header, ok ? std::string() : reason, {});
}

bool PrepareReadReply(const TDecodeReplyHeader& header, std::uint64_t maxPixels,
                      TImageBitmap& bitmap, std::string& why) {
    // Set first so every early false carries it; it is cleared on success.
    why = "the decoder gave a reply that does not fit its question";
    if (header.magic != kDecodeReplyMagic || header.reasonBytes > kMaxReplyText ||
        header.warningBytes > kMaxReplyText || header.ok > 1 || header.hasAlpha > 1 ||
        header.paletteColors > kMaxPaletteColors)
        return false;
    // A failure reply fits only when it announces no palette, pixels or alpha; the bitmap is then
    // left unchanged.
    if (!header.ok)
        return header.pixelBytes == 0 && header.paletteColors == 0 && !header.hasAlpha;
    if (!KnownFormat(header.pixelFormat) || header.width <= 0 || header.height <= 0)
        return false;
    TImageBitmap out;
    const TAllocStatus status = out.TryAllocate(
        header.width, header.height, static_cast<TImagePixelFormat>(header.pixelFormat), maxPixels);
    if (status != TAllocStatus::Ok) {
        why = AllocStatusText(status);
        return false;
    }
    // The stated pixel bytes must equal the allocated buffer exactly, so the reply can never make
    // the reader write past it.
    if (header.pixelBytes != out.Pixels().size())
        return false;
    if (header.hasAlpha)
        out.EnsureAlphaChannel();
    // Both values must be positive to count as from the file. With dpiX 300 and dpiY 0 the result
    // is X 300, Y kDefaultDpi and DpiFromFile false.
    out.DpiX = header.dpiX > 0 ? header.dpiX : kDefaultDpi;
    out.DpiY = header.dpiY > 0 ? header.dpiY : kDefaultDpi;
    out.DpiFromFile = header.dpiX > 0 && header.dpiY > 0;
    // The caller's bitmap is replaced only when every check has passed.
    bitmap = std::move(out);
    why.clear();
    return true;
}

} // namespace zembrask::image
