#include "conversion/jpeg_encoder.h"

#include "conversion/grey_pixels.h"
#include "imageinput/jpeg_writer.h"

namespace zembrask::conversion {

std::vector<std::uint8_t> TJpegEncoder::Encode(image::TImageBitmap& bitmap, int quality) {
    image::TJpegWriteParams params;
    params.JPEG_Quality = quality;
    // Within a level of grey is grey: what colour there is would not survive the encoding.
    if (AllGrey(bitmap, 1))
        params.JPEG_ColorSpace = image::jpegGRAYSCALE;
    // Tables fitted to the image: the same pixels in fewer bytes.
    params.JPEG_OptimalHuffman = true;
    std::vector<std::uint8_t> jpeg;
    bool aborting = false;
    try {
        image::SaveToStreamJpeg(bitmap, params, jpeg, aborting);
    } catch (const image::EJpegException& e) {
        throw TConversionError(std::string("JPEG encoding failed: ") + e.what());
    }
    if (aborting || jpeg.empty())
        throw TConversionError("JPEG encoding failed");
    return jpeg;
}

} // namespace zembrask::conversion
