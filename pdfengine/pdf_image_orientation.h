#pragma once
// The drawing matrix that shows an image stored with an EXIF / TIFF orientation (1..8)
// upright in a rectangle: an exact turn or mirror, the samples untouched.

#include <array>

namespace zembrask::pdf {

// The cm operands (a b c d e f) that fill the rectangle with lower-left corner (left,
// bottom) and the given width and height, in points, with the image as it should appear.
// Values outside 1..8 draw the image as stored.
std::array<double, 6> OrientedImageMatrix(int orientation, double left, double bottom, double width,
                                          double height);

} // namespace zembrask::pdf
