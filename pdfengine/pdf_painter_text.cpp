// The painter's text state and the text operators of one drawn line.
#include "pdfengine/pdf_font.h"
#include "pdfengine/pdf_painter.h"
#include "pdfengine/pdf_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace zembrask::pdf {

namespace {

// Decimals used while the rotation matrices are written, so that cos and sin keep their precision;
// DrawRotatedWideText puts the previous precision back afterwards.
constexpr int kRotatedPrecision = 8;
// Counted as a word gap by WideTextWidth and drawn as an ordinary blank by DrawWideText.
constexpr char16_t kNoBreakSpace = 0x00A0;

double ClampColour(double v) {
    if (std::isnan(v))
        return 0;
    return std::clamp(v, 0.0, 1.0);
}

// Two uppercase hex digits of a 0..1 component scaled to 0..255, e.g. 0.5 gives 127.5, rounded to
// 128, written "80".
std::string HexByte(double component) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(std::lround(component * 255)));
    return buf;
}

// Fonts whose character codes are two bytes each; ShowText then looks for the blank only at even
// offsets.
bool TwoByteFont(const TPDFFont& font) {
    return font.FFontType == TPDFFontType::ftTrueTypeCID || font.FFontType == TPDFFontType::ftCJK;
}

// Text rendering modes that stroke glyph outlines (1 stroke, 2 fill and stroke, 5 and 6 the same
// with clipping); only these need the pending line colour, width and dash.
bool StrokingMode(int mode) {
    return mode == 1 || mode == 2 || mode == 5 || mode == 6;
}

} // namespace

// FTextSize, FUseKerning and the underline width are left alone, and FontLine keeps its text but
// is flagged, so the previous font line is written again before the next text unless that line is
// empty.
void TPDFPainter::ResetTextState() {
    FSelFont = nullptr;
    FontColorLine = {"0 0 0 rg", true};
    FontScalingLine = {"100 Tz", true};
    FontRiseLine = {"0 Ts", true};
    FontSpacingLine = {"0 Tw 0 Tc", true};
    HighlightColorLine = "0.5 0.5 0.5 rg";
    UnderlineColorLine = "0 0 0 RG";
    HexColorLine = "#000000";
    TextMode = 0;
    TextModeChanged = true;
    FontLine.Changed = true;
    FTextAlign = 0;
    FTextUnderline = TPDFUnderlineStyle::usNone;
    FTextHighlight = TPDFHighlightStyle::hsNone;
    FTextWordSpacing = 0;
    FTextCharSpacing = 0;
    FTextScaling = 100;
    FTextRise = 0;
    UnderlineDashOn = 0;
    UnderlineDashOff = 0;
}

// A null font leaves every setting as it was. The underline width is 6.25% of the size, e.g. 12 pt
// gives 0.75 pt.
void TPDFPainter::SelectFont(TPDFFont* font, double size) {
    if (!font)
        return;
    if (!(size > 0))
        size = 1;
    FSelFont = font;
    FTextSize = size;
    FUnderlineWidth = size * 6.25 / 100;
    FUnderlineDistance = 0;
    FontLine = {"/" + font->FName + " " + Number(size) + " Tf", true};
    FontColorLine.Changed = true;
    FillColorLine.Changed = true;
}

// One colour feeds three forms: rg for glyphs, RG for the stroked underlines and #RRGGBB, e.g. (1,
// 0.5, 0) gives #FF8000. FillColorLine is flagged because the rg written for text replaces the
// fill colour that later shapes rely on.
void TPDFPainter::SetTextColor(double r, double g, double b) {
    r = ClampColour(r);
    g = ClampColour(g);
    b = ClampColour(b);
    const std::string rgb = Number(r) + " " + Number(g) + " " + Number(b);
    FontColorLine = {rgb + " rg", true};
    UnderlineColorLine = rgb + " RG";
    HexColorLine = "#" + HexByte(r) + HexByte(g) + HexByte(b);
    FillColorLine.Changed = true;
}

// Modes outside 0..7 fall back to 0. The Tr operator is written at the next DrawWideText, not
// stored as a state line.
void TPDFPainter::SetTextMode(int mode) {
    TextMode = mode >= 0 && mode <= 7 ? mode : 0;
    TextModeChanged = true;
}

void TPDFPainter::SetTextScaling(double percent) {
    FTextScaling = percent;
    FontScalingLine = {Number(percent) + " Tz", true};
}

void TPDFPainter::SetTextRise(double rise) {
    FTextRise = rise;
    FontRiseLine = {Number(rise) + " Ts", true};
}

void TPDFPainter::SetTextSpacing(double wordSpacing, double charSpacing) {
    FTextWordSpacing = wordSpacing;
    FTextCharSpacing = charSpacing;
    FontSpacingLine = {Number(charSpacing) + " Tc " + Number(wordSpacing) + " Tw", true};
}

// Only the selected font is kept; the size and the font's Tf text also survive because
// ResetTextState does not touch them.
void TPDFPainter::ClearTextFormatting() {
    TPDFFont* font = FSelFont;
    ResetTextState();
    FSelFont = font;
}

// Font metrics are in thousandths of the size, e.g. ascent 750 at 12 pt gives 9.
double TPDFPainter::TextAscent() const {
    return FSelFont ? FSelFont->FAscent * FTextSize / 1000 : 0;
}

// Glyph widths in thousandths of the size, plus character spacing once per character and word
// spacing once per blank or no-break space, all scaled by the horizontal scaling. E.g. "a b" with
// widths 500, 250, 500 at 10 pt and 1 pt word spacing gives 12.5 + 1 = 13.5 at 100%.
double TPDFPainter::WideTextWidth(std::u16string_view text) {
    if (!FSelFont)
        return 0;
    double glyphs = 0;
    std::size_t blanks = 0;
    for (char16_t c : text) {
        glyphs += FSelFont->CharWidth(c);
        if (c == u' ' || c == kNoBreakSpace)
            ++blanks;
    }
    double width = glyphs * FTextSize / 1000;
    if (FTextCharSpacing != 0)
        width += FTextCharSpacing * static_cast<double>(text.size());
    if (FTextWordSpacing != 0)
        width += FTextWordSpacing * static_cast<double>(blanks);
    return width * FTextScaling / 100;
}

// Consecutive texts share one BT...ET block: when the buffer ends with ET, that ET is cut off
// instead of opening a new block, so the next Tm continues in the same text object.
void TPDFPainter::BeginText() {
    if (FSourceStream.ends_with("ET\n"))
        FSourceStream.resize(FSourceStream.size() - 3);
    else
        AddLine("BT");
}

// With kerning on (not for CJK fonts), the text is cut wherever a pair has a nonzero kern amount;
// each run is one string of a TJ array, preceded by the amount that ended the previous run. E.g.
// "AVA" with -80 between A and V and 0 between V and A gives "[", "(A)", "-80 (VA)", "] TJ".
void TPDFPainter::ShowText(std::u16string_view text) {
    if (FUseKerning && FSelFont->FFontType != TPDFFontType::ftCJK && !text.empty()) {
        AddLine("[");
        std::string line;
        std::size_t start = 0;
        for (std::size_t i = 1; i <= text.size(); ++i) {
            const std::int32_t kern =
                i < text.size() ? FSelFont->GetKernAmount(text[i - 1], text[i]) : 0;
            if (i < text.size() && kern == 0)
                continue;
            line +=
                "(" +
                EscapeLiteralString(FSelFont->GetCharacterCodes(text.substr(start, i - start))) +
                ")";
            AddLine(line);
            line = std::to_string(kern) + " ";
            start = i;
        }
        AddLine("] TJ");
        return;
    }
    const std::string codes = FSelFont->GetCharacterCodes(text);
    // Word spacing through TJ: only for two-byte fonts is each 0x00 0x20 pair at an even offset
    // followed by a negative adjustment worth the spacing in thousandths of the size, e.g. 2 pt at
    // 10 pt gives -200; other bytes are escaped one by one.
    if (FTextWordSpacing != 0) {
        std::string body;
        const std::string gap =
            ")" + FormatPDFNumber(-std::round(FTextWordSpacing * 1000 / FTextSize), PDFPrecNum) +
            "(";
        const bool twoByte = TwoByteFont(*FSelFont);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (twoByte && i % 2 == 0 && i + 1 < codes.size() && codes[i] == '\0' &&
                codes[i + 1] == ' ') {
                body += EscapeLiteralString(codes.substr(i, 2)) + gap;
                ++i;
                continue;
            }
            body += EscapeLiteralString(std::string_view(codes).substr(i, 1));
        }
        AddLine("[(" + body + ")]TJ");
        return;
    }
    AddLine("(" + EscapeLiteralString(codes) + ")Tj");
}

// Fills the band from the font's bottom bound to its top, shifted by the rise and widened by half
// a point on each side. The highlight colour replaces the fill line only for this path; the saved
// line is put back and flagged, as is the text colour, because the rg written here is now in
// force.
void TPDFPainter::PaintHighlight(double startX, double yPos, double width) {
    const double s = FTextSize / 1000;
    const double bottom = yPos + FTextRise + FSelFont->FBound.Bottom * s;
    const double height = (FSelFont->FBound.Top - FSelFont->FBound.Bottom) * s;
    const TPDFStateLine kept = FillColorLine;
    FillColorLine = {HighlightColorLine, true};
    WritePending(FillColorLine);
    const double x = startX - 0.5, w = width + 1;
    if (FTextHighlight == TPDFHighlightStyle::hsRounded) {
        // Quarter circles by Bezier curves (k: the control-point distance of a unit circle).
        const double r = std::min({height / 4, w / 2, height / 2}), k = 0.5523 * r;
        const double x1 = x + w, y1 = bottom + height;
        std::string path = Number(x + r) + " " + Number(bottom) + " m ";
        path += Number(x1 - r) + " " + Number(bottom) + " l ";
        path += Number(x1 - r + k) + " " + Number(bottom) + " " + Number(x1) + " " +
                Number(bottom + r - k) + " " + Number(x1) + " " + Number(bottom + r) + " c ";
        path += Number(x1) + " " + Number(y1 - r) + " l ";
        path += Number(x1) + " " + Number(y1 - r + k) + " " + Number(x1 - r + k) + " " +
                Number(y1) + " " + Number(x1 - r) + " " + Number(y1) + " c ";
        path += Number(x + r) + " " + Number(y1) + " l ";
        path += Number(x + r - k) + " " + Number(y1) + " " + Number(x) + " " + Number(y1 - r + k) +
                " " + Number(x) + " " + Number(y1 - r) + " c ";
        path += Number(x) + " " + Number(bottom + r) + " l ";
        path += Number(x) + " " + Number(bottom + r - k) + " " + Number(x + r - k) + " " +
                Number(bottom) + " " + Number(x + r) + " " + Number(bottom) + " c f";
        AddLine(path);
    } else {
        AddLine(Number(x) + " " + Number(bottom) + " " + Number(w) + " " + Number(height) +
                " re f");
    }
    FillColorLine = kept;
    FillColorLine.Changed = true;
    FontColorLine.Changed = true;
}

// Underlines are stroked with their own colour, width and dash; the previous line states are saved
// here and put back afterwards, all flagged, since the stream now holds the underline's. Dash
// lengths are in units of the underline width, e.g. on 3 at width 0.75 gives 2.25.
void TPDFPainter::PaintUnderlines(double startX, double yPos, double width) {
    const std::string keptColour = LineColorLine.Line, keptDash = LineDashLine.Line;
    const double keptWidth = LineWidth;
    const std::string keptWidthLine = LineWidthLine.Line;
    LineColorLine = {UnderlineColorLine, true};
    SetLineWidth(FUnderlineWidth);
    if (UnderlineDashOn != 0 && UnderlineDashOff != 0)
        SetLineDash(UnderlineDashOn * FUnderlineWidth, UnderlineDashOff * FUnderlineWidth);
    else
        LineDashLine = {"[] 0 d", true};
    // Offsets are fractions of the font size below or above the baseline, and d pushes each line
    // further out, twice for the second line of a double underline; e.g. single at 12 pt lies at
    // yPos - 1.5.
    const double d = FUnderlineDistance, s = FTextSize;
    std::vector<double> ys;
    switch (FTextUnderline) {
    case TPDFUnderlineStyle::usSingle:
        ys = {yPos - s * 0.125 - d};
        break;
    case TPDFUnderlineStyle::usDouble:
        ys = {yPos - s * 0.125 - d, yPos - s * 0.25 - 2 * d};
        break;
    case TPDFUnderlineStyle::usStrikeout:
        ys = {yPos + s * 0.3 + d};
        break;
    case TPDFUnderlineStyle::usOver:
        ys = {yPos + FSelFont->FAscent * s / 1000 + s * 0.125 + d};
        break;
    case TPDFUnderlineStyle::usNone:
        break;
    }
    const bool updating = FUpdating;
    FUpdating = true; // published once, with the whole text
    for (double y : ys)
        PaintLine(startX, y, startX + width, y);
    FUpdating = updating;
    LineWidth = keptWidth;
    LineWidthLine = {keptWidthLine, true};
    LineDashLine = {keptDash, true};
    LineColorLine = {keptColour, true};
}

// The width a leaves out the character spacing after the last glyph and drives alignment,
// highlight and underlines; it is computed only when one of these needs it.
void TPDFPainter::DrawWideText(std::u16string_view text, double startX, double yPos) {
    if (!FSelFont)
        return;
    std::u16string shown(text);
    std::replace(shown.begin(), shown.end(), kNoBreakSpace, u' ');
    double a = 0;
    if (FTextHighlight != TPDFHighlightStyle::hsNone ||
        FTextUnderline != TPDFUnderlineStyle::usNone || FTextAlign == 1 || FTextAlign == 2)
        a = WideTextWidth(shown) - FTextScaling / 100 * FTextCharSpacing;
    if (FTextAlign == 1)
        startX -= a / 2;
    else if (FTextAlign == 2)
        startX -= a;
    if (FTextHighlight != TPDFHighlightStyle::hsNone)
        PaintHighlight(startX, yPos, a);
    // The text mode is written outside the text object; stroking modes first need the pending
    // stroke colour, width and dash.
    if (TextModeChanged) {
        if (StrokingMode(TextMode)) {
            WritePending(LineColorLine);
            WritePending(LineWidthLine);
            WritePending(LineDashLine);
        }
        AddLine(std::to_string(TextMode) + " Tr");
        TextModeChanged = false;
    }
    // Before any SelectFont the font line is empty and must not be written as a blank line.
    if (FontLine.Line.empty())
        FontLine.Changed = false;
    for (auto* line :
         {&FontLine, &FontColorLine, &FontScalingLine, &FontRiseLine, &FontSpacingLine})
        WritePending(*line);
    BeginText();
    // An identity Tm with a translation places each line absolutely, so the result does not depend
    // on the previous text position.
    AddLine("1 0 0 1 " + Number(startX) + " " + Number(yPos) + " Tm");
    ShowText(shown);
    AddLine("ET");
    // FLastX includes the trailing character spacing, unlike a.
    FLastX = startX + WideTextWidth(shown);
    FLastY = yPos;
    // Underlines are drawn after ET because path operators cannot appear inside a text object.
    if (FTextUnderline != TPDFUnderlineStyle::usNone)
        PaintUnderlines(startX, yPos, a);
    Publish();
}

// Turns the coordinate system by angle about (x, y) with cm, draws the text at the new origin,
// then applies the inverse rotation and the inverse translation so later drawing is back in page
// space. E.g. 90 degrees gives the matrix 0 1 -1 0 x y. Publishing inside is held back so the
// stream is stored once.
void TPDFPainter::DrawRotatedWideText(std::u16string_view text, double angle, double x, double y) {
    const int kept = PDFPrecNum;
    PDFPrecNum = kRotatedPrecision;
    const double r = angle * std::numbers::pi / 180;
    const double c = std::cos(r), s = std::sin(r);
    FSourceStream += Number(c) + " " + Number(s) + " " + Number(-s) + " " + Number(c) + "  " +
                     Number(x) + " " + Number(y) + " ";
    AddLine("cm");
    const bool updating = FUpdating;
    FUpdating = true;
    DrawWideText(text, 0, 0);
    FUpdating = updating;
    const double ci = std::cos(-r), si = std::sin(-r);
    FSourceStream +=
        Number(ci) + " " + Number(si) + " " + Number(-si) + " " + Number(ci) + "  0 0 ";
    AddLine("cm");
    AddLine("1 0 0 1 " + Number(-x) + " " + Number(-y) + " cm");
    PDFPrecNum = kept;
    Publish();
}

} // namespace zembrask::pdf
