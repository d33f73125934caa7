#pragma once
// Baseline JPEG encoding of a bitmap, as the PDF engine embeds it.

#include "imageinput/image_bitmap.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zembrask::image {

enum class TJPEGColorspace : int { jpegGRAYSCALE, jpegRGB, jpegYCbCr };
using enum TJPEGColorspace;
enum class TJPEGDctMethod : int { jpegISLOW, jpegIFAST, jpegFLOAT };
using enum TJPEGDctMethod;
// Sampling of the luminance component: 2 x 2, 2 x 1, 1 x 1; chrominance is always 1 x 1.
enum class TJPEGChromaSubsampling : int { jpegHIGH, jpegMEDIUM, jpegNONE };
using enum TJPEGChromaSubsampling;

// One saved JPEG segment: its marker code (0xE0 + n for APPn, 0xFE for COM) and its payload
// without the marker and length bytes.
struct TJpegSegment {
    std::uint8_t Marker = 0;
    std::vector<std::uint8_t> Data;
    friend bool operator==(const TJpegSegment&, const TJpegSegment&) = default;
};

// What a reader kept of the JPEG file it loaded, for writing it back (the watermark).
// A new writer has none of it.
struct TJpegCarriedData {
    // Segments saved while reading (APPn, COM). JFIF APP0 and APP14 segments are never
    // written back: the encoder writes its own header.
    std::vector<TJpegSegment> JPEG_MarkerList;
    // IPTC-NAA records; written as a Photoshop APP13 resource when the list holds no APP13.
    std::vector<std::uint8_t> IPTC;
    // The EXIF block: TIFF-structured data, with or without its leading "Exif\0\0". Replaces
    // every EXIF APP1 segment of the list.
    std::vector<std::uint8_t> EXIF;
    // The XMP packet. Every XMP APP1 segment of the list is dropped; this one is written.
    std::string XMP;
};

// The writing parameters, with the values of a new writer. The readers' parameter set
// derives from this, so a reader that loaded a JPEG hands its own density and segments on.
struct TJpegWriteParams {
    int JPEG_Quality = 80; // clamped to 1..100
    TJPEGColorspace JPEG_ColorSpace = jpegYCbCr;
    TJPEGDctMethod JPEG_DCTMethod = jpegISLOW;
    TJPEGChromaSubsampling JPEG_ChromaSubsampling = jpegHIGH;
    bool JPEG_OptimalHuffman = false;
    int JPEG_Smooth = 0; // 0..100
    bool JPEG_Progressive = false;
    int DpiX = kDefaultDpi; // JFIF density, dots per inch; 300 when 0
    int DpiY = kDefaultDpi;
    TJpegCarriedData JPEG_Carried;
};

// A libjpeg failure while encoding, with libjpeg's message.
class EJpegException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends one complete JPEG file of `bitmap` to `stream` and reports in `aborting` whether
// the image was left unwritten or incomplete. A bitmap in a format other than pf24RGB and
// pf1g is first converted to pf24RGB in place. An empty bitmap sets `aborting` and writes
// nothing; libjpeg running out of rows only sets it; any other libjpeg error sets it and
// throws EJpegException, leaving what was written so far in `stream`.
void SaveToStreamJpeg(TImageBitmap& bitmap, const TJpegWriteParams& params,
                      std::vector<std::uint8_t>& stream, bool& aborting);

// The segments written after the JFIF header, in order: the carried data applied to the
// marker list as described above, sorted by marker code, EXIF first among the APP1s.
std::vector<TJpegSegment> CarriedSegments(const TJpegCarriedData& carried);

} // namespace zembrask::image
