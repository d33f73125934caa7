// The API's invisible text layer over an image on the selected page.
#include "pdfengine/orven_pdf.h"
#include "pdfengine/pdf_glyphless_font.h"
#include "pdfengine/pdf_page_drawing.h"
#include "pdfengine/pdf_painter.h"
#include "pdfengine/pdf_text_layer.h"

namespace zembrask::pdf {
namespace {

// The page's font resource name, which the operators and the registration must share.
constexpr const char* kFontResource = "ZembraskText";

} // namespace

int TOrvenPDF::DrawTextLayer(std::span<const TPDFTextWord> words, double left, double top,
                             double width, double height) {
    try {
        TPDFDocument& doc = *FSelDoc;
        const double w = ToPDFLength(width), h = ToPDFLength(height);
        // The box's bottom is its converted top minus its height. For example, with origin 1 on a
        // 792-point page, top 1 inch and height 2 inches give 720 - 144 = 576.
        const std::string operators =
            TextLayerOperators(words, kFontResource, {ToPDFX(left), ToPDFY(top) - h, w, h});
        // No operators means nothing to draw, so the page is left untouched and success returned.
        if (operators.empty())
            return 1;
        // The glyphless font is created once per document and reused by every later layer.
        if (!doc.FGlyphlessFont)
            doc.FGlyphlessFont = MakeGlyphlessFont(*doc.FStructure);
        RegisterPageResource(doc, "Font", kFontResource, doc.FGlyphlessFont);
        TPDFPainter& painter = DocumentPainter(doc);
        painter.AddLine(operators);
        // Operators are added to the painter first and then published.
        painter.Publish();
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace zembrask::pdf
