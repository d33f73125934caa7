/*
 * Wraps already encoded CCITT data as a one-bit DeviceGray source with CCITTFaxDecode and its K
 * and BlackIs1 parameters. A non-positive size or empty data yields no source.
 */
#include "pdfengine/pdf_image_ccitt.h"

namespace zembrask::pdf {

std::optional<TPDFImageSource> CcittImageSource(const TPDFCcittImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.data.empty())
        return std::nullopt;
    TPDFImageSource s;
    s.type = TPDFImageType::itTIFF;
    s.width = image.width;
    s.height = image.height;
    s.colorSpace = "DeviceGray";
    s.bitsPerComponent = 1;
    s.data.assign(image.data.begin(), image.data.end());
    s.filter = "CCITTFaxDecode";
    s.ccitt = TPDFCcittParms{image.k, image.blackIs1};
    return s;
}

} // namespace zembrask::pdf
