#include "codecs/tiff_decode.h"

#include "codecs/tiff_memory.h"
#include "codecs/tiff_page_tags.h"
#include "codecs/tiff_wide_samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tiffio.h>

namespace zembrask::codecs {
namespace {

std::string Reason(const TiffMemoryFile& f, const char* what) {
    return f.firstError.empty() ? std::string(what) : std::string(what) + " (" + f.firstError + ")";
}

bool IsBilevel(const TiffPageInfo& info) {
    return info.samplesPerPixel == 1 && info.bitsPerSample == 1 &&
           (info.photometric == PHOTOMETRIC_MINISWHITE ||
            info.photometric == PHOTOMETRIC_MINISBLACK);
}

bool DecodeBilevelStrips(TIFF* tif, const TiffPageInfo& info, TiffImage& out) {
    const std::size_t rowBytes = (std::size_t(info.width) + 7) / 8;
    if (TIFFScanlineSize64(tif) != rowBytes)
        return false;
    out.layout = TiffLayout::Bilevel;
    out.samples.assign(rowBytes * info.height, 0);
    for (std::uint32_t y = 0; y < info.height; ++y) {
        std::uint8_t* row = out.samples.data() + rowBytes * y;
        if (TIFFReadScanline(tif, row, y, 0) < 0)
            return false;
        if (info.photometric == PHOTOMETRIC_MINISWHITE)
            for (std::size_t i = 0; i < rowBytes; ++i)
                row[i] = std::uint8_t(~row[i]);
    }
    return true;
}

// 8-bit RGB, 8-bit gray and palette pages in strips, read row by row without a raster copy.
bool CanReadRowsDirectly(TIFF* tif, const TiffPageInfo& info) {
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    const bool colour = info.photometric == PHOTOMETRIC_RGB ||
                        info.photometric == PHOTOMETRIC_YCBCR ||
                        info.photometric == PHOTOMETRIC_CIELAB;
    if (info.tiled || planar != PLANARCONFIG_CONTIG || info.samplesPerPixel != (colour ? 3 : 1))
        return false;
    switch (info.photometric) {
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        return info.bitsPerSample == 8;
    case PHOTOMETRIC_PALETTE:
        return info.bitsPerSample <= 8;
    case PHOTOMETRIC_YCBCR:
        return info.compression == COMPRESSION_JPEG && info.bitsPerSample == 8;
    case PHOTOMETRIC_CIELAB:
        return info.bitsPerSample == 8;
    default:
        return false;
    }
}

// CIE L*a*b* (8-bit L, signed 8-bit a and b, D65 white) to sRGB.
void LabToRgb(const std::uint8_t* lab, std::uint8_t* rgb) {
    const double L = lab[0] * 100.0 / 255.0;
    const double a = static_cast<std::int8_t>(lab[1]), b = static_cast<std::int8_t>(lab[2]);
    const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    auto inv = [](double t) {
        return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29);
    };
    const double X = 0.95047 * inv(fx), Y = inv(fy), Z = 1.08883 * inv(fz);
    const double lin[3] = {3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z,
                           -0.9692660 * X + 1.8760108 * Y + 0.0415560 * Z,
                           0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z};
    for (int c = 0; c < 3; ++c) {
        double v = std::clamp(lin[c], 0.0, 1.0);
        v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        rgb[c] = static_cast<std::uint8_t>(std::lround(v * 255));
    }
}

bool ReadPalette(TIFF* tif, int bits, std::vector<std::uint8_t>& rgb) {
    std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b)
        return false;
    const std::size_t n = std::size_t(1) << bits;
    // Some writers store 8-bit values in the 16-bit colour map.
    bool eightBit = true;
    for (std::size_t i = 0; i < n; ++i)
        eightBit = eightBit && r[i] < 256 && g[i] < 256 && b[i] < 256;
    rgb.assign(256 * 3, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const int shift = eightBit ? 0 : 8;
        rgb[i * 3] = std::uint8_t(r[i] >> shift);
        rgb[i * 3 + 1] = std::uint8_t(g[i] >> shift);
        rgb[i * 3 + 2] = std::uint8_t(b[i] >> shift);
    }
    return true;
}

bool DecodeRowsDirectly(TIFF* tif, const TiffPageInfo& info, TiffImage& out) {
    if (info.photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    std::vector<std::uint8_t> palette;
    if (info.photometric == PHOTOMETRIC_PALETTE && !ReadPalette(tif, info.bitsPerSample, palette))
        return false;
    const std::uint64_t lineSize = TIFFScanlineSize64(tif);
    const std::uint64_t expected =
        (std::uint64_t(info.width) * info.samplesPerPixel * info.bitsPerSample + 7) / 8;
    if (lineSize != expected)
        return false;
    std::vector<std::uint8_t> line(lineSize);
    out.layout = TiffLayout::Rgb;
    out.samples.assign(std::size_t(info.width) * info.height * 3, 0);
    for (std::uint32_t y = 0; y < info.height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return false;
        std::uint8_t* dst = out.samples.data() + std::size_t(y) * info.width * 3;
        for (std::uint32_t x = 0; x < info.width; ++x, dst += 3) {
            switch (info.photometric) {
            case PHOTOMETRIC_PALETTE: {
                const int bits = info.bitsPerSample;
                std::size_t bit = std::size_t(x) * bits;
                int index = (line[bit / 8] >> (8 - bits - int(bit % 8))) & ((1 << bits) - 1);
                std::memcpy(dst, &palette[std::size_t(index) * 3], 3);
                break;
            }
            case PHOTOMETRIC_MINISBLACK:
                dst[0] = dst[1] = dst[2] = line[x];
                break;
            case PHOTOMETRIC_MINISWHITE:
                dst[0] = dst[1] = dst[2] = std::uint8_t(255 - line[x]);
                break;
            case PHOTOMETRIC_CIELAB:
                LabToRgb(&line[std::size_t(x) * 3], dst);
                break;
            default:
                std::memcpy(dst, &line[std::size_t(x) * 3], 3);
            }
        }
    }
    return true;
}

bool DecodeThroughRgba(TIFF* tif, const TiffPageInfo& info, TiffImage& out, std::string& reason,
                       const TiffMemoryFile& file) {
    char message[1024] = "";
    if (!TIFFRGBAImageOK(tif, message)) {
        reason = std::string("unsupported TIFF image (") + message + ")";
        return false;
    }
    TIFFRGBAImage img;
    if (!TIFFRGBAImageBegin(&img, tif, 1, message)) {
        reason = std::string("unsupported TIFF image (") + message + ")";
        return false;
    }
    // Asking for the stored orientation keeps the rows as stored.
    img.req_orientation = img.orientation;
    std::vector<std::uint32_t> raster(std::size_t(info.width) * info.height);
    const int ok = TIFFRGBAImageGet(&img, raster.data(), info.width, info.height);
    const bool alpha = img.alpha != 0;
    TIFFRGBAImageEnd(&img);
    if (!ok) {
        reason = Reason(file, "corrupt TIFF data");
        return false;
    }
    if (IsBilevel(info)) {
        const std::size_t rowBytes = (std::size_t(info.width) + 7) / 8;
        out.layout = TiffLayout::Bilevel;
        out.samples.assign(rowBytes * info.height, 0);
        for (std::uint32_t y = 0; y < info.height; ++y)
            for (std::uint32_t x = 0; x < info.width; ++x)
                if (TIFFGetG(raster[std::size_t(y) * info.width + x]) >= 128)
                    out.samples[rowBytes * y + x / 8] |= std::uint8_t(0x80 >> (x % 8));
        return true;
    }
    out.layout = alpha ? TiffLayout::Rgba : TiffLayout::Rgb;
    const int n = alpha ? 4 : 3;
    out.samples.resize(raster.size() * n);
    for (std::size_t i = 0; i < raster.size(); ++i) {
        const std::uint32_t p = raster[i];
        std::uint8_t* d = &out.samples[i * n];
        d[0] = std::uint8_t(TIFFGetR(p)), d[1] = std::uint8_t(TIFFGetG(p));
        d[2] = std::uint8_t(TIFFGetB(p));
        if (!alpha)
            continue;
        // libtiff hands out premultiplied colour; undo it.
        const unsigned a = TIFFGetA(p);
        d[3] = std::uint8_t(a);
        for (int c = 0; c < 3 && a > 0 && a < 255; ++c)
            d[c] = std::uint8_t(std::min(255u, (d[c] * 255u + a / 2) / a));
    }
    return true;
}

// Messages that only say the directory was untidy (unknown or unsorted tags, defaults
// assumed) are no news about the picture.
bool IsDirectoryNoise(const TiffMemoryFile::Message& m) {
    if (m.error)
        return false;
    for (const char* prefix : {"TIFFReadDirectory", "TIFFFetch", "TIFFReadCustomDirectory",
                               "TIFFAdvanceDirectory", "_TIFFVSetField", "TIFFReadDirEntry"})
        if (m.module.rfind(prefix, 0) == 0)
            return true;
    return false;
}

std::vector<std::string> PageWarnings(const TiffMemoryFile& file) {
    constexpr std::size_t kReported = 10;
    std::vector<std::string> out;
    std::size_t more = file.messagesDropped;
    for (const TiffMemoryFile::Message& m : file.messages) {
        if (IsDirectoryNoise(m))
            continue;
        if (out.size() == kReported) {
            ++more;
            continue;
        }
        out.push_back("TIFF data damaged: " + m.text);
    }
    if (more > 0)
        out.push_back(std::to_string(more) + " more TIFF warnings");
    return out;
}

bool DecodeSelected(TIFF* tif, const TiffMemoryFile& file, TiffImage& out, std::string& reason,
                    std::uint64_t maxPixels) {
    const TiffPageInfo& info = out.info;
    if (!TIFFIsCODECConfigured(info.compression)) {
        reason = "unsupported TIFF compression " + std::to_string(info.compression);
        return false;
    }
    if (!PixelCountAllowed(info.width, info.height, maxPixels)) {
        reason = "image too large (" + std::to_string(info.width) + "x" +
                 std::to_string(info.height) + " pixels)";
        return false;
    }
    bool ok = false;
    if (IsBilevel(info) && !info.tiled) {
        ok = DecodeBilevelStrips(tif, info, out);
    } else if (CanReadRowsDirectly(tif, info)) {
        ok = DecodeRowsDirectly(tif, info, out);
    } else if (HasWideSamples(tif, info)) {
        out.layout = info.hasAlpha ? TiffLayout::Rgba : TiffLayout::Rgb;
        ok = DecodeWideSamples(tif, info, info.hasAlpha, out.samples);
    } else {
        return DecodeThroughRgba(tif, info, out, reason, file);
    }
    if (!ok)
        reason = Reason(file, "corrupt TIFF data");
    return ok;
}

} // namespace

void ReadTiffPageTags(TIFF* tif, TiffPageInfo& info) {
    info = TiffPageInfo{};
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &info.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &info.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &info.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &info.samplesPerPixel);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &info.compression);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &info.photometric))
        info.photometric = info.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    std::uint16_t orientation = 1;
    if (TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation))
        info.orientation = orientation;
    info.tiled = TIFFIsTiled(tif);
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 && extra)
        info.hasAlpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
    float x = 0, y = 0;
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y)) {
        info.hasResolution = true;
        info.xResolution = x;
        info.yResolution = y;
    }
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &info.resolutionUnit);
}

struct TiffPageReader::Handle {
    TiffPtr tif;
};

TiffPageReader::TiffPageReader() = default;
TiffPageReader::~TiffPageReader() = default;

bool TiffPageReader::Open(std::span<const std::uint8_t> data, std::uint64_t maxPixels,
                          std::string& reason) {
    tif_.reset();
    file_ = std::make_unique<TiffMemoryFile>(data);
    auto handle = std::make_unique<Handle>();
    handle->tif = OpenTiffInMemory(*file_, maxPixels);
    if (!handle->tif) {
        reason = "not a TIFF file";
        return false;
    }
    tif_ = std::move(handle);
    maxPixels_ = maxPixels;
    current_ = 0;
    decoded_ = false;
    // Counting follows the offsets only; the first page stays the current one.
    pageCount_ = int(std::min<tdir_t>(TIFFNumberOfDirectories(tif_->tif.get()), 1u << 30));
    return true;
}

bool TiffPageReader::Select(int page, std::string& reason) {
    TIFF* tif = tif_->tif.get();
    if (page >= 0 && page < pageCount_) {
        // A page not decoded yet is ready as it is; one decoded before is read afresh.
        if (page == current_ && !decoded_)
            return true;
        // The next page is one step along the chain; any other is a walk from the start.
        const bool ok = page == current_ + 1 && current_ >= 0 ? TIFFReadDirectory(tif) == 1
                                                              : TIFFSetDirectory(tif, tdir_t(page));
        current_ = ok ? page : -1;
        decoded_ = false;
        if (ok)
            return true;
    }
    reason = Reason(*file_, ("TIFF page " + std::to_string(page) + " not found").c_str());
    return false;
}

bool TiffPageReader::ReadInfo(int page, TiffPageInfo& info, std::string& reason) {
    if (!tif_ || !Select(page, reason))
        return false;
    ReadTiffPageTags(tif_->tif.get(), info);
    return true;
}

bool TiffPageReader::Decode(int page, TiffImage& image, std::string& reason) {
    if (!tif_) {
        reason = "not a TIFF file";
        return false;
    }
    file_->firstError.clear();
    file_->messages.clear();
    file_->messagesDropped = 0;
    TiffImage out;
    out.pageCount = pageCount_;
    if (!Select(page, reason))
        return false;
    TIFF* tif = tif_->tif.get();
    ReadTiffPageTags(tif, out.info);
    decoded_ = true;
    if (!DecodeSelected(tif, *file_, out, reason, maxPixels_))
        return false;
    out.warnings = PageWarnings(*file_);
    image = std::move(out);
    return true;
}

int CountTiffPages(std::span<const std::uint8_t> data) {
    TiffMemoryFile file{data};
    TiffPtr tif = OpenTiffInMemory(file, kDefaultMaxPixels);
    return tif ? int(std::min<tdir_t>(TIFFNumberOfDirectories(tif.get()), 1u << 30)) : 0;
}

bool ReadTiffPageInfo(std::span<const std::uint8_t> data, int page, TiffPageInfo& info,
                      int& pageCount, std::string& reason) {
    TiffPageReader reader;
    if (!reader.Open(data, kDefaultMaxPixels, reason))
        return false;
    pageCount = reader.pageCount();
    return reader.ReadInfo(page, info, reason);
}

bool DecodeTiffPage(std::span<const std::uint8_t> data, int page, TiffImage& image,
                    std::string& reason, std::uint64_t maxPixels) {
    TiffPageReader reader;
    return reader.Open(data, maxPixels, reason) && reader.Decode(page, image, reason);
}

} // namespace zembrask::codecs
