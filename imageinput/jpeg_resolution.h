#pragma once
// The resolution a JPEG file states, as its reader reports it.

#include "codecs/jpeg_decode.h"

namespace zembrask::image {

struct TJpegResolution {
    int dpiX = 1;
    int dpiY = 1;
    bool fromFile = false; // a JFIF density in inches or centimetres, or an EXIF resolution
};

// JFIF density, unit 2 turned into dots per inch; a 1 x 1 result (also what a file without
// JFIF gives) is replaced by the EXIF resolution when the file has one.
TJpegResolution JpegResolution(const codecs::JpegInfo& info);

} // namespace zembrask::image
