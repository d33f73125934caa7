// The API's drawing operations on the selected page: the caller's units and origin turned
// into points, then the page's painter.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_image.h"
#include "pdfengine/pdf_image_orientation.h"
#include "pdfengine/pdf_page_drawing.h"
#include "pdfengine/pdf_painter.h"

#include <cmath>
#include <numbers>

namespace zembrask::pdf {

int TOrvenPDF::DrawImage(double left, double top, double width, double height) {
    // Returns 0 without drawing when no image is selected; position and size are converted from
    // the caller's units and origin into points before the page call.
    if (!FSelImage)
        return 0;
    DrawImageOnPage(*FSelDoc, *FSelImage, ToPDFX(left), ToPDFY(top), ToPDFLength(width),
                    ToPDFLength(height));
    return 1;
}

int TOrvenPDF::DrawImageMatrix(double a, double b, double c, double d, double e, double f) {
    if (!FSelImage)
        return 0;
    // The six values go to the page unconverted, so they are taken as points.
    const double m[6] = {a, b, c, d, e, f};
    DrawImageMatrixOnPage(*FSelDoc, *FSelImage, m);
    return 1;
}

int TOrvenPDF::DrawOrientedImage(double left, double top, double width, double height,
                                 int orientation) {
    if (!FSelImage)
        return 0;
    // Orientation values 2 to 8 pick a transform; any other value, 1 included, draws the image
    // unturned.
    if (orientation < 2 || orientation > 8)
        return DrawImage(left, top, width, height);
    const double w = ToPDFLength(width), h = ToPDFLength(height);
    // The matrix is anchored at the box's bottom edge in points: if top maps to 700 and the height
    // to 100, the y passed is 600.
    const auto m = OrientedImageMatrix(orientation, ToPDFX(left), ToPDFY(top) - h, w, h);
    const double operands[6] = {m[0], m[1], m[2], m[3], m[4], m[5]};
    DrawImageMatrixOnPage(*FSelDoc, *FSelImage, operands);
    return 1;
}

int TOrvenPDF::DrawRotatedImage(double left, double bottom, double width, double height,
                                double angle) {
    if (!FSelImage)
        return 0;
    const double w = ToPDFLength(width), h = ToPDFLength(height);
    const double r = angle * std::numbers::pi / 180.0;
    // The width vector is turned counterclockwise by angle degrees and the height vector stays
    // perpendicular to it, with the origin at the bottom-left corner; for angle 90 this gives
    // about (0, w, -h, 0), so the image's width runs upward.
    const double m[6] = {w * std::cos(r), w * std::sin(r), -h * std::sin(r),
                         h * std::cos(r), ToPDFX(left),    ToPDFY(bottom)};
    DrawImageMatrixOnPage(*FSelDoc, *FSelImage, m);
    return 1;
}

int TOrvenPDF::DrawLine(double x1, double y1, double x2, double y2) {
    // Each end point is converted on its own.
    DrawLineOnPage(*FSelDoc, ToPDFX(x1), ToPDFY(y1), ToPDFX(x2), ToPDFY(y2));
    return 1;
}

int TOrvenPDF::DrawBox(double left, double top, double width, double height, int options) {
    // The box's corner and size are converted like DrawImage's, and options passes through
    // untouched.
    DrawBoxOnPage(*FSelDoc, ToPDFX(left), ToPDFY(top), ToPDFLength(width), ToPDFLength(height),
                  options);
    return 1;
}

int TOrvenPDF::SetTransparency(int transparency) {
    // The result is 1 or 0 as the page call reports success.
    return SetPageTransparency(*FSelDoc, transparency) ? 1 : 0;
}

int TOrvenPDF::SetLineWidth(double width) {
    // Only lengths are converted into points; the color setters below pass their components as
    // given.
    DocumentPainter(*FSelDoc).SetLineWidth(ToPDFLength(width));
    return 1;
}

int TOrvenPDF::SetLineColor(double red, double green, double blue) {
    DocumentPainter(*FSelDoc).SetLineColor(red, green, blue);
    return 1;
}

int TOrvenPDF::SetLineColorCMYK(double cyan, double magenta, double yellow, double black) {
    DocumentPainter(*FSelDoc).SetLineColorCMYK(cyan, magenta, yellow, black);
    return 1;
}

int TOrvenPDF::SetFillColor(double red, double green, double blue) {
    DocumentPainter(*FSelDoc).SetFillColor(red, green, blue);
    return 1;
}

int TOrvenPDF::SetLineDash(double dashOn, double dashOff) {
    DocumentPainter(*FSelDoc).SetLineDash(ToPDFLength(dashOn), ToPDFLength(dashOff));
    return 1;
}

int TOrvenPDF::SaveState() {
    // Saved states live in the selected document's painter, so a LoadState after switching
    // documents works on the other document's painter.
    DocumentPainter(*FSelDoc).SaveState();
    return 1;
}

int TOrvenPDF::LoadState() {
    DocumentPainter(*FSelDoc).LoadState();
    return 1;
}

} // namespace zembrask::pdf
