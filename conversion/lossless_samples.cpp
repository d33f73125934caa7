/*
 * Prepares a decoded bitmap so a PDF can store its pixels unchanged. LosslessSamples narrows the
 * pixel format to one a PDF colour space takes directly and puts red first in RGB. It then fills
 * TPDFSamples with the size, colour space, bit depth, any palette, and a pointer into the bitmap's
 * own pixel buffer. That description is only valid while the bitmap lives unchanged.
 */
#include "conversion/lossless_samples.h"

#include "conversion/grey_pixels.h"

#include <utility>

namespace zembrask::conversion {

using namespace image;
using pdflib::TPDFSampleColour;

namespace {

// The bitmap keeps blue, green, red; a PDF wants red first.
void SwapRedAndBlue(TImageBitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* p = bitmap.Scanline(y);
        // p advances 3 bytes per pixel, so this needs pf24RGB, which the default branch sets
        // before calling.
        for (int x = 0; x < bitmap.Width(); ++x, p += 3)
            std::swap(p[0], p[2]);
    }
}

std::string PaletteBytes(const TImageBitmap& bitmap) {
    std::string palette;
    for (const TPaletteColor& c : bitmap.Palette()) {
        palette.push_back(char(c.R));
        palette.push_back(char(c.G));
        palette.push_back(char(c.B));
    }
    return palette;
}

TPDFSampleColour ColourOf(TImagePixelFormat format) {
    switch (format) {
    case pf1g:
    case pf8g:
        return TPDFSampleColour::pscGray;
    case pf8p:
        return TPDFSampleColour::pscIndexed;
    case pfCMYK:
        return TPDFSampleColour::pscCMYK;
    default:
        return TPDFSampleColour::pscRGB;
    }
}

} // namespace

pdflib::TPDFSamples LosslessSamples(TImageBitmap& bitmap) {
    pdflib::TPDFSamples s;
    if (bitmap.IsEmpty())
        return s;
    // Alpha was laid onto white when the image was read; what is left here is colour.
    bitmap.RemoveAlphaChannel();
    switch (bitmap.PixelFormat()) {
    case pf1g:
    case pf8g:
    case pfCMYK:
        break;
    case pf8p:
        // A palette format with no palette has nothing to index into, so its bytes are kept as
        // grey levels.
        if (bitmap.Palette().empty())
            bitmap.SetPixelFormat(pf8g);
        break;
    case pf16g:
        bitmap.SetPixelFormat(pf8g);
        break;
    default:
        if (bitmap.PixelFormat() != pf24RGB)
            bitmap.SetPixelFormat(pf24RGB);
        // Exactly grey: one component holds every pixel as it is.
        if (AllGrey(bitmap, 0))
            bitmap.SetPixelFormat(pf8g);
        else
            SwapRedAndBlue(bitmap);
        break;
    }
    s.width = bitmap.Width();
    s.height = bitmap.Height();
    s.colour = ColourOf(bitmap.PixelFormat());
    // Every other format reaching here has 8-bit components, since pf16g was reduced above.
    s.bitsPerComponent = bitmap.PixelFormat() == pf1g ? 1 : 8;
    if (s.colour == TPDFSampleColour::pscIndexed)
        s.palette = PaletteBytes(bitmap);
    s.rows = bitmap.Pixels().data();
    s.size = bitmap.Pixels().size();
    s.rowStride = bitmap.RowBytes();
    return s;
}

} // namespace zembrask::conversion
