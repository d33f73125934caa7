/*
 * Builds the operator text of one content stream in FSourceStream. Drawing calls append operator
 * lines and numbers, then Publish hands the whole buffer to FOnChange unless FUpdating is set.
 * Graphics state is held as TPDFStateLine pairs of text and flag: setters only rewrite a line and
 * flag it, and WritePending emits a flagged line just before the drawing operator that needs it,
 * so an unchanged colour or width is not repeated. Clear, called when a page is selected, resets
 * the lines to their defaults, flags them all and reloads the buffer from the page's existing
 * content.
 */
#include "pdfengine/pdf_painter.h"

#include "pdfengine/pdf_text.h"

#include <algorithm>
#include <cmath>

namespace zembrask::pdf {
namespace {

// NaN becomes 0 because std::clamp passes NaN through unchanged, since every comparison with it is
// false; other values are limited to 0..1, e.g. 1.7 gives 1.
double ClampColour(double v) {
    if (std::isnan(v))
        return 0;
    return std::clamp(v, 0.0, 1.0);
}

// Dash lengths below this many points mean a solid line.
constexpr double kMinDash = 0.1;

} // namespace

TPDFPainter::TPDFPainter() {
    // Sets up the default state lines so that the first drawing writes them; the buffer stays
    // empty until Clear.
    ResetStateLines();
}

// Defaults are black stroke, white fill, width 1, solid dash and black text. Each is flagged
// Changed because drawing continues after the page's existing content, which may have left another
// state in force.
void TPDFPainter::ResetStateLines() {
    LineColorLine = {"0 0 0 RG", true};
    FillColorLine = {"1 1 1 rg", true};
    LineWidthLine = {"1 w", true};
    LineDashLine = {"[] 0 d", true};
    FontColorLine = {"0 0 0 rg", true};
    LineWidth = 1.0;
    MiterLimit = 10;
    LineCap = 0;
    LineJoin = 0;
    ResetTextState();
}

// After Q restores an earlier graphics state, the painter no longer knows which colour, width or
// text settings are in force, so every line, the text mode included, is written again before its
// next use.
void TPDFPainter::MarkAllChanged() {
    for (auto* line :
         {&LineColorLine, &FillColorLine, &LineWidthLine, &LineDashLine, &FontColorLine, &FontLine,
          &FontScalingLine, &FontRiseLine, &FontSpacingLine})
        line->Changed = true;
    TextModeChanged = true;
}

// The trailing blank keeps the first appended operator from fusing with the last token of the
// existing content, e.g. content ending in "Q" followed by "q" would otherwise read "Qq".
void TPDFPainter::Clear(std::string_view content, int precNum) {
    ResetStateLines();
    PDFPrecNum = precNum;
    FSourceStream.assign(content);
    if (!FSourceStream.empty() && FSourceStream.back() != ' ')
        FSourceStream += ' ';
}

std::string TPDFPainter::Number(double value) const {
    return FormatPDFNumber(value, PDFPrecNum);
}

void TPDFPainter::AddLine(std::string_view line) {
    FSourceStream += line;
    FSourceStream += '\n';
}

// Each number is followed by a blank and the operator comes after them, e.g. four AddNumber calls
// and AddLine("re") give four numbers, then "re" and a line feed.
void TPDFPainter::AddNumber(double value) {
    FSourceStream += Number(value);
    FSourceStream += ' ';
}

// FUpdating lets composite drawing, such as underlines or rotated text, hold back intermediate
// publishing so that the stream is stored once with the whole result.
void TPDFPainter::Publish() {
    if (!FUpdating && FOnChange)
        FOnChange(FSourceStream);
}

void TPDFPainter::WritePending(TPDFStateLine& line) {
    if (!line.Changed)
        return;
    AddLine(line.Line);
    line.Changed = false;
}

// The image is wrapped in q/Q so that the cm matrix, which scales the unit image square to width
// by height at (left, bottom), does not outlive it. Only a stencil mask is painted in the current
// fill colour, so only then is a pending fill line written.
void TPDFPainter::PaintImage(std::string_view name, double left, double bottom, double width,
                             double height, bool stencilMask) {
    AddLine("q");
    if (stencilMask)
        WritePending(FillColorLine);
    for (double v : {width, 0.0, 0.0, height, left, bottom})
        AddNumber(v);
    AddLine("cm");
    AddLine("/" + std::string(name) + " Do");
    AddLine("Q");
    Publish();
}

// m is the full transformation matrix in the order a b c d e f and is used as given.
void TPDFPainter::PaintImageMatrix(std::string_view name, const double (&m)[6]) {
    AddLine("q");
    for (double v : m)
        AddNumber(v);
    AddLine("cm");
    AddLine("/" + std::string(name) + " Do");
    AddLine("Q");
    Publish();
}

// All four state lines are written whatever the option, since the option only chooses the closing
// operator. re is followed by S (stroke), f (fill), B (both) or n (path ended, nothing painted).
// FontColorLine is flagged afterwards because text uses the same nonstroking colour that the box
// may have changed.
void TPDFPainter::PaintBox(double left, double bottom, double width, double height, int options) {
    WritePending(LineColorLine);
    WritePending(FillColorLine);
    WritePending(LineWidthLine);
    WritePending(LineDashLine);
    for (double v : {left, bottom, width, height})
        AddNumber(v);
    AddLine("re");
    switch (options) {
    case 0:
        AddLine("S");
        break;
    case 1:
        AddLine("f");
        break;
    case 2:
        AddLine("B");
        break;
    default:
        AddLine("n");
        break;
    }
    Publish();
    FontColorLine.Changed = true;
}

// Only the stroke-related lines are written; the fill colour plays no part in S.
void TPDFPainter::PaintLine(double x1, double y1, double x2, double y2) {
    WritePending(LineColorLine);
    WritePending(LineWidthLine);
    WritePending(LineDashLine);
    AddLine(Number(x1) + " " + Number(y1) + " m " + Number(x2) + " " + Number(y2) + " l S");
    Publish();
}

void TPDFPainter::ApplyGraphicsState(std::string_view name) {
    AddLine("/" + std::string(name) + " gs");
}

void TPDFPainter::SaveState() {
    AddLine("q");
    Publish();
}

void TPDFPainter::LoadState() {
    AddLine("Q");
    MarkAllChanged();
    Publish();
}

// The width line also carries miter limit, cap and join, so all four are rewritten together; a
// negative width is made positive, e.g. -2 is written as width 2.
void TPDFPainter::SetLineWidth(double width) {
    LineWidth = std::fabs(width);
    LineWidthLine.Line = Number(MiterLimit) + " M " + Number(LineWidth) + " w " +
                         std::to_string(LineCap) + " J " + std::to_string(LineJoin) + " j";
    LineWidthLine.Changed = true;
}

void TPDFPainter::SetLineColor(double r, double g, double b) {
    LineColorLine.Line = Number(ClampColour(r)) + " " + Number(ClampColour(g)) + " " +
                         Number(ClampColour(b)) + " RG";
    LineColorLine.Changed = true;
}

void TPDFPainter::SetLineColorCMYK(double c, double m, double y, double k) {
    LineColorLine.Line = Number(ClampColour(c)) + " " + Number(ClampColour(m)) + " " +
                         Number(ClampColour(y)) + " " + Number(ClampColour(k)) + " K";
    LineColorLine.Changed = true;
}

// Text uses the same nonstroking colour, so the text colour line must be written again before the
// next text.
void TPDFPainter::SetFillColor(double r, double g, double b) {
    FillColorLine.Line = Number(ClampColour(r)) + " " + Number(ClampColour(g)) + " " +
                         Number(ClampColour(b)) + " rg";
    FillColorLine.Changed = true;
    FontColorLine.Changed = true;
}

// Either length below kMinDash falls back to a solid line, e.g. (3, 0) gives "[] 0 d".
void TPDFPainter::SetLineDash(double on, double off) {
    if (on < kMinDash || off < kMinDash)
        LineDashLine.Line = "[] 0 d";
    else
        LineDashLine.Line = "[ " + Number(on) + " " + Number(off) + " ] 0 d";
    LineDashLine.Changed = true;
}

} // namespace zembrask::pdf
