/*
 * Turns JPEG data into DCT-filtered image sources without decoding any pixels. The header scan
 * supplies the size, precision, component count and density, and the bytes are stored unchanged.
 * JpegImageSourceByMarker drops the inverted CMYK Decode array unless the header shows an Adobe
 * segment. JpegFileImageSource reads only a growing head of the file and keeps the path instead of
 * the bytes. It attaches a check that rescans the bytes at write time and rejects them if the
 * frame differs.
 */
#include "codecs/jpeg_header.h"
#include "pdfengine/pdf_file_data.h"
#include "pdfengine/pdf_image_source.h"

#include <algorithm>

namespace zembrask::pdf {

std::optional<TPDFImageSource> JpegImageSource(std::span<const std::uint8_t> data) {
    const auto header = codecs::ScanJpegHeader(data);
    // DCTDecode carries 8-bit samples only; 12-bit frames would not display.
    if (header.width == 0 || header.height == 0 || header.precision != 8)
        return std::nullopt;
    TPDFImageSource s;
    s.type = TPDFImageType::itJPEG;
    s.width = header.width;
    s.height = header.height;
    s.hdpi = header.xDensity;
    s.vdpi = header.yDensity;
    // Shifts the JFIF density unit by one: no unit (0) gives 1, per inch (1) gives 2 and per
    // centimetre (2) gives 3. The PNG and TIFF sources also use 2 for inches.
    s.dpiUnits = header.densityUnit + 1;
    if (header.components == 1) {
        s.colorSpace = "DeviceGray";
    } else if (header.components == 4) {
        s.colorSpace = "DeviceCMYK";
        // CMYK samples are taken as inverted: each of the four components maps 1 to 0.
        s.decode = {1, 0, 1, 0, 1, 0, 1, 0};
    }
    s.filter = "DCTDecode";
    s.data.assign(reinterpret_cast<const char*>(data.data()), data.size());
    return s;
}

std::optional<TPDFImageSource> JpegImageSourceByMarker(std::span<const std::uint8_t> data) {
    auto s = JpegImageSource(data);
    if (s && s->colorSpace == "DeviceCMYK" && !codecs::ScanJpegHeader(data).adobe)
        s->decode.clear();
    return s;
}

namespace {

std::span<const std::uint8_t> BytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

bool SameFrame(const codecs::JpegHeaderInfo& a, const codecs::JpegHeaderInfo& b) {
    return a.width == b.width && a.height == b.height && a.components == b.components &&
           a.precision == b.precision && a.frameMarker == b.frameMarker && a.adobe == b.adobe;
}

// Camera files carry large segments before the frame header; most have it in the first block.
constexpr std::size_t kFirstHeadRead = 64 * 1024;
constexpr std::size_t kLongestHeadRead = std::size_t(1) << 30;
constexpr std::size_t kTailKept = 64;

} // namespace

std::optional<TPDFImageSource> JpegFileImageSource(const std::filesystem::path& file) {
    std::optional<TPDFFileProbe> probe;
    codecs::JpegHeaderInfo header;
    // The head limit grows 64 KiB, 1 MiB, 16 MiB, 256 MiB, then is capped at 1 GiB. The loop stops
    // at a found frame marker, at a fully read file or at the cap.
    for (std::size_t limit = kFirstHeadRead;; limit *= 16) {
        probe = ProbeFile(file, std::min(limit, kLongestHeadRead), kTailKept);
        if (!probe || probe->head.size() < 2 || std::uint8_t(probe->head[0]) != 0xFF ||
            std::uint8_t(probe->head[1]) != 0xD8)
            return std::nullopt;
        header = codecs::ScanJpegHeader(BytesOf(probe->head));
        if (header.frameMarker != 0 || probe->head.size() == probe->size ||
            limit >= kLongestHeadRead)
            break;
    }
    auto s = JpegImageSourceByMarker(BytesOf(probe->head));
    if (!s)
        return std::nullopt;
    s->data.clear();
    auto data = std::make_shared<TPDFFileData>();
    data->path = file;
    data->size = probe->size;
    data->tail = std::move(probe->tail);
    data->check = [header](std::span<const std::uint8_t> bytes) {
        return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8 &&
                       SameFrame(codecs::ScanJpegHeader(bytes), header)
                   ? std::string()
                   : std::string("it is no longer the same JPEG image");
    };
    s->file = std::move(data);
    return s;
}

} // namespace zembrask::pdf
