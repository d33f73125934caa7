#include "conversion/size_estimate.h"

#include "conversion/page_geometry.h"

#include <algorithm>
#include <iterator>

namespace zembrask::conversion {

namespace {

// Measured on eight of the benchmark photographs placed on A4 at 150 pixels per inch (at 96
// they take about a tenth more per pixel, at 300 a fifth less).
struct TQualityPoint {
    int quality;
    double bytesPerPixel;
};
constexpr TQualityPoint kJpegPoints[] = {
    {1, 0.01}, {50, 0.047}, {75, 0.075}, {90, 0.137}, {95, 0.208}, {100, 0.477},
};
// Lossless photographs keep about half their raw bytes.
constexpr double kLosslessBytesPerPixel = 1.5;
// The page, its content and the image's dictionary.
constexpr std::uint64_t kBytesPerImage = 600;

std::uint64_t ImageBytes(const TEstimateImage& image, const TCellRect& cell,
                         const TConversionSettings& s) {
    if (s.layout.fullResolution) {
        if (image.jpegFile)
            return image.fileBytes;
        return std::uint64_t(double(image.width) * image.height * kLosslessBytesPerPixel);
    }
    const TPlacedSize placed =
        FitImage(image.width, image.height, cell, s.layout.autoFit, s.page.scale);
    const TPlacedSize pixels = EncodedSize(placed, image.width, image.height, s);
    if (pixels.Empty())
        return 0;
    return std::uint64_t(double(pixels.width) * pixels.height *
                         JpegBytesPerPixel(pixels.jpegQuality));
}

} // namespace

double JpegBytesPerPixel(int quality) {
    quality = std::clamp(quality, 1, 100);
    const auto* next = std::find_if(std::begin(kJpegPoints), std::end(kJpegPoints),
                                    [&](const TQualityPoint& p) { return p.quality >= quality; });
    if (next == std::begin(kJpegPoints))
        return next->bytesPerPixel;
    const auto* before = next - 1;
    const double t = double(quality - before->quality) / (next->quality - before->quality);
    return before->bytesPerPixel + t * (next->bytesPerPixel - before->bytesPerPixel);
}

std::uint64_t EstimatePdfBytes(std::span<const TEstimateImage> images,
                               const TConversionSettings& settings) {
    const std::vector<TCellRect> cells = LayoutCells(settings.page, settings.layout);
    if (cells.empty())
        return 0;
    std::uint64_t total = 0;
    for (const TEstimateImage& image : images) {
        if (image.width <= 0 || image.height <= 0)
            continue;
        total += ImageBytes(image, cells.front(), settings) + kBytesPerImage;
    }
    return total;
}

} // namespace zembrask::conversion
