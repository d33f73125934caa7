#include "codecs/jpeg_header.h"
#include "pdfengine/pdf_image_source.h"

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
    s.dpiUnits = header.densityUnit + 1;
    if (header.components == 1) {
        s.colorSpace = "DeviceGray";
    } else if (header.components == 4) {
        s.colorSpace = "DeviceCMYK";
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

} // namespace zembrask::pdf
