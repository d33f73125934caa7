// Pages, their sizes, measurement units and the origin of the caller's coordinates.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_page_tree.h"

namespace zembrask::pdf {

namespace {
// Conversions are computed in extended precision and rounded once to a double.
double Div(double a, double scale) {
    // The quotient is computed in extended precision and rounded to double once.
    return static_cast<double>(static_cast<long double>(a) / static_cast<long double>(scale));
}
} // namespace

// Appends one page at the tree's current width and height. The new page number is returned only if
// the count grew by exactly one; for example, 3 pages must become 4.
int TOrvenPDF::NewPage() {
    try {
        TPDFPageTree& tree = FSelDoc->PageTree();
        int wanted = tree.PageCount() + 1;
        int count = tree.AppendPages(1, tree.PageWidth(), tree.PageHeight());
        ReapplyFont(false);
        return count == wanted ? wanted : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// The request must be 1 to 99999 pages. Whatever AppendPages returns is passed back unchecked.
int TOrvenPDF::NewPages(int count) {
    if (count < 1 || count > 99999)
        return 0;
    try {
        TPDFPageTree& tree = FSelDoc->PageTree();
        const int pages = tree.AppendPages(count, tree.PageWidth(), tree.PageHeight());
        ReapplyFont(false);
        return pages;
    } catch (const std::exception&) {
        return 0;
    }
}

int TOrvenPDF::PageCount() {
    return FSelDoc->PageTree().PageCount();
}

int TOrvenPDF::SelectPage(int page) {
    try {
        // The font is reapplied even when selection fails; the return value reflects only the
        // selection.
        const bool ok = FSelDoc->PageTree().SelectPage(page);
        ReapplyFont(true);
        return ok ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int TOrvenPDF::SelectedPage() {
    return FSelDoc->PageTree().SelectedPage();
}

int TOrvenPDF::DeletePages(int start, int count) {
    try {
        return FSelDoc->PageTree().DeletePages(start, count);
    } catch (const std::exception&) {
        return 0;
    }
}

// Sizes arrive in caller units and are stored in points. In inches (FScale 1/72), 8.5 becomes 612.
// If the tree does not keep both values exactly, both old ones are restored and 0 is returned.
int TOrvenPDF::SetPageDimensions(double width, double height) {
    try {
        TPDFPageTree& tree = FSelDoc->PageTree();
        double oldWidth = tree.PageWidth(), oldHeight = tree.PageHeight();
        double w = Div(width, FSelDoc->FScale), h = Div(height, FSelDoc->FScale);
        tree.SetPageWidth(w);
        tree.SetPageHeight(h);
        if (tree.PageWidth() == w && tree.PageHeight() == h)
            return 1;
        tree.SetPageWidth(oldWidth);
        tree.SetPageHeight(oldHeight);
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

double TOrvenPDF::PageWidth() {
    // Multiplying by FScale undoes the division on the way in; 612 points read as 8.5 in inches.
    return FSelDoc->PageTree().PageWidth() * FSelDoc->FScale;
}

double TOrvenPDF::PageHeight() {
    return FSelDoc->PageTree().PageHeight() * FSelDoc->FScale;
}

// FScale is caller units per point: 1 means millimetres (25.4/72), 2 means inches (1/72), and
// anything else means points. The call always succeeds.
int TOrvenPDF::SetMeasurementUnits(int units) {
    switch (units) {
    case 1:
        FSelDoc->FScale = 25.4 / 72;
        break;
    case 2:
        FSelDoc->FScale = 1.0 / 72;
        break;
    default:
        FSelDoc->FScale = 1.0;
        break;
    }
    return 1;
}

int TOrvenPDF::SetOrigin(int origin) {
    // Origin 0 flips nothing, 1 flips y, 2 flips both axes and 3 flips x, as ToPDFX and ToPDFY
    // apply it. Values outside 0 to 3 become 0.
    FSelDoc->FOrigin = origin >= 0 && origin <= 3 ? origin : 0;
    return 1;
}

double TOrvenPDF::ToPDFLength(double length) const {
    return Div(length, FSelDoc->FScale);
}

double TOrvenPDF::ToPDFX(double x) const {
    long double v = static_cast<long double>(x) / FSelDoc->FScale;
    // For example, with origin 2, inches and a 612-point page, x = 1 becomes 72 and then 612 - 72
    // = 540.
    if (FSelDoc->FOrigin == 2 || FSelDoc->FOrigin == 3)
        v = static_cast<long double>(FSelDoc->PageTree().PageWidth()) - v;
    return static_cast<double>(v);
}

double TOrvenPDF::ToPDFY(double y) const {
    long double v = static_cast<long double>(y) / FSelDoc->FScale;
    // For example, with origin 1, inches and a 792-point page, y = 1 becomes 72 and then 792 - 72
    // = 720.
    if (FSelDoc->FOrigin == 1 || FSelDoc->FOrigin == 2)
        v = static_cast<long double>(FSelDoc->PageTree().PageHeight()) - v;
    return static_cast<double>(v);
}

} // namespace zembrask::pdf
