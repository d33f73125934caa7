/*
 * Turns images described by the caller into Flate-compressed PDF image sources. SampleImageSource
 * first checks the size, the depth allowed for the colour model, the palette and the length of the
 * rows span. It then feeds each row to a PNG row deflater and gives up when the cancel callback
 * says so. FlateImageSource takes an already deflated, PNG-filtered stream as it is and points the
 * source at the spooled bytes, leaving data empty.
 */
#include "pdfengine/pdf_image_samples.h"

#include "codecs/png_row_deflate.h"
#include "pdfengine/pdf_file_data.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace zembrask::pdf {
namespace {

int Channels(TPDFSampleColour colour) {
    switch (colour) {
    case TPDFSampleColour::scRGB:
        return 3;
    case TPDFSampleColour::scCMYK:
        return 4;
    case TPDFSampleColour::scGray:
    case TPDFSampleColour::scIndexed:
        break;
    }
    return 1;
}

bool DepthFits(const TPDFSampleImage& image) {
    const int b = image.bitsPerComponent;
    switch (image.colour) {
    case TPDFSampleColour::scIndexed:
        return b == 1 || b == 2 || b == 4 || b == 8;
    case TPDFSampleColour::scGray:
        return b == 1 || b == 2 || b == 4 || b == 8 || b == 16;
    case TPDFSampleColour::scRGB:
    case TPDFSampleColour::scCMYK:
        break;
    }
    return b == 8 || b == 16;
}

bool PaletteFits(const TPDFSampleImage& image) {
    if (image.colour != TPDFSampleColour::scIndexed)
        return true;
    const std::size_t n = image.palette.size();
    // The palette must be whole RGB triples, 1 to 256 entries: 3 to 768 bytes.
    return n >= 3 && n <= 256 * 3 && n % 3 == 0;
}

const char* ColourSpaceName(TPDFSampleColour colour) {
    switch (colour) {
    case TPDFSampleColour::scGray:
        return "DeviceGray";
    case TPDFSampleColour::scCMYK:
        return "DeviceCMYK";
    case TPDFSampleColour::scIndexed:
        return "Indexed";
    case TPDFSampleColour::scRGB:
        break;
    }
    return "DeviceRGB";
}

// Rows between questions whether the image is cancelled: a fraction of a second apart even
// for the widest images.
constexpr int kCancelCheckRows = 32;

} // namespace

std::optional<TPDFImageSource> SampleImageSource(const TPDFSampleImage& image) {
    if (image.width <= 0 || image.height <= 0 || !DepthFits(image) || !PaletteFits(image))
        return std::nullopt;
    const int channels = Channels(image.colour);
    const std::uint64_t rowBytes = (std::uint64_t(image.width) * std::uint64_t(channels) *
                                        std::uint64_t(image.bitsPerComponent) +
                                    7) /
                                   8;
    // A stride shorter than a row would make rows overlap, so it is refused along with rows above
    // UINT32_MAX / 2 bytes.
    if (rowBytes > std::uint64_t(UINT32_MAX) / 2 || image.rowStride < rowBytes)
        return std::nullopt;
    // The last row needs only rowBytes, not a full stride; e.g. 3 rows, stride 16, rowBytes 12
    // need 16*2 + 12 = 44 bytes.
    const std::uint64_t needed =
        std::uint64_t(image.rowStride) * std::uint64_t(image.height - 1) + rowBytes;
    if (image.rows.size() < needed)
        return std::nullopt;

    // PNG's advice: palette and sub-byte rows compress best unfiltered.
    const bool filtered =
        image.colour != TPDFSampleColour::scIndexed && image.bitsPerComponent >= 8;
    // Bytes per whole pixel, at least 1 for depths below 8; e.g. 16-bit RGB gives 6 and 4-bit grey
    // gives 1.
    const std::size_t bpp =
        std::max<std::size_t>(1, std::size_t(channels * image.bitsPerComponent / 8));
    codecs::PngRowDeflater deflater(std::size_t(rowBytes), std::uint64_t(image.height), bpp,
                                    filtered, codecs::RowDeflateThreads());
    for (int y = 0; y < image.height; ++y) {
        // Asked on rows 0, 32, 64 and so on. An empty callback never cancels.
        if (y % kCancelCheckRows == 0 && image.cancelled && image.cancelled())
            return std::nullopt;
        deflater.AddRow(
            image.rows.subspan(std::size_t(y) * image.rowStride, std::size_t(rowBytes)));
    }

    TPDFImageSource s;
    s.type = TPDFImageType::itPNG;
    s.width = image.width;
    s.height = image.height;
    s.colorSpace = ColourSpaceName(image.colour);
    s.palette = image.palette;
    s.bitsPerComponent = image.bitsPerComponent;
    s.contains16Bit = image.bitsPerComponent == 16;
    s.filter = "FlateDecode";
    s.pngPredictors = true;
    s.predictorColors = channels;
    // Finish yields the complete zlib stream, stored as the data under FlateDecode with
    // predictors.
    s.data = deflater.Finish();
    return s;
}

std::optional<TPDFImageSource> FlateImageSource(TPDFFlateImage&& image) {
    if (image.width <= 0 || image.height <= 0 || image.data.Empty() ||
        (image.bitsPerComponent != 8 && image.bitsPerComponent != 16))
        return std::nullopt;
    TPDFImageSource s;
    s.type = TPDFImageType::itPNG;
    s.width = image.width;
    s.height = image.height;
    s.colorSpace = image.grey ? "DeviceGray" : "DeviceRGB";
    s.bitsPerComponent = image.bitsPerComponent;
    s.contains16Bit = image.bitsPerComponent == 16;
    s.filter = "FlateDecode";
    s.pngPredictors = true;
    // The predictor needs the channel count: 1 for grey, 3 for RGB.
    s.predictorColors = image.grey ? 1 : 3;
    s.file =
        SpooledFileData(std::make_shared<const platform::TSpooledBytes>(std::move(image.data)));
    return s;
}

} // namespace zembrask::pdf
