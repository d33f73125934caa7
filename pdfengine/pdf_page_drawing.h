#pragma once
// Drawing on the selected page of a document: resources registered on the page, operator
// text through the painter. Positions and lengths are in points from the lower-left corner
// (the API converts the caller's units and origin first).

#include <cstdint>
#include <string>

namespace zembrask::pdf {

class TPDFDocument;
class TPDFImage;
class TPDFPainter;
class TPDFIndRef;

// The document's painter, made and hooked to its page tree on first use (it then holds the
// content of the page selected at that moment).
TPDFPainter& DocumentPainter(TPDFDocument& doc);

// left/top is the upper-left corner of the image.
void DrawImageOnPage(TPDFDocument& doc, const TPDFImage& image, double left, double top,
                     double width, double height);
void DrawImageMatrixOnPage(TPDFDocument& doc, const TPDFImage& image, const double (&m)[6]);
void DrawBoxOnPage(TPDFDocument& doc, double left, double top, double width, double height,
                   int options);
void DrawLineOnPage(TPDFDocument& doc, double x1, double y1, double x2, double y2);
// transparency 0 (opaque) to 100; false outside that range.
bool SetPageTransparency(TPDFDocument& doc, int transparency);

// Registers name -> ref in the selected page's Resources under category (XObject,
// ExtGState, ...), replacing an entry of that name that refers to another object.
void RegisterPageResource(TPDFDocument& doc, const std::string& category, const std::string& name,
                          TPDFIndRef* ref);

} // namespace zembrask::pdf
