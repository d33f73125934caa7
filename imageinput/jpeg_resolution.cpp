/*
 * Derives dots per inch from a JPEG's JFIF density, falling back to the EXIF resolution when JFIF
 * gives 1 x 1.
 */
#include "imageinput/jpeg_resolution.h"

#include "codecs/exif_tags.h"

#include <algorithm>

namespace zembrask::image {

TJpegResolution JpegResolution(const codecs::JpegInfo& info) {
    int x = info.xDensity, y = info.yDensity;
    if (info.densityUnit == 2) {
        // Unit 2 is dots per centimetre, so 118 becomes int(299.72) = 299.
        x = int(x * 2.54);
        y = int(y * 2.54);
    }
    bool fromFile = info.densityUnit != 0 && x > 1 && y > 1;
    if (x == 1 && y == 1 && !info.exif.empty()) {
        codecs::ExifTags exif = codecs::ParseExifTags(info.exif);
        if (exif.hasResolution) {
            const double f = exif.resolutionUnit == 3 ? 2.54 : 1.0;
            x = int(std::min(exif.xResolution * f, 1e9));
            // Capped at 1e9 so that the int conversion stays in range.
            y = int(std::min(exif.yResolution * f, 1e9));
            fromFile = x > 0 && y > 0;
        }
    }
    return {x, y, fromFile};
}

} // namespace zembrask::image
