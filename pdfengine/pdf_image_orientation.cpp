#include "pdfengine/pdf_image_orientation.h"

namespace zembrask::pdf {

namespace {

// Where a point (u, v) of the image space (v = 1 at the first stored row) lands in the
// rectangle, as fractions x (from the left) and y (from the top): x = xu*u + xv*v + x0.
struct TFractions {
    double xu, xv, x0, yu, yv, y0;
};

TFractions FractionsOf(int orientation) {
    switch (orientation) {
    case 2: // mirrored left to right
        return {-1, 0, 1, 0, -1, 1};
    case 3: // half a turn
        return {-1, 0, 1, 0, 1, 0};
    case 4: // mirrored top to bottom
        return {1, 0, 0, 0, 1, 0};
    case 5: // first row on the left, first column at the top
        return {0, -1, 1, 1, 0, 0};
    case 6: // first row on the right, first column at the top
        return {0, 1, 0, 1, 0, 0};
    case 7: // first row on the right, first column at the bottom
        return {0, 1, 0, -1, 0, 1};
    case 8: // first row on the left, first column at the bottom
        return {0, -1, 1, -1, 0, 1};
    default:
        return {1, 0, 0, 0, -1, 1};
    }
}

} // namespace

std::array<double, 6> OrientedImageMatrix(int orientation, double left, double bottom, double width,
                                          double height) {
    const TFractions f = FractionsOf(orientation);
    // y runs down the page, PDF's y up.
    return {width * f.xu,   -height * f.yu,      width * f.xv,
            -height * f.yv, left + width * f.x0, bottom + height - height * f.y0};
}

} // namespace zembrask::pdf
