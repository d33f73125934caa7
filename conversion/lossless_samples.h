#pragma once
// A decoded bitmap described as samples the PDF facade stores losslessly.

#include "imageinput/image_bitmap.h"
#include "pdflib/pdf_library_types.h"

namespace zembrask::conversion {

// Brings the bitmap into a form a PDF holds as it is (1-bit and 8-bit gray, palette, CMYK,
// RGB with red first; deeper samples down to 8 bits) and describes its pixels, which stay
// owned by the bitmap. An empty bitmap gives an empty description.
pdflib::TPDFSamples LosslessSamples(image::TImageBitmap& bitmap);

} // namespace zembrask::conversion
