#pragma once
// The operator text of the content stream being drawn into, with the graphics-state lines
// (colours, line width, dash) that drawing operations write only when they have changed.
// Positions reach the painter already in PDF user space (points, origin bottom left).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::pdf {

class TPDFIndRef;
class TPDFFont;

enum class TPDFUnderlineStyle { usNone, usSingle, usDouble, usStrikeout, usOver };
enum class TPDFHighlightStyle { hsNone, hsSquare, hsRounded };

// A transparency state of the document: opacity percentage, resource name, ExtGState object.
struct TPDFTransparencyState {
    int Percent = 100;
    std::string Name;
    TPDFIndRef* Ref = nullptr;
};

// One state line with its "must be written again" flag.
struct TPDFStateLine {
    std::string Line;
    bool Changed = true;
};

class TPDFPainter {
public:
    TPDFPainter();

    // Page selection: state lines back to their defaults and all marked changed; the buffer
    // becomes content (the drawn stream's data), with a blank appended when content is not
    // empty and does not end with one; numbers get precNum decimals.
    void Clear(std::string_view content, int precNum);

    // Primitives: one operator line (a line feed follows), one number and a blank.
    void AddLine(std::string_view line);
    void AddNumber(double value);
    // Hands the buffer to FOnChange (the page tree stores it in the content stream).
    void Publish();

    // Images and shapes, in points. left/bottom are the lower-left corner.
    void PaintImage(std::string_view name, double left, double bottom, double width, double height,
                    bool stencilMask);
    void PaintImageMatrix(std::string_view name, const double (&m)[6]);
    // options: 0 outline, 1 fill, 2 both, anything else neither.
    void PaintBox(double left, double bottom, double width, double height, int options);
    void PaintLine(double x1, double y1, double x2, double y2);
    // "/name gs", not published: it reaches the stream with the next drawing.
    void ApplyGraphicsState(std::string_view name);
    void SaveState();
    void LoadState();

    // State setters: nothing is written until a drawing operation needs the line.
    void SetLineWidth(double width);
    void SetLineColor(double r, double g, double b);
    void SetLineColorCMYK(double c, double m, double y, double k);
    void SetFillColor(double r, double g, double b);
    void SetLineDash(double on, double off);

    const std::string& Buffer() const { return FSourceStream; }

    // ---- text (pdf_painter_text.cpp); positions in points ----
    // A size not above 0 becomes 1; nothing happens without a font.
    void SelectFont(TPDFFont* font, double size);
    void SetTextColor(double r, double g, double b);
    // One line of text whose baseline starts at (startX, yPos) for left alignment.
    void DrawWideText(std::u16string_view text, double startX, double yPos);
    // The text turned by angle degrees (counter-clockwise) about (x, y), undone afterwards.
    void DrawRotatedWideText(std::u16string_view text, double angle, double x, double y);
    double WideTextWidth(std::u16string_view text);
    double TextAscent() const;
    void SetTextMode(int mode);
    void SetTextScaling(double percent);
    void SetTextRise(double rise);
    void SetTextSpacing(double wordSpacing, double charSpacing);
    void ClearTextFormatting();

    TPDFFont* FSelFont = nullptr;
    double FTextSize = 12;
    int FTextAlign = 0; // 0 left, 1 centre, 2 right
    TPDFUnderlineStyle FTextUnderline = TPDFUnderlineStyle::usNone;
    TPDFHighlightStyle FTextHighlight = TPDFHighlightStyle::hsNone;
    double FTextWordSpacing = 0;
    double FTextCharSpacing = 0;
    double FTextScaling = 100;
    double FTextRise = 0;
    bool FUseKerning = false;
    double FUnderlineWidth = 0.75;
    double FUnderlineDistance = 0;
    double UnderlineDashOn = 0;
    double UnderlineDashOff = 0;
    double FLastX = 0;
    double FLastY = 0;
    int TextMode = 0;
    bool TextModeChanged = true;
    TPDFStateLine FontLine{"", false};
    std::string UnderlineColorLine = "0 0 0 RG";
    std::string HighlightColorLine = "0.5 0.5 0.5 rg";
    std::string HexColorLine = "#000000";
    TPDFStateLine FontScalingLine;
    TPDFStateLine FontRiseLine;
    TPDFStateLine FontSpacingLine;

    std::function<void(const std::string&)> FOnChange;
    bool FUpdating = false;

    TPDFStateLine LineColorLine;
    TPDFStateLine FillColorLine;
    TPDFStateLine LineWidthLine;
    TPDFStateLine LineDashLine;
    TPDFStateLine FontColorLine; // text colour, shared with text drawing
    // The document's transparency states, shared by all its pages (the painter lives as long
    // as the document).
    std::vector<TPDFTransparencyState> FTransparencyList;
    double LineWidth = 1.0;
    double MiterLimit = 10;
    int LineCap = 0;
    int LineJoin = 0;

private:
    std::string Number(double value) const;
    void ResetTextState();
    void BeginText();
    void ShowText(std::u16string_view text);
    void PaintHighlight(double startX, double yPos, double width);
    void PaintUnderlines(double startX, double yPos, double width);
    void WritePending(TPDFStateLine& line);
    void ResetStateLines();
    void MarkAllChanged();

    std::string FSourceStream;
    int PDFPrecNum = 4;
};

} // namespace zembrask::pdf
