/*
 * Implements the reader port on the image input library. Load decodes a whole bitmap, through a
 * fresh TImageIO for a file's first image or through the shared frames_ reader, under framesLock_,
 * for a numbered frame. LoadAsIs, LoadCcittAsIs and LoadStreamed avoid a full decode: they return
 * sizes, resolution, orientation and the original or coded data, or nothing when the file does not
 * qualify, so the caller can fall back to Load. streamedFrom_ decides what is streamed, and
 * spoolFrom_ decides when coded data is spooled.
 */
#include "conversion/image_input_reader.h"

#include "conversion/image_inspect.h"
#include "imageinput/ccitt_image.h"
#include "imageinput/decode_cancel.h"
#include "imageinput/format_detection.h"
#include "imageinput/image_io.h"
#include "imageinput/image_orientation.h"
#include "imageinput/image_reader.h"
#include "imageinput/jpeg_as_is.h"
#include "imageinput/mapped_file.h"
#include "imageinput/png_streamed.h"
#include "imageinput/tiff_streamed.h"

#include <algorithm>

namespace zembrask::conversion {

namespace fs = std::filesystem;

TImageFileInfo TImageInputReader::Inspect(const fs::path& file) {
    const image::TDecodeCancelScope cancel(cancelled_);
    return InspectImageFile(file);
}

namespace {

// Every parameter is set on each call because frames_ is reused; JPEG_MinimumSize is reset first,
// so no callback from an earlier read remains.
void SetReading(image::TImageIO& io, bool autoRotate, const TNeededSize& needed) {
    io.Params.JPEG_EnableAdjustOrientation = autoRotate;
    io.Params.TIFF_EnableAdjustOrientation = autoRotate;
    io.Params.JPEG_MinimumSize = nullptr;
    if (needed) {
        // The lambda refers to needed, so it is only valid during the load in the same call.
        io.Params.JPEG_MinimumSize = [&needed](int width, int height) {
            TPlacedSize size = needed(width, height);
            return image::TImageSize{size.width, size.height};
        };
    }
}

TDecodedImage TakeResult(image::TImageIO& io) {
    // An aborted or empty read becomes a conversion error, with the library's reason when it gives
    // one.
    if (io.Aborting || io.Bitmap()->IsEmpty()) {
        throw TConversionError(io.Params.FailureReason.empty() ? "the image could not be read"
                                                               : io.Params.FailureReason);
    }
    TDecodedImage decoded;
    decoded.bitmap = std::move(*io.Bitmap());
    // Transparent areas print as blank paper.
    image::FlattenAlphaOntoWhite(decoded.bitmap);
    decoded.warnings = io.Params.Warnings;
    decoded.fromJpeg = io.Params.FileType == image::ImageFileType::iftJPEG;
    // Read reduced: a JPEG at a DCT scale, a streamed format in averaged blocks.
    if (io.Params.OriginalWidth != decoded.bitmap.Width() ||
        io.Params.OriginalHeight != decoded.bitmap.Height()) {
        // For example, a 4000 by 3000 JPEG decoded at 1000 by 750 records 4000 and 3000; a
        // full-size read leaves these fields untouched.
        decoded.fullWidth = io.Params.OriginalWidth;
        decoded.fullHeight = io.Params.OriginalHeight;
    }
    return decoded;
}

} // namespace

TDecodedImage TImageInputReader::Load(const fs::path& file, int index, bool autoRotate,
                                      const TNeededSize& needed) {
    const image::TDecodeCancelScope cancel(cancelled_);
    try {
        // A negative index means the first image: a private TImageIO per call lets such reads run
        // side by side, bounded together by decodeMemory_.
        if (index < 0) {
            image::TImageIO io;
            SetReading(io, autoRotate, needed);
            io.Params.MemoryGate = &decodeMemory_;
            io.LoadFromFile(file);
            return TakeResult(io);
        }
        // The lock is held until the result has been moved out of frames_.
        std::lock_guard lock(framesLock_);
        SetReading(frames_, autoRotate, {}); // reduced decoding is for JPEGs only
        frames_.Params.SetImageIndex(index);
        const image::ImageFileType type = image::DetectFileFormat(file, false);
        if (type == image::ImageFileType::iftGIF)
            frames_.LoadFromFileGIF(file);
        else if (type == image::ImageFileType::iftDCX)
            frames_.LoadFromFileDCX(file);
        else if (type == image::ImageFileType::iftTIFF)
            frames_.LoadFromFileTIFF(file);
        else
            frames_.LoadFromFileInSequence(file, type);
        TDecodedImage decoded = TakeResult(frames_);
        return decoded;
    } catch (const image::TImageIOError& e) {
        throw TConversionError(e.what());
    }
}

namespace {

// II or MM, the two TIFF byte orders, in a file longer than 8 bytes.
bool IsTiff(std::span<const std::uint8_t> bytes) {
    return bytes.size() > 8 && bytes[0] == bytes[1] && (bytes[0] == 'I' || bytes[0] == 'M');
}

bool IsPng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return bytes.size() > 8 && std::equal(kSignature, kSignature + 8, bytes.begin());
}

} // namespace

std::optional<TDecodedImage> TImageInputReader::LoadAsIs(const fs::path& file, bool autoRotate) {
    const image::TMappedFile mapped(file);
    if (!mapped.IsOpen())
        return std::nullopt; // Load says why
    const auto bytes = mapped.bytes();
    if (IsPng(bytes)) {
        // With the default threshold of 16 << 20, that is 16,777,216 pixels, a 5000 by 4000 PNG of
        // 20,000,000 pixels is streamed; a threshold of 0 is raised to 1.
        if (image::PngStreamedPixels(bytes) >= std::max<std::uint64_t>(streamedFrom_, 1))
            return LoadStreamed(file, autoRotate);
        // Decoded all the same: the layout takes the size and resolution the reader finds.
        TDecodedImage d = Load(file, -1, autoRotate, {});
        d.pngAsIs.assign(bytes.begin(), bytes.end());
        return d;
    }
    // Files that are neither PNG nor a JPEG this inspection accepts yield nothing, and the caller
    // decodes them.
    const auto jpeg = image::InspectJpegAsIs(bytes, autoRotate, image::kDefaultMaxPixels);
    if (!jpeg)
        return std::nullopt;
    // No pixels are decoded: the result carries sizes, resolution and orientation, and jpegAsIs
    // marks the file's bytes for use.
    TDecodedImage d;
    d.fromJpeg = true;
    d.orientation = jpeg->orientation;
    // An orientation that swaps sides swaps the sizes and the two resolutions: a 3000 by 2000 JPEG
    // becomes 2000 wide and 3000 high.
    const bool swap = image::OrientationSwapsSides(jpeg->orientation);
    d.fullWidth = swap ? jpeg->height : jpeg->width;
    d.fullHeight = swap ? jpeg->width : jpeg->height;
    d.bitmap.DpiX = swap ? jpeg->dpiY : jpeg->dpiX;
    d.bitmap.DpiY = swap ? jpeg->dpiX : jpeg->dpiY;
    d.bitmap.DpiFromFile = jpeg->dpiFromFile;
    d.jpegAsIs = true;
    return d;
}

std::optional<TDecodedImage> TImageInputReader::LoadCcittAsIs(const fs::path& file,
                                                              bool autoRotate) {
    const image::TDecodeCancelScope cancel(cancelled_);
    const image::TMappedFile mapped(file);
    if (!mapped.IsOpen() || !IsTiff(mapped.bytes()))
        return std::nullopt;
    // Only the coded bytes and one row are held: the pixel count costs time, not memory.
    auto fax = image::InspectTiffCcittAsIs(mapped.bytes(), autoRotate);
    // When there is no fax data to keep, nothing is returned and the file is read another way.
    if (!fax)
        return std::nullopt;
    TDecodedImage d;
    d.orientation = fax->orientation;
    const bool swap = image::OrientationSwapsSides(fax->orientation);
    const int width = int(fax->ccitt.width), height = int(fax->ccitt.height);
    d.fullWidth = swap ? height : width;
    d.fullHeight = swap ? width : height;
    d.bitmap.DpiX = swap ? fax->dpiY : fax->dpiX;
    d.bitmap.DpiY = swap ? fax->dpiX : fax->dpiY;
    d.bitmap.DpiFromFile = fax->dpiFromFile;
    d.ccittAsIs = std::move(fax->ccitt);
    return d;
}

namespace {

// A streamed page holds fax or flate data; its size comes from ccitt when that is set, else from
// flate, and is swapped with the resolution as for as-is JPEGs.
TDecodedImage StreamedImage(image::TStreamedPage& page) {
    TDecodedImage d;
    d.orientation = page.orientation;
    const bool swap = image::OrientationSwapsSides(page.orientation);
    const int width = int(page.ccitt ? page.ccitt->width : page.flate->width);
    const int height = int(page.ccitt ? page.ccitt->height : page.flate->height);
    d.fullWidth = swap ? height : width;
    d.fullHeight = swap ? width : height;
    d.bitmap.DpiX = swap ? page.dpi.y : page.dpi.x;
    d.bitmap.DpiY = swap ? page.dpi.x : page.dpi.y;
    d.bitmap.DpiFromFile = page.dpi.fromFile;
    d.warnings = std::move(page.warnings);
    d.ccittAsIs = std::move(page.ccitt);
    d.flateAsIs = std::move(page.flate);
    return d;
}

// A BMP, PNM, PSD or JPEG 2000 file of at least `from` pixels, its rows coded at full size by its
// reader; nothing for other files and smaller ones.
std::optional<TDecodedImage> CodedByReader(std::span<const std::uint8_t> bytes,
                                           image::ImageFileType type, std::uint64_t from,
                                           std::uint64_t spoolMemory) {
    using image::ImageFileType;
    const bool codedByReader = type == ImageFileType::iftBMP || type == ImageFileType::iftPXM ||
                               type == ImageFileType::iftPSD || type == ImageFileType::iftJP2 ||
                               type == ImageFileType::iftJ2K;
    const image::TImageReader* reader = codedByReader ? image::FindImageReader(type) : nullptr;
    int width = 0, height = 0;
    // The size product is taken in 64 bits: 50000 by 50000 is 2,500,000,000 pixels, beyond int.
    if (!reader || !reader->ReadSize(bytes, width, height) || width <= 0 || height <= 0 ||
        std::uint64_t(width) * std::uint64_t(height) < from)
        return std::nullopt;
    image::TPageCoder coder(spoolMemory);
    image::TImageParams params;
    // The page comes from coder.Finish below; the bitmap given to Read is not used afterwards.
    params.FullSizeCoder = &coder;
    image::TImageBitmap unused;
    image::TStreamedPage page;
    const image::TReadResult read = reader->Read(bytes, unused, params);
    // Once a file qualifies, read and coder failures throw rather than yield nothing.
    if (!read.ok)
        throw TConversionError(params.FailureReason);
    if (!coder.Finish(page))
        throw TConversionError(coder.reason);
    page.dpi = {params.DpiX, params.DpiY, params.DpiFromFile};
    page.warnings = read.warnings;
    return StreamedImage(page);
}

} // namespace

std::optional<TDecodedImage> TImageInputReader::LoadStreamed(const fs::path& file,
                                                             bool autoRotate) {
    const image::TDecodeCancelScope cancel(cancelled_);
    const image::TMappedFile mapped(file);
    if (!mapped.IsOpen())
        return std::nullopt;
    const auto bytes = mapped.bytes();
    const std::uint64_t from = std::max<std::uint64_t>(streamedFrom_, 1);
    const image::TStreamedLimits limits{.spoolMemory = spoolFrom_};
    image::TStreamedPage page;
    std::string reason;
    if (IsPng(bytes) && image::PngStreamedPixels(bytes) >= from) {
        if (!image::ReadPngStreamed(bytes, page, reason, limits))
            throw TConversionError(reason);
        return StreamedImage(page);
    }
    // A PNG below the threshold also lands here and yields nothing, as PNG is not among the
    // reader-coded formats.
    if (!IsTiff(bytes))
        return CodedByReader(bytes, image::DetectFileFormat(file, false), from, spoolFrom_);
    // Only page 0's pixel count decides; a smaller TIFF yields nothing and the caller falls back.
    if (image::TiffPagePixels(bytes, 0) < from)
        return std::nullopt;
    // The reader gets a callback that calls ReleaseRead on the mapping, whose object lives until
    // this function returns.
    if (!image::ReadTiffStreamed(
            bytes, 0, autoRotate, page, reason, [&mapped] { mapped.ReleaseRead(); }, limits))
        throw TConversionError(reason);
    return StreamedImage(page);
}

} // namespace zembrask::conversion
