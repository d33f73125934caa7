#include "pdfengine/pdf_filters.h"
#include "pdfengine/pdf_image_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <tiffio.h>

namespace zembrask::pdf {
namespace {

struct MemoryFile {
    std::span<const std::uint8_t> data;
    toff_t pos = 0;
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t size) {
    auto* f = static_cast<MemoryFile*>(h);
    if (size <= 0 || f->pos >= f->data.size())
        return 0;
    const auto n = std::min<std::uint64_t>(std::uint64_t(size), f->data.size() - f->pos);
    std::memcpy(buf, f->data.data() + f->pos, n);
    f->pos += n;
    return tmsize_t(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    toff_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->data.size() : 0;
    if (off > UINT64_MAX - base)
        return toff_t(-1);
    f->pos = base + off;
    return f->pos;
}

int CloseProc(thandle_t) {
    return 0;
}
toff_t SizeProc(thandle_t h) {
    return static_cast<MemoryFile*>(h)->data.size();
}
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
struct OptionsFree {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

std::unique_ptr<TIFF, TiffCloser> OpenMemory(MemoryFile& file) {
    std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Quiet, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(kMaxDecodedPixels) * 4);
    return std::unique_ptr<TIFF, TiffCloser>(
        TIFFClientOpenExt("memory", "rm", &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                          nullptr, nullptr, options.get()));
}

int ToDpi(float value, std::uint16_t unit) {
    if (!std::isfinite(value) || value <= 0 || value > 1e6f)
        return 0;
    return int(std::lround(unit == RESUNIT_CENTIMETER ? value * 2.54 : value));
}

} // namespace

std::optional<TPDFImageSource> TiffImageSource(std::span<const std::uint8_t> data, int page,
                                               std::uint64_t maxPixels) {
    MemoryFile file{data};
    auto tif = OpenMemory(file);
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
