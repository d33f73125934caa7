/*
 * Decodes one page of an in-memory TIFF through libtiff into 8-bit RGB, blends any alpha onto
 * white and stores the result Flate-compressed. The resolution comes from the page's tags. The
 * requested page is clamped into range before its directory is selected, and the pixel cap is
 * checked before the raster is allocated.
 */
#include "codecs/tiff_memory.h"
#include "pdfengine/pdf_filters.h"
#include "pdfengine/pdf_image_source.h"

#include <algorithm>
#include <cmath>

namespace zembrask::pdf {
namespace {

int ToDpi(float value, std::uint16_t unit) {
    if (!std::isfinite(value) || value <= 0 || value > 1e6f)
        return 0;
    // Centimetre values are scaled by 2.54; e.g. 118.11 per cm gives lround(300.0) = 300 dpi.
    // Unusable values give 0.
    return int(std::lround(unit == RESUNIT_CENTIMETER ? value * 2.54 : value));
}

} // namespace

std::optional<TPDFImageSource> TiffImageSource(std::span<const std::uint8_t> data, int page,
                                               std::uint64_t maxPixels) {
    codecs::TiffMemoryFile file{data};
    codecs::TiffPtr tif = codecs::OpenTiffInMemory(file, maxPixels);
    if (!tif)
        return std::nullopt;
    const int pages = TIFFNumberOfDirectories(tif.get());
    if (pages < 1)
        return std::nullopt;
    page = std::clamp(page, 1, pages);
    if (!TIFFSetDirectory(tif.get(), tdir_t(page - 1)))
        return std::nullopt;
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h);
    // Both sizes must also fit in int, as the source stores them as int.
    if (w == 0 || h == 0 || std::uint64_t(w) * h > maxPixels || w > std::uint32_t(INT32_MAX) ||
        h > std::uint32_t(INT32_MAX))
        return std::nullopt;
    std::vector<std::uint32_t> raster(std::size_t(w) * h);
    if (!TIFFReadRGBAImageOriented(tif.get(), w, h, raster.data(), ORIENTATION_TOPLEFT, 0))
        return std::nullopt;
    // libtiff hands out colours premultiplied by alpha: adding the uncovered part of white
    // puts transparent areas on paper instead of black.
    std::string rgb(raster.size() * 3, '\0');
    for (std::size_t i = 0; i < raster.size(); ++i) {
        // Adds the part of white the alpha leaves uncovered. For example, R = 100 with A = 128
        // gives 100 + 127 = 227, and a fully transparent pixel comes out white.
        const unsigned white = 255 - TIFFGetA(raster[i]);
        rgb[i * 3] = char(std::min(255u, TIFFGetR(raster[i]) + white));
        rgb[i * 3 + 1] = char(std::min(255u, TIFFGetG(raster[i]) + white));
        rgb[i * 3 + 2] = char(std::min(255u, TIFFGetB(raster[i]) + white));
    }
    TPDFImageSource s;
    s.type = TPDFImageType::itTIFF;
    s.width = int(w);
    s.height = int(h);
    s.dpiUnits = 2;
    float xres = 0, yres = 0;
    std::uint16_t unit = RESUNIT_INCH;
    // Read with the default, so a missing unit tag means inches.
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tif.get(), TIFFTAG_XRESOLUTION, &xres))
        s.hdpi = ToDpi(xres, unit);
    if (TIFFGetField(tif.get(), TIFFTAG_YRESOLUTION, &yres))
        s.vdpi = ToDpi(yres, unit);
    s.data = FlateCompress(rgb);
    s.filter = "FlateDecode";
    return s;
}

} // namespace zembrask::pdf
