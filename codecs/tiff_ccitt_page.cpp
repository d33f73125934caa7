#include "codecs/tiff_ccitt_page.h"

#include "codecs/tiff_memory.h"
#include "codecs/tiff_page_tags.h"

#include <vector>

namespace zembrask::codecs {
namespace {

bool IsSingleStripBilevel(TIFF* tif, const TiffPageInfo& info, std::uint64_t maxPixels) {
    const bool oneBit =
        info.samplesPerPixel == 1 && info.bitsPerSample == 1 &&
        (info.photometric == PHOTOMETRIC_MINISWHITE || info.photometric == PHOTOMETRIC_MINISBLACK);
    const bool fax =
        info.compression == COMPRESSION_CCITTFAX3 || info.compression == COMPRESSION_CCITTFAX4;
    return oneBit && fax && !info.tiled && !info.hasAlpha &&
           PixelCountAllowed(info.width, info.height, maxPixels) && TIFFNumberOfStrips(tif) == 1;
}

// K as the options tag describes the coding; false for uncompressed mode, which a PDF's
// decoder need not know, and for fill bits before each end-of-line, which PDF readers align
// in different ways (EncodedByteAlign).
bool CodingOf(TIFF* tif, const TiffPageInfo& info, CcittData& out) {
    std::uint32_t options = 0;
    if (info.compression == COMPRESSION_CCITTFAX4) {
        TIFFGetField(tif, TIFFTAG_GROUP4OPTIONS, &options);
        out.k = -1;
        return (options & GROUP4OPT_UNCOMPRESSED) == 0;
    }
    TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &options);
    // Any number of 2-D rows may follow a 1-D one: the tag bit after each end-of-line says.
    out.k =
        options & GROUP3OPT_2DENCODING ? int(std::min<std::uint32_t>(info.height, 1u << 30)) : 0;
    return (options & (GROUP3OPT_UNCOMPRESSED | GROUP3OPT_FILLBITS)) == 0;
}

constexpr std::uint32_t kStopCheckRows = 256;

// libtiff decodes the strip to the last row without a word: no rows are missing or broken.
// One row at a time, so a page of any size costs one row of memory; `stop` is asked every
// few hundred rows.
bool DecodesCleanly(TIFF* tif, TiffMemoryFile& file, const TiffPageInfo& info,
                    const std::function<bool()>& stop) {
    const std::uint64_t rowBytes = (std::uint64_t(info.width) + 7) / 8;
    if (TIFFScanlineSize64(tif) != rowBytes)
        return false;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
    file.messages.clear();
    file.firstError.clear();
    file.messagesDropped = 0;
    for (std::uint32_t y = 0; y < info.height; ++y) {
        if (y % kStopCheckRows == 0 && stop && stop())
            return false;
        if (TIFFReadScanline(tif, row.data(), y, 0) < 0 || !file.messages.empty() ||
            file.messagesDropped != 0)
            return false;
    }
    return true;
}

bool ReadRawStrip(TIFF* tif, std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
    const std::uint64_t count = TIFFGetStrileByteCount(tif, 0);
    if (count == 0 || count > data.size())
        return false;
    out.resize(static_cast<std::size_t>(count));
    if (TIFFReadRawStrip(tif, 0, out.data(), tmsize_t(count)) != tmsize_t(count))
        return false;
    std::uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    if (fillOrder == FILLORDER_LSB2MSB)
        TIFFReverseBits(out.data(), tmsize_t(out.size()));
    return true;
}

} // namespace

bool ReadTiffCcittPage(std::span<const std::uint8_t> data, std::uint64_t maxPixels,
                       TiffPageInfo& info, CcittData& out, const std::function<bool()>& stop) {
    TiffMemoryFile file{data};
    TiffPtr tif = OpenTiffInMemory(file, maxPixels);
    if (!tif)
        return false;
    ReadTiffPageTags(tif.get(), info);
    CcittData ccitt;
    if (!IsSingleStripBilevel(tif.get(), info, maxPixels) || !CodingOf(tif.get(), info, ccitt) ||
        !DecodesCleanly(tif.get(), file, info, stop) || !ReadRawStrip(tif.get(), data, ccitt.bytes))
        return false;
    ccitt.width = info.width;
    ccitt.height = info.height;
    // The fax codes name runs white and black; with black as zero the "black" runs are white.
    ccitt.blackIs1 = info.photometric == PHOTOMETRIC_MINISBLACK;
    out = std::move(ccitt);
    return true;
}

} // namespace zembrask::codecs
