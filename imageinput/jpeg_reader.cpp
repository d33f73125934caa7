/*
 * Decodes a JPEG into a pf24RGB bitmap and reports its header size, both registered as
 * kJpegReader. ReadJpeg runs in a fixed order: find the start-of-image marker, read the header and
 * EXIF orientation, pick a scale in eighths, then reserve memory for progressive files. It then
 * starts the decoder at that scale, allocates at the decoder's output size, decodes and finishes,
 * and turns the bitmap last. libjpeg's warning count and code are copied into the params whether
 * or not decoding succeeded.
 */
#include "codecs/exif_tags.h"
#include "codecs/jpeg_decode.h"
#include "imageinput/cmyk_transform.h"
#include "imageinput/decode_memory_gate.h"
#include "imageinput/format_signatures.h"
#include "imageinput/image_orientation.h"
#include "imageinput/image_reader.h"
#include "imageinput/jpeg_resolution.h"
#include "imageinput/reader_support.h"

#include <utility>
#include <vector>

namespace zembrask::image {
namespace {

using codecs::JpegDecoder;
using codecs::JpegInfo;

void SetResolution(const JpegInfo& info, TImageParams& params) {
    const TJpegResolution r = JpegResolution(info);
    params.DpiX = r.dpiX;
    params.DpiY = r.dpiY;
    params.DpiFromFile = r.fromFile;
}

// Rows go straight into the bitmap (libjpeg writes blue-green-red); CMYK goes through one
// row buffer and the colour transform.
bool DecodeRows(JpegDecoder& decoder, const JpegInfo& info, TImageBitmap& bitmap,
                std::string& reason) {
    if (info.components != 4) {
        for (int y = 0; y < bitmap.Height();) {
            std::uint8_t* rows[8];
            int n = 0;
            // Up to eight bitmap rows are offered per call. The decoder may fill fewer, so y
            // advances by what it returned, and zero or less ends in failure.
            for (; n < 8 && y + n < bitmap.Height(); ++n)
                rows[n] = bitmap.Scanline(y + n);
            const int read = decoder.ReadRows(rows, n, reason);
            if (read <= 0)
                return false;
            y += read;
        }
        return true;
    }
    // CMYK rows take four bytes per pixel and cannot be written into the three-byte bitmap, so
    // each one passes through this buffer and is converted.
    std::vector<std::uint8_t> cmyk(std::size_t(bitmap.Width()) * 4);
    std::uint8_t* row = cmyk.data();
    for (int y = 0; y < bitmap.Height(); ++y) {
        if (decoder.ReadRows(&row, 1, reason) != 1)
            return false;
        CmykRowToBgr(row, bitmap.Scanline(y), std::size_t(bitmap.Width()));
    }
    return true;
}

// The reduced scale the caller allows (1 to 7 eighths), or 8 for full size; records it and
// the full size as turned.
int ScaleFor(const JpegInfo& info, int orientation, TImageParams& params) {
    if (!params.JPEG_MinimumSize)
        return 8;
    const bool swap = OrientationSwapsSides(orientation);
    // The caller's callback sees the size as displayed. Its answer is swapped back because
    // JpegScaleEighths works on the stored sides; for example, a 4000 x 3000 file whose
    // orientation swaps sides is offered as 3000 x 4000.
    const int w = swap ? info.height : info.width, h = swap ? info.width : info.height;
    TImageSize least = params.JPEG_MinimumSize(w, h);
    if (swap)
        std::swap(least.Width, least.Height);
    const int eighths =
        codecs::JpegScaleEighths(info.width, info.height, least.Width, least.Height);
    params.JPEG_Scale = eighths;
    params.OriginalWidth = w;
    params.OriginalHeight = h;
    return eighths;
}

// The data from its start-of-image marker: detection accepts JPEGs behind a short prefix.
std::span<const std::uint8_t> FromStartOfImage(std::span<const std::uint8_t> data) {
    SpanByteSource source(data);
    const auto start = JPEGStartOffset(source);
    // Without a found marker the data is passed on whole, and ReadHeader reports the failure.
    return start ? data.subspan(std::size_t(*start)) : data;
}

TReadResult ReadJpeg(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                     TImageParams& params) {
    data = FromStartOfImage(data);
    codecs::JpegLimits limits;
    limits.maxPixels = params.MaxPixels;
    JpegDecoder decoder(limits);
    JpegInfo info;
    std::string reason;
    if (!decoder.ReadHeader(data, info, reason))
        return ReadFailed(params, reason);
    const bool cmyk = info.components == 4;
    const int orientation = params.JPEG_EnableAdjustOrientation && !info.exif.empty()
                                ? codecs::ParseExifTags(info.exif).orientation
                                : 1;
    const int eighths = ScaleFor(info, orientation, params);
    // libjpeg reads every scan of a progressive file into one buffer before the first row.
    const TDecodeMemoryHold hold(info.progressive ? params.MemoryGate : nullptr,
                                 info.coefficientBytes);
    if (!decoder.Start(cmyk ? codecs::JpegOutput::Cmyk : codecs::JpegOutput::Bgr, reason, eighths))
        return ReadFailed(params, reason);
    const int width = decoder.outputWidth(), height = decoder.outputHeight();
    TImageBitmap decoded;
    // Allocated at the scaled output size rather than the header size, and refused above
    // MaxPixels.
    auto status = decoded.TryAllocate(width, height, pf24RGB, params.MaxPixels);
    if (status != TAllocStatus::Ok)
        return ReadFailed(params, AllocFailure(status, width, height));
    SetResolution(info, params);
    decoded.DpiX = params.DpiX;
    decoded.DpiY = params.DpiY;
    decoded.DpiFromFile = params.DpiFromFile;
    params.ImageCount = 1;
    params.BitsPerSample = 8;
    params.SamplesPerPixel = info.components;
    // Finish runs only after every row was read.
    bool ok = DecodeRows(decoder, info, decoded, reason) && decoder.Finish(reason);
    params.JPEG_WarningTotal = decoder.warningCount();
    params.JPEG_WarningCode = decoder.lastWarningCode();
    if (ok)
        ApplyOrientation(decoded, orientation);
    // The bitmap is handed over even on failure, but the orientation turn is applied only to a
    // complete decode.
    bitmap = std::move(decoded);
    if (!ok)
        return ReadFailed(params, reason);
    TReadResult result(true);
    // Only the last warning text is returned; the total is in JPEG_WarningTotal.
    if (decoder.warningCount() > 0)
        result.warnings.push_back(decoder.lastWarning());
    return result;
}

bool JpegSize(std::span<const std::uint8_t> data, int& width, int& height) {
    // Reads only the header, with a default-constructed decoder, so no pixel memory is taken.
    data = FromStartOfImage(data);
    JpegDecoder decoder;
    JpegInfo info;
    std::string reason;
    if (!decoder.ReadHeader(data, info, reason))
        return false;
    width = info.width;
    height = info.height;
    return true;
}

} // namespace

const TImageReader kJpegReader{ImageFileType::iftJPEG, ReadJpeg, JpegSize};

} // namespace zembrask::image
