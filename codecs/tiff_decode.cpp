/*
 * Decodes one page of a TIFF held in memory and hands its rows to a TiffRowSink. TiffPageReader
 * opens the data, counts the pages and moves libtiff to a page with Select. Run clears the message
 * log, reads the page's tags and lets DecodeSelected pick a path: bilevel strips row by row; 8-bit
 * RGB, gray, palette, JPEG YCbCr and Lab strips converted to RGB, on several threads when the
 * strips allow; wide samples; or libtiff's RGBA interface for everything else. WatchedSink tells a
 * refusal by the sink apart from broken data, WholePage gathers all rows into a TiffImage, and
 * warnings come from the messages the memory file collected.
 */
#include "codecs/tiff_decode.h"

#include "codecs/tiff_memory.h"
#include "codecs/tiff_page_tags.h"
#include "codecs/tiff_strip_threads.h"
#include "codecs/tiff_wide_samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <tiffio.h>

namespace zembrask::codecs {
namespace {

// Adds libtiff's first reported error in parentheses when there is one, giving for example
// "corrupt TIFF data (...)".
std::string Reason(const TiffMemoryFile& f, const char* what) {
    return f.firstError.empty() ? std::string(what) : std::string(what) + " (" + f.firstError + ")";
}

bool IsBilevel(const TiffPageInfo& info) {
    return info.samplesPerPixel == 1 && info.bitsPerSample == 1 &&
           (info.photometric == PHOTOMETRIC_MINISWHITE ||
            info.photometric == PHOTOMETRIC_MINISBLACK);
}

// Rows reach the sink packed 8 pixels per byte with a set bit meaning white: MinIsWhite rows are
// inverted byte by byte. Example: width 10 needs a scanline size of 2; any other size refuses the
// page before Start.
bool DecodeBilevelStrips(TIFF* tif, const TiffPageInfo& info, TiffRowSink& sink) {
    const std::size_t rowBytes = (std::size_t(info.width) + 7) / 8;
    if (TIFFScanlineSize64(tif) != rowBytes || !sink.Start(info, TiffLayout::Bilevel))
        return false;
    std::vector<std::uint8_t> row(rowBytes);
    for (std::uint32_t y = 0; y < info.height; ++y) {
        if (TIFFReadScanline(tif, row.data(), y, 0) < 0)
            return false;
        if (info.photometric == PHOTOMETRIC_MINISWHITE)
            for (std::uint8_t& b : row)
                b = std::uint8_t(~b);
        if (!sink.Rows(row.data(), 1))
            return false;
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
    // Colour pages need exactly three samples and the others exactly one, so pages with extra
    // samples such as alpha go to the other paths.
    if (info.tiled || planar != PLANARCONFIG_CONTIG || info.samplesPerPixel != (colour ? 3 : 1))
        return false;
    switch (info.photometric) {
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        return info.bitsPerSample == 8;
    case PHOTOMETRIC_PALETTE:
        // Palette depths up to 8 bits are unpacked from the packed line by LineToRgb.
        return info.bitsPerSample <= 8;
    case PHOTOMETRIC_YCBCR:
        // YCbCr is taken only when JPEG-compressed, where the reader sets JPEGCOLORMODE_RGB and
        // gets RGB lines.
        return info.compression == COMPRESSION_JPEG && info.bitsPerSample == 8;
    case PHOTOMETRIC_CIELAB:
        return info.bitsPerSample == 8;
    default:
        return false;
    }
}

// CIE L*a*b* (8-bit L, signed 8-bit a and b, D65 white) to sRGB.
void LabToRgb(const std::uint8_t* lab, std::uint8_t* rgb) {
    // L is stored as 0..255 for 0..100; a and b are signed bytes.
    const double L = lab[0] * 100.0 / 255.0;
    const double a = static_cast<std::int8_t>(lab[1]), b = static_cast<std::int8_t>(lab[2]);
    const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    auto inv = [](double t) {
        return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29);
    };
    // Inverse Lab companding, scaled by the D65 white's X and Z, with Y as 1. Example: L byte 255
    // with a = b = 0 gives X 0.95047, Y 1, Z 1.08883, which is about 1 in each linear channel, so
    // 255, 255, 255.
    const double X = 0.95047 * inv(fx), Y = inv(fy), Z = 1.08883 * inv(fz);
    const double lin[3] = {3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z,
                           -0.9692660 * X + 1.8760108 * Y + 0.0415560 * Z,
                           0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z};
    for (int c = 0; c < 3; ++c) {
        // Out-of-gamut values are clipped to 0..1 before the sRGB transfer curve.
        double v = std::clamp(lin[c], 0.0, 1.0);
        v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        rgb[c] = static_cast<std::uint8_t>(std::lround(v * 255));
    }
}

// Fills a 256-entry RGB table from the first 2^bits colour map entries; the entries past them stay
// black.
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
        // If every entry is below 256, the map is used as is; otherwise each value's high byte is
        // used, so 0xFFFF becomes 255.
        const int shift = eightBit ? 0 : 8;
        rgb[i * 3] = std::uint8_t(r[i] >> shift);
        rgb[i * 3 + 1] = std::uint8_t(g[i] >> shift);
        rgb[i * 3 + 2] = std::uint8_t(b[i] >> shift);
    }
    return true;
}

// Writes info.width pixels as 3 bytes each to dst. RGB and YCbCr lines are already RGB and are
// copied whole.
void LineToRgb(const TiffPageInfo& info, const std::vector<std::uint8_t>& palette,
               const std::uint8_t* line, std::uint8_t* dst) {
    if (info.photometric == PHOTOMETRIC_RGB || info.photometric == PHOTOMETRIC_YCBCR) {
        std::memcpy(dst, line, std::size_t(info.width) * 3);
        return;
    }
    for (std::uint32_t x = 0; x < info.width; ++x, dst += 3) {
        switch (info.photometric) {
        case PHOTOMETRIC_PALETTE: {
            const int bits = info.bitsPerSample;
            std::size_t bit = std::size_t(x) * bits;
            // Indices are packed most significant bit first. Example with 4 bits: pixel 3 starts
            // at bit 12, which is byte 1 with a shift of 8 - 4 - 4 = 0, masked with 15.
            int index = (line[bit / 8] >> (8 - bits - int(bit % 8))) & ((1 << bits) - 1);
            std::memcpy(dst, &palette[std::size_t(index) * 3], 3);
            break;
        }
        case PHOTOMETRIC_MINISBLACK:
            dst[0] = dst[1] = dst[2] = line[x];
            break;
        case PHOTOMETRIC_MINISWHITE:
            // MinIsWhite gray is inverted, so a stored 0 becomes 255.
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

// Where the page's strips may be decoded on several threads.
struct StripThreading {
    TiffMemoryFile& file;
    int page = 0;
    std::uint64_t maxPixels = 0;  // of the handles, as Open took it
    std::uint64_t fromPixels = 0; // pages smaller than this are decoded on one thread
    unsigned threads = 0;         // 0: the processor's, up to four
};

// A strip a thread decodes at once, raw and as red, green, blue; larger ones are read row by
// row on one thread, so the strips waiting stay a few megabytes even with several thumbnails
// decoded at once.
constexpr std::uint64_t kMaxThreadedStripBytes = 4u << 20;

// The rows of an 8-bit page's strips decoded on several threads, as DecodeRowsDirectly's loop
// would give them; Unavailable when the page is too small or its strips too large for it.
TiffStripsResult RowStripsOnThreads(TIFF* tif, const TiffPageInfo& info,
                                    const std::vector<std::uint8_t>& palette,
                                    std::uint64_t lineSize, const StripThreading& threading,
                                    TiffRowSink& sink, std::string& reason) {
    std::uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // RowsPerStrip is clamped to 1..height, so strips is height divided by it, rounded up.
    // Example: 1000 rows at 64 per strip give 16 strips, the last with 40 rows.
    rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, info.height);
    const std::uint32_t strips = (info.height - 1) / rowsPerStrip + 1;
    const std::uint64_t rgbBytes = std::uint64_t(info.width) * 3 * rowsPerStrip;
    const bool raw = info.photometric != PHOTOMETRIC_RGB && info.photometric != PHOTOMETRIC_YCBCR;
    // Bytes one strip needs on a thread: its RGB rows plus, for samples that need converting, its
    // raw lines. Example: 2000-pixel-wide gray at 64 rows needs 384,000 + 128,000 = 512,000 bytes.
    const std::uint64_t stripBytes = rgbBytes + (raw ? lineSize * rowsPerStrip : 0);
    // Unavailable sends the caller to its row loop in three cases: the page is below fromPixels,
    // the strip count differs from what RowsPerStrip implies, or a strip would exceed
    // kMaxThreadedStripBytes.
    if (std::uint64_t(info.width) * info.height < threading.fromPixels ||
        TIFFNumberOfStrips(tif) != strips || stripBytes > kMaxThreadedStripBytes)
        return TiffStripsResult::Unavailable;
    // A thread count of 0 means the processor count, clamped to 1..4.
    const TiffStripPlan plan{threading.file.data, threading.page, threading.maxPixels, strips,
                             threading.threads > 0
                                 ? threading.threads
                                 : std::clamp(std::thread::hardware_concurrency(), 1u, 4u)};
    // Runs on each thread's own handle: it sets the same JPEG colour mode as the caller's handle
    // and requires the same line size, so every handle decodes the same way.
    const auto prepare = [&](TIFF* t) {
        if (info.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        return std::uint64_t(TIFFScanlineSize64(t)) == lineSize;
    };
    const auto rowsOf = [&](std::uint32_t s) {
        return std::min(rowsPerStrip, info.height - s * rowsPerStrip);
    };
    // Raw samples other than red, green, blue are decoded behind the room of their rows.
    const auto decode = [&](TIFF* t, std::uint32_t s, std::vector<std::uint8_t>& out) {
        const std::uint32_t rows = rowsOf(s);
        const std::size_t rgbRow = std::size_t(info.width) * 3;
        // The RGB rows fill exactly the bytes before rawAt, so converting line y never overwrites
        // raw lines not yet converted.
        const std::size_t rawAt = raw ? rgbRow * rows : 0;
        const tmsize_t want = tmsize_t(lineSize * rows);
        out.resize(rawAt + std::size_t(want));
        // A short read, as from a truncated strip, fails that strip.
        if (TIFFReadEncodedStrip(t, s, out.data() + rawAt, want) != want)
            return false;
        for (std::uint32_t y = 0; raw && y < rows; ++y)
            LineToRgb(info, palette, out.data() + rawAt + y * lineSize, out.data() + y * rgbRow);
        return true;
    };
    std::uint32_t next = 0;
    // take counts strips as it is called, so it needs them delivered in order from strip 0 to get
    // each strip's row count.
    const auto take = [&](const std::vector<std::uint8_t>& rows) {
        return sink.Rows(rows.data(), rowsOf(next++));
    };
    return DecodeStripsOnThreads(plan, prepare, decode, take, threading.file, reason);
}

// Reads the palette if there is one and checks the line size, then starts the sink with the Rgb
// layout. Threaded strips are tried first, and only Unavailable falls back to reading one line at
// a time.
bool DecodeRowsDirectly(TIFF* tif, const TiffPageInfo& info, TiffRowSink& sink,
                        const StripThreading& threading, std::string& reason) {
    if (info.photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    std::vector<std::uint8_t> palette;
    if (info.photometric == PHOTOMETRIC_PALETTE && !ReadPalette(tif, info.bitsPerSample, palette))
        return false;
    const std::uint64_t lineSize = TIFFScanlineSize64(tif);
    // The packed size of one line. Example: a 4-bit palette at width 5 is 20 bits, so 3 bytes.
    const std::uint64_t expected =
        (std::uint64_t(info.width) * info.samplesPerPixel * info.bitsPerSample + 7) / 8;
    if (lineSize != expected || !sink.Start(info, TiffLayout::Rgb))
        return false;
    const TiffStripsResult threaded =
        RowStripsOnThreads(tif, info, palette, lineSize, threading, sink, reason);
    // A threaded result is final, because retrying row by row could hand the sink rows it already
    // has.
    if (threaded != TiffStripsResult::Unavailable)
        return threaded == TiffStripsResult::Done;
    std::vector<std::uint8_t> line(lineSize), rgb(std::size_t(info.width) * 3);
    for (std::uint32_t y = 0; y < info.height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return false;
        LineToRgb(info, palette, line.data(), rgb.data());
        if (!sink.Rows(rgb.data(), 1))
            return false;
    }
    return true;
}

// RGBA pixels (premultiplied by libtiff) of one band as the layout's rows.
void BandToLayout(const std::vector<std::uint32_t>& raster, std::size_t pixels, TiffLayout layout,
                  std::uint32_t width, std::vector<std::uint8_t>& out) {
    if (layout == TiffLayout::Bilevel) {
        // Bilevel rows set a bit, most significant first, where green is 128 or more, matching
        // DecodeBilevelStrips, where a set bit is white. Example at width 10: pixel 13 is row 1,
        // column 3, so bit 0x10 of byte 2.
        const std::size_t rowBytes = (std::size_t(width) + 7) / 8;
        out.assign(rowBytes * (pixels / width), 0);
        for (std::size_t i = 0; i < pixels; ++i)
            if (TIFFGetG(raster[i]) >= 128)
                out[rowBytes * (i / width) + (i % width) / 8] |=
                    std::uint8_t(0x80 >> (i % width % 8));
        return;
    }
    const bool alpha = layout == TiffLayout::Rgba;
    const int n = alpha ? 4 : 3;
    out.resize(pixels * n);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t p = raster[i];
        std::uint8_t* d = &out[i * n];
        d[0] = std::uint8_t(TIFFGetR(p)), d[1] = std::uint8_t(TIFFGetG(p));
        d[2] = std::uint8_t(TIFFGetB(p));
        if (!alpha)
            continue;
        // libtiff hands out premultiplied colour; undo it.
        const unsigned a = TIFFGetA(p);
        d[3] = std::uint8_t(a);
        // Premultiplication is undone with rounding: colour 100 at alpha 128 gives (25500 + 64) /
        // 128 = 199. Alpha 0 and 255 leave the colour unchanged.
        for (int c = 0; c < 3 && a > 0 && a < 255; ++c)
            d[c] = std::uint8_t(std::min(255u, (d[c] * 255u + a / 2) / a));
    }
}

// Rows libtiff's RGBA interface is asked for at once: whole strips or a row of tiles, as it
// decodes each strip or tile whole, and at least 64 rows so small strips are read in one go.
std::uint32_t RgbaBandRows(TIFF* tif, const TiffPageInfo& info) {
    std::uint32_t unit = 0;
    if (info.tiled)
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    unit = std::clamp<std::uint32_t>(unit, 1, info.height);
    // No more than the height, so it fits.
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(info.height, std::uint64_t(unit) * std::max(1u, 64 / unit)));
}

// Calls TIFFRGBAImageEnd only if Begin succeeded, on every return from DecodeThroughRgba.
struct RgbaImage {
    TIFFRGBAImage img{};
    bool begun = false;
    ~RgbaImage() {
        if (begun)
            TIFFRGBAImageEnd(&img);
    }
};

bool DecodeThroughRgba(TIFF* tif, const TiffPageInfo& info, TiffRowSink& sink, std::string& reason,
                       const TiffMemoryFile& file, std::uint64_t maxBandPixels) {
    char message[1024] = "";
    RgbaImage rgba;
    // The assignment inside the condition records whether Begin succeeded, so RgbaImage ends the
    // image only then.
    if (!TIFFRGBAImageOK(tif, message) ||
        !(rgba.begun = TIFFRGBAImageBegin(&rgba.img, tif, 1, message))) {
        reason = std::string("unsupported TIFF image (") + message + ")";
        return false;
    }
    // Asking for the stored orientation keeps the rows as stored.
    rgba.img.req_orientation = rgba.img.orientation;
    const std::uint32_t band = RgbaBandRows(tif, info);
    // Only one band's raster is held at a time, so it is the band, not the page, that is checked
    // against maxBandPixels.
    if (!PixelCountAllowed(info.width, band, maxBandPixels)) {
        reason = "image too large (" + std::to_string(info.width) + "x" +
                 std::to_string(info.height) + " pixels)";
        return false;
    }
    // Bilevel pages keep one bit per pixel even on this path, and pages with alpha keep their
    // alpha.
    const TiffLayout layout = IsBilevel(info)  ? TiffLayout::Bilevel
                              : rgba.img.alpha ? TiffLayout::Rgba
                                               : TiffLayout::Rgb;
    if (!sink.Start(info, layout))
        return false;
    std::vector<std::uint32_t> raster(std::size_t(info.width) * band);
    std::vector<std::uint8_t> rows;
    for (std::uint32_t y0 = 0; y0 < info.height; y0 += band) {
        const std::uint32_t count = std::min(band, info.height - y0);
        // Each call decodes rows y0 to y0 + count - 1 into the start of raster.
        rgba.img.row_offset = int(y0);
        rgba.img.col_offset = 0;
        if (!TIFFRGBAImageGet(&rgba.img, raster.data(), info.width, count)) {
            reason = Reason(file, "corrupt TIFF data");
            return false;
        }
        BandToLayout(raster, std::size_t(info.width) * count, layout, info.width, rows);
        if (!sink.Rows(rows.data(), count))
            return false;
    }
    return true;
}

// Messages that only say the directory was untidy (unknown or unsorted tags, defaults
// assumed) are no news about the picture.
bool IsDirectoryNoise(const TiffMemoryFile::Message& m) {
    // Errors never count as noise. Warnings do when their module name begins with one of these
    // directory-reading functions.
    if (m.error)
        return false;
    for (const char* prefix : {"TIFFReadDirectory", "TIFFFetch", "TIFFReadCustomDirectory",
                               "TIFFAdvanceDirectory", "_TIFFVSetField", "TIFFReadDirEntry"})
        if (m.module.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// Keeps the first 10 messages that are not noise and folds the rest, together with the dropped
// ones, into one line. Example: 14 messages with 3 dropped give 10 lines plus "7 more TIFF
// warnings".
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

// Passes rows on and notes whether the sink, rather than the data, stopped the decode.
class WatchedSink final : public TiffRowSink {
public:
    explicit WatchedSink(TiffRowSink& inner) : inner_(inner) {}
    bool Start(const TiffPageInfo& info, TiffLayout layout) override {
        return Note(inner_.Start(info, layout));
    }
    bool Rows(const std::uint8_t* samples, std::uint32_t count) override {
        return Note(inner_.Rows(samples, count));
    }
    bool stopped = false;

private:
    bool Note(bool go) {
        // Once the sink has refused, stopped stays true, so a later failure is still put down to
        // the sink.
        stopped = stopped || !go;
        return go;
    }
    TiffRowSink& inner_;
};

// The codec and the page size are checked before any decoding. Then the paths are tried in order:
// untiled bilevel strips, direct rows, wide samples, and finally the RGBA interface.
bool DecodeSelected(TIFF* tif, const StripThreading& threading, const TiffPageInfo& info,
                    TiffRowSink& rows, std::string& reason, std::uint64_t maxPagePixels) {
    const TiffMemoryFile& file = threading.file;
    // The maxPixels given to Open bounds each RGBA band, while maxPagePixels bounds the whole
    // page.
    const std::uint64_t maxBandPixels = threading.maxPixels;
    if (!TIFFIsCODECConfigured(info.compression)) {
        reason = "unsupported TIFF compression " + std::to_string(info.compression);
        return false;
    }
    if (!PixelCountAllowed(info.width, info.height, maxPagePixels)) {
        reason = "image too large (" + std::to_string(info.width) + "x" +
                 std::to_string(info.height) + " pixels)";
        return false;
    }
    WatchedSink sink(rows);
    bool ok = false;
    if (IsBilevel(info) && !info.tiled) {
        ok = DecodeBilevelStrips(tif, info, sink);
    } else if (CanReadRowsDirectly(tif, info)) {
        ok = DecodeRowsDirectly(tif, info, sink, threading, reason);
    } else if (HasWideSamples(tif, info)) {
        ok = sink.Start(info, info.hasAlpha ? TiffLayout::Rgba : TiffLayout::Rgb) &&
             DecodeWideSamples(tif, info, info.hasAlpha,
                               [&](const std::uint8_t* row) { return sink.Rows(row, 1); });
    } else {
        ok = DecodeThroughRgba(tif, info, sink, reason, file, maxBandPixels);
    }
    // A failure with no reason set, and not caused by the sink, is reported as corrupt data
    // together with libtiff's first error.
    if (!ok && !sink.stopped && reason.empty())
        reason = Reason(file, "corrupt TIFF data");
    return ok;
}

// Gathers the rows into one TiffImage.
class WholePage final : public TiffRowSink {
public:
    explicit WholePage(TiffImage& out) : out_(out) {}
    bool Start(const TiffPageInfo& info, TiffLayout layout) override {
        out_.info = info;
        out_.layout = layout;
        // Example: Rgba at width 100 is 400 bytes per row, and a bilevel page at width 10 is 2.
        rowBytes_ = layout == TiffLayout::Bilevel
                        ? (std::size_t(info.width) + 7) / 8
                        : std::size_t(info.width) * (layout == TiffLayout::Rgba ? 4 : 3);
        out_.samples.clear();
        // The whole page is reserved up front; each Rows call then appends count rows of
        // rowBytes_.
        out_.samples.reserve(rowBytes_ * info.height);
        return true;
    }
    bool Rows(const std::uint8_t* samples, std::uint32_t count) override {
        out_.samples.insert(out_.samples.end(), samples, samples + rowBytes_ * count);
        return true;
    }

private:
    TiffImage& out_;
    std::size_t rowBytes_ = 0;
};

} // namespace

void ReadTiffPageTags(TIFF* tif, TiffPageInfo& info) {
    info = TiffPageInfo{};
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &info.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &info.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &info.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &info.samplesPerPixel);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &info.compression);
    // With no Photometric tag, three or more samples are read as RGB and fewer as MinIsWhite.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &info.photometric))
        info.photometric = info.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    std::uint16_t orientation = 1;
    if (TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation))
        info.orientation = orientation;
    info.tiled = TIFFIsTiled(tif);
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    // Only the first extra sample decides alpha, whether associated or unassociated.
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 && extra)
        info.hasAlpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
    float x = 0, y = 0;
    // Resolution counts only when both X and Y are present.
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
    // tif_ is released before file_ is replaced, because the handle was opened on the old memory
    // file. If opening fails, tif_ stays empty and Run reports "not a TIFF file".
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
        // current_ becomes -1 after a failed move, so the next Select walks from the start.
        current_ = ok ? page : -1;
        decoded_ = false;
        if (ok)
            return true;
    }
    // Reached both for a page outside 0..pageCount_-1 and for a failed move.
    reason = Reason(*file_, ("TIFF page " + std::to_string(page) + " not found").c_str());
    return false;
}

bool TiffPageReader::ReadInfo(int page, TiffPageInfo& info, std::string& reason) {
    if (!tif_ || !Select(page, reason))
        return false;
    ReadTiffPageTags(tif_->tif.get(), info);
    return true;
}

bool TiffPageReader::Run(int page, TiffRowSink& sink, std::uint64_t maxPagePixels,
                         std::vector<std::string>& warnings, std::string& reason) {
    if (!tif_) {
        reason = "not a TIFF file";
        return false;
    }
    // The log is cleared before Select, so both the warnings and the first error belong to this
    // page.
    file_->firstError.clear();
    file_->messages.clear();
    file_->messagesDropped = 0;
    if (!Select(page, reason))
        return false;
    TIFF* tif = tif_->tif.get();
    TiffPageInfo info;
    ReadTiffPageTags(tif, info);
    // The page is marked decoded before decoding, so even a failed decode makes the next Select of
    // it read its directory again.
    decoded_ = true;
    const StripThreading threading{*file_, page, maxPixels_, threadedFromPixels_, stripThreads_};
    if (!DecodeSelected(tif, threading, info, sink, reason, maxPagePixels))
        return false;
    warnings = PageWarnings(*file_);
    return true;
}

bool TiffPageReader::Decode(int page, TiffImage& image, std::string& reason) {
    // The image is filled locally and moved out only on success, so image is left untouched on
    // failure.
    TiffImage out;
    out.pageCount = pageCount_;
    WholePage sink(out);
    if (!Run(page, sink, maxPixels_, out.warnings, reason))
        return false;
    image = std::move(out);
    return true;
}

bool TiffPageReader::DecodeRows(int page, TiffRowSink& sink, std::vector<std::string>& warnings,
                                std::string& reason) {
    // A streamed decode bounds the page by kStreamedMaxPixels, while each band stays bound by
    // Open's limit.
    return Run(page, sink, kStreamedMaxPixels, warnings, reason);
}

int CountTiffPages(std::span<const std::uint8_t> data) {
    TiffMemoryFile file{data};
    TiffPtr tif = OpenTiffInMemory(file, kDefaultMaxPixels);
    // Returns 0 when the data does not open as a TIFF.
    return tif ? int(std::min<tdir_t>(TIFFNumberOfDirectories(tif.get()), 1u << 30)) : 0;
}

bool ReadTiffPageInfo(std::span<const std::uint8_t> data, int page, TiffPageInfo& info,
                      int& pageCount, std::string& reason) {
    TiffPageReader reader;
    if (!reader.Open(data, kDefaultMaxPixels, reason))
        return false;
    // pageCount is set even when the page itself is not found.
    pageCount = reader.pageCount();
    return reader.ReadInfo(page, info, reason);
}

bool DecodeTiffPage(std::span<const std::uint8_t> data, int page, TiffImage& image,
                    std::string& reason, std::uint64_t maxPixels) {
    TiffPageReader reader;
    return reader.Open(data, maxPixels, reason) && reader.Decode(page, image, reason);
}

} // namespace zembrask::codecs
