#pragma once
// A blank page of Group 4 fax data in one strip, written row by row: a few bytes a row, so
// pages over the pixel limit cost the tests little disk and no memory.

#include <cstdint>
#include <filesystem>
#include <tiffio.h>
#include <vector>

namespace zembrask::test {

inline bool WriteBlankFaxPage(const std::filesystem::path& file, std::uint32_t width,
                              std::uint32_t height) {
    TIFF* tif = TIFFOpen(file.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 600.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 600.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    std::vector<std::uint8_t> row((width + 7) / 8, 0);
    bool ok = true;
    for (std::uint32_t y = 0; y < height && ok; ++y) {
        // A black frame, so the page is not all one colour.
        std::fill(row.begin(), row.end(), y < 8 || y + 8 >= height ? 0xFF : 0);
        row.front() |= 0x80;
        ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

} // namespace zembrask::test
