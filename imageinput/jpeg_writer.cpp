/*
 * Encodes a bitmap to JPEG through jpegshim::Compress and builds the marker segments carried over
 * from a loaded file. SaveToStreamJpeg turns the write parameters into Settings, the carried data
 * into an ordered segment list and the bitmap into a row callback. It then appends the encoder's
 * output to the caller's vector. The shim's Result becomes the aborting flag or an EJpegException.
 */
#include "imageinput/jpeg_writer.h"

#include "imageinput/jpeg_compress_shim.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <string_view>

namespace zembrask::image {
namespace {

constexpr std::uint8_t kApp0 = 0xE0, kApp1 = 0xE1, kApp13 = 0xED, kApp14 = 0xEE;
constexpr std::string_view kExifHeader{"Exif\0\0", 6};
// The XMP namespace string is stored with its terminating NUL, 29 bytes in all.
constexpr std::string_view kXmpHeader{"http://ns.adobe.com/xap/1.0/\0", 29};
constexpr std::string_view kJfifHeader{"JFIF\0", 5};

bool StartsWith(const TJpegSegment& s, std::uint8_t marker, std::string_view prefix) {
    return s.Marker == marker && s.Data.size() >= prefix.size() &&
           std::memcmp(s.Data.data(), prefix.data(), prefix.size()) == 0;
}

bool IsExif(const TJpegSegment& s) {
    return StartsWith(s, kApp1, kExifHeader);
}

void Append(std::vector<std::uint8_t>& out, std::string_view bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// A Photoshop APP13 segment holding the IPTC records as image resource 0x0404.
TJpegSegment IptcSegment(const std::vector<std::uint8_t>& iptc) {
    TJpegSegment s{kApp13, {}};
    // These 22 bytes are the 14-byte Photoshop signature, 8BIM, resource id 0x0404 and an empty
    // name padded to two bytes.
    Append(s.Data, std::string_view{"Photoshop 3.0\0"
                                    "8BIM\x04\x04\0\0",
                                    22});
    const auto size = static_cast<std::uint32_t>(iptc.size());
    // The resource size is big-endian: shifts 24, 16, 8 and 0 write a size of 5 as 00 00 00 05.
    for (int shift = 24; shift >= 0; shift -= 8) {
        s.Data.push_back(static_cast<std::uint8_t>(size >> shift));
    }
    s.Data.insert(s.Data.end(), iptc.begin(), iptc.end());
    // Resource data is padded to an even length, so 5 bytes of IPTC get one zero byte after them.
    if (iptc.size() % 2 != 0) {
        s.Data.push_back(0);
    }
    return s;
}

int ColorSpaceOf(TJPEGColorspace c) {
    switch (c) {
    case jpegGRAYSCALE:
        return JCS_GRAYSCALE;
    case jpegRGB:
        return JCS_RGB;
    case jpegYCbCr:
        break;
    }
    // jpegYCbCr and any value outside the enum map to JCS_YCbCr.
    return JCS_YCbCr;
}

int DctOf(TJPEGDctMethod m) {
    switch (m) {
    case jpegIFAST:
        return JDCT_IFAST;
    case jpegFLOAT:
        return JDCT_FLOAT;
    case jpegISLOW:
        break;
    }
    return JDCT_ISLOW;
}

int Density(int dpi) {
    // Zero or a negative value means the default, and the cap keeps the value within the 16-bit
    // JFIF density field.
    return dpi <= 0 ? kDefaultDpi : std::min(dpi, 65535);
}

jpegshim::Settings SettingsOf(const TImageBitmap& bitmap, const TJpegWriteParams& p) {
    jpegshim::Settings s;
    s.width = bitmap.Width();
    s.height = bitmap.Height();
    s.colorSpace = ColorSpaceOf(p.JPEG_ColorSpace);
    s.dctMethod = DctOf(p.JPEG_DCTMethod);
    s.optimizeCoding = p.JPEG_OptimalHuffman;
    s.smoothing = std::clamp(p.JPEG_Smooth, 0, 100);
    s.quality = std::clamp(p.JPEG_Quality, 1, 100);
    // HIGH gives 2 x 2, MEDIUM 2 x 1 and NONE 1 x 1 luminance sampling.
    s.lumaH = p.JPEG_ChromaSubsampling == jpegNONE ? 1 : 2;
    s.lumaV = p.JPEG_ChromaSubsampling == jpegHIGH ? 2 : 1;
    s.progressive = p.JPEG_Progressive;
    s.densityX = Density(p.DpiX);
    s.densityY = Density(p.DpiY);
    return s;
}

// Rows for libjpeg (pf24RGB rows as they are, pf1g rows expanded into one row buffer) and
// the stream its output goes to.
struct EncodeContext {
    const TImageBitmap* bitmap;
    std::uint8_t* buffer;
    std::vector<std::uint8_t>* stream;
};

const std::uint8_t* NextRow(void* context, int y) noexcept {
    const auto* source = static_cast<EncodeContext*>(context);
    const TImageBitmap& b = *source->bitmap;
    // pf24RGB rows are returned in place, and the shim reads them as blue-green-red.
    if (b.PixelFormat() == pf24RGB) {
        return b.Scanline(y);
    }
    const std::uint8_t* bits = b.Scanline(y);
    for (int x = 0; x < b.Width(); ++x) {
        // pf1g packs eight pixels per byte, highest bit first, so x = 10 reads bit 5 of byte 1. A
        // set bit gives 255 in all three channels.
        const std::uint8_t v = (bits[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
        std::memset(source->buffer + 3 * x, v, 3);
    }
    return source->buffer;
}

bool AppendBytes(void* context, const std::uint8_t* data, std::size_t size) noexcept {
    // Nothing may throw into libjpeg, so a failed insert returns false and the shim raises a write
    // error.
    try {
        std::vector<std::uint8_t>* stream = static_cast<EncodeContext*>(context)->stream;
        stream->insert(stream->end(), data, data + size);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

std::vector<TJpegSegment> CarriedSegments(const TJpegCarriedData& carried) {
    std::vector<TJpegSegment> out;
    for (const TJpegSegment& s : carried.JPEG_MarkerList) {
        // XMP APP1, JFIF APP0 and every APP14 are always dropped. An EXIF APP1 is dropped only
        // when carried EXIF replaces it.
        const bool replaced = (!carried.EXIF.empty() && IsExif(s)) ||
                              StartsWith(s, kApp1, kXmpHeader) ||
                              StartsWith(s, kApp0, kJfifHeader) || s.Marker == kApp14;
        if (!replaced) {
            out.push_back(s);
        }
    }
    // APP13 segments are never dropped, so any APP13 in the list suppresses the generated IPTC
    // segment.
    const bool hasApp13 =
        std::any_of(carried.JPEG_MarkerList.begin(), carried.JPEG_MarkerList.end(),
                    [](const TJpegSegment& s) { return s.Marker == kApp13; });
    if (!carried.IPTC.empty() && !hasApp13) {
        out.push_back(IptcSegment(carried.IPTC));
    }
    if (!carried.EXIF.empty()) {
        TJpegSegment exif{kApp1, {}};
        const bool prefixed = carried.EXIF.size() >= kExifHeader.size() &&
                              std::memcmp(carried.EXIF.data(), kExifHeader.data(), 6) == 0;
        // The Exif header is added only when the block lacks it, so it is never doubled.
        if (!prefixed) {
            Append(exif.Data, kExifHeader);
        }
        exif.Data.insert(exif.Data.end(), carried.EXIF.begin(), carried.EXIF.end());
        out.push_back(std::move(exif));
    }
    if (!carried.XMP.empty()) {
        TJpegSegment xmp{kApp1, {}};
        Append(xmp.Data, kXmpHeader);
        Append(xmp.Data, carried.XMP);
        out.push_back(std::move(xmp));
    }
    // The sort is stable, so segments with the same marker keep their list order. The exception is
    // EXIF, which moves ahead of other APP1 segments such as XMP.
    std::stable_sort(out.begin(), out.end(), [](const TJpegSegment& a, const TJpegSegment& b) {
        if (a.Marker != b.Marker) {
            return a.Marker < b.Marker;
        }
        return IsExif(a) && !IsExif(b);
    });
    return out;
}

void SaveToStreamJpeg(TImageBitmap& bitmap, const TJpegWriteParams& params,
                      std::vector<std::uint8_t>& stream, bool& aborting) {
    aborting = false;
    // The conversion comes before the empty check, so an empty bitmap of another format is still
    // converted.
    if (bitmap.PixelFormat() != pf24RGB && bitmap.PixelFormat() != pf1g) {
        bitmap.SetPixelFormat(pf24RGB);
    }
    if (bitmap.IsEmpty()) {
        aborting = true;
        return;
    }
    const std::vector<TJpegSegment> segments = CarriedSegments(params.JPEG_Carried);
    std::vector<jpegshim::Marker> markers;
    for (const TJpegSegment& s : segments) {
        // The markers point into `segments`, which stays alive until Compress returns.
        markers.push_back({s.Marker, s.Data.data(), static_cast<unsigned>(s.Data.size())});
    }
    std::vector<std::uint8_t> rowBuffer;
    // Only pf1g rows need the expansion buffer; for pf24RGB it stays empty and unused.
    if (bitmap.PixelFormat() == pf1g) {
        rowBuffer.resize(std::size_t(bitmap.Width()) * 3);
    }
    EncodeContext context{&bitmap, rowBuffer.data(), &stream};
    const jpegshim::Io io{&context, NextRow, AppendBytes};
    const jpegshim::Result result =
        jpegshim::Compress(SettingsOf(bitmap, params), markers.data(), markers.size(), io);
    if (result.ok) {
        return;
    }
    aborting = true;
    if (!result.tooFewScanlines) {
        throw EJpegException(result.message);
    }
}

} // namespace zembrask::image
