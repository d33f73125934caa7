// The three previews drawn from a settings model, measured on the rendered widgets.
#include "app/previews/layout_preview.h"
#include "app/previews/page_preview.h"
#include "app/previews/preview_geometry.h"
#include "app/previews/watermark_preview.h"
#include "preview_measure.h"

#include <QTemporaryFile>
#include <QTest>

using namespace zembrask::app;
using namespace zembrask::app::test;
using namespace zembrask::conversion;

namespace {

const QColor kCellColour(225, 225, 255); // blue at alpha 30 over white

// Allows 2 per channel, so only pixels practically equal to the blended cell colour count.
bool CellColour(QRgb p) {
    return Near(p, kCellColour, 2);
}

// Grey dash over or under a cell: neither white, cell, nor text.
bool Bluish(QRgb p) {
    // kCellColour itself passes too, with blue 255 against red 225, so this matches cells as well
    // as dashes.
    return qBlue(p) > qRed(p) + 15;
}

} // namespace

// Lets TOrientation be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(TOrientation)

class TPreviewsTest : public QObject {
    Q_OBJECT

private slots:
    // Each box is its cell shrunk by `space` on every side. In "space inside cells" the last cell
    // at (172, 173) becomes (182, 183, 66, 153). At 43 the width 86 - 86 is 0 and the height 173 -
    // 86 is 87, yet all six boxes remain. At 44 the width would be negative, and no boxes are
    // made. The 10x10 cell of 27 x 20 is the one-cell 276 x 205 divided by 10 and rounded down.
    void layoutGrid_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("space");
        QTest::addColumn<TOrientation>("orientation");
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QRect>("lastBox"); // relative to the outline
        const auto P = TOrientation::orPortrait;
        const auto L = TOrientation::orLandscape;
        QTest::newRow("2x3 portrait")
            << 2 << 3 << 0 << P << QSize(86, 173) << 6 << QRect(172, 173, 86, 173);
        QTest::newRow("one cell landscape")
            << 1 << 1 << 0 << L << QSize(276, 205) << 1 << QRect(0, 0, 276, 205);
        QTest::newRow("space inside cells")
            << 2 << 3 << 10 << P << QSize(86, 173) << 6 << QRect(182, 183, 66, 153);
        QTest::newRow("space eats the cells")
            << 2 << 3 << 44 << P << QSize(86, 173) << 0 << QRect();
        QTest::newRow("space leaves empty boxes")
            << 2 << 3 << 43 << P << QSize(86, 173) << 6 << QRect(215, 216, 0, 87);
        QTest::newRow("10x10 landscape")
            << 10 << 10 << 1 << L << QSize(27, 20) << 100 << QRect(244, 181, 25, 18);
    }

    // Checks the grid computed from the outline alone, without drawing a widget.
    void layoutGrid() {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, space);
        QFETCH(TOrientation, orientation);
        QFETCH(QSize, cell);
        QFETCH(int, boxes);
        QFETCH(QRect, lastBox);
        const QRect outline = OutlineRect(TPreviewKind::pkLayout, orientation);
        const TLayoutGrid grid = LayoutGrid(outline, rows, columns, space);
        QCOMPARE(grid.cell, cell);
        QCOMPARE(static_cast<int>(grid.boxes.size()), boxes);
        QCOMPARE(static_cast<int>(grid.rowLines.size()), rows);
        // The last column line falls at exactly `columns` cell widths from the outline's left, so
        // pixels left over by rounding lie beyond it.
        QCOMPARE(grid.columnLines.back(), outline.x() + columns * cell.width());
        // back() on an empty vector is undefined, so the last box is compared only when boxes
        // exist.
        if (boxes > 0)
            QCOMPARE(grid.boxes.back().translated(-outline.topLeft()), lastBox);
    }

    // Six cells of 86 x 173 pixels, each with "Image" in its middle, on the drawn widget.
    void layoutPreviewDrawsCells() {
        // A default model changed only to 2 rows and 3 columns, drawn at its portrait outline.
        TSettingsModel model;
        model.SetRowCount(2);
        model.SetColumnCount(3);
        TLayoutPreview preview(model, nullptr);
        const QImage image = Grab(&preview);
        // Dashed lines cross the border here, so the outline is taken as placed.
        const QRect outline = OutlineRect(TPreviewKind::pkLayout, TOrientation::orPortrait);

        // The cells abut: together 3 x 86 by 2 x 173 (over the border on the left and top),
        // parted by dashed lines every 86 pixels.
        const QRect cells = BoundsOf(image, outline, Bluish);
        // Both cell fill and dashes count as Bluish, so their joint bounds equal the whole block
        // of cells.
        QCOMPARE(cells, QRect(outline.topLeft(), QSize(3 * 86, 2 * 173)));
        for (int c = 1; c < 3; ++c) {
            const int x = outline.x() + c * 86;
            // A one-pixel strip down the first row, 5 pixels below its top. Its bluish pixels that
            // are not cell fill are the dash, and spanning more than 100 of its 160 pixels shows a
            // line and not stray marks.
            const int dashed = BoundsOf(image, QRect(x, outline.y() + 5, 1, 160), [](QRgb p) {
                                   return Bluish(p) && !CellColour(p);
                               }).height();
            QVERIFY2(dashed > 100, qPrintable(QString("no dashed line at x %1").arg(x)));
            // The column just left of each line holds only cell fill, so the line is one pixel
            // wide and the cell reaches it.
            QVERIFY(BoundsOf(image, QRect(x - 1, outline.y() + 5, 1, 60), [](QRgb p) {
                        return !CellColour(p);
                    }).isNull());
        }
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c) {
                const QRect cell(outline.x() + c * 86, outline.y() + r * 173, 86, 173);
                // Inset by 2 pixels so border and dashes stay out of the label's bounds. The label
                // must be centred within 2 pixels and 20 to 60 pixels wide.
                const QRect text = BoundsOf(image, cell.adjusted(2, 2, -2, -2), Dark);
                QVERIFY2(!text.isNull(), "a cell without its label");
                QVERIFY(std::abs(text.center().x() - cell.center().x()) <= 2);
                QVERIFY(std::abs(text.center().y() - cell.center().y()) <= 2);
                QVERIFY(text.width() > 20 && text.width() < 60);
            }
        }
    }

    // With space around the images the boxes stand apart and can be measured one by one.
    void layoutPreviewSpacedBoxes_data() {
        QTest::addColumn<int>("space");
        QTest::addColumn<std::vector<int>>("widths");
        QTest::addColumn<std::vector<int>>("heights");
        QTest::newRow("10") << 10 << std::vector<int>{66, 66, 66} << std::vector<int>{153, 153};
        QTest::newRow("too large") << 44 << std::vector<int>{} << std::vector<int>{};
    }

    // Measures the boxes of a 2 x 3 grid one by one through their runs of cell colour.
    void layoutPreviewSpacedBoxes() {
        QFETCH(int, space);
        QFETCH(std::vector<int>, widths);
        QFETCH(std::vector<int>, heights);
        TSettingsModel model;
        model.SetRowCount(2);
        model.SetColumnCount(3);
        model.SetAroundSpace(space);
        TLayoutPreview preview(model, nullptr);
        const QImage image = Grab(&preview);
        const QRect outline = OutlineRect(TPreviewKind::pkLayout, TOrientation::orPortrait);
        // Four pixels past the space, this row and column cross the first row and column of boxes.
        // At space 10 they find three boxes of 86 - 20 and two of 173 - 20. At 44 no box exists,
        // and both lists are empty.
        const int row = outline.y() + space + 4;
        const int column = outline.x() + space + 4;
        QCOMPARE(RowRuns(image, row, outline, CellColour), widths);
        QCOMPARE(ColumnRuns(image, column, outline, CellColour), heights);
    }

    // An image placed bottom right stands in that corner of its cell; margins of a quarter of the
    // page's width on the left and right leave the grid the middle half.
    void layoutPreviewShowsPlacementAndMargins() {
        // Each preview is built from the model as it stands at construction, so a new preview is
        // made after every change.
        TSettingsModel model;
        const QRect outline = OutlineRect(TPreviewKind::pkLayout, TOrientation::orPortrait);
        model.SetCellAlign(TCellAlign::caBottomRight);
        TLayoutPreview aligned(model, nullptr);
        QRect box = BoundsOf(Grab(&aligned), outline, CellColour);
        // Bottom-right alignment puts the box's right and bottom edges within 2 pixels of the
        // outline's. Its left and top lying past a quarter of the outline show the image does not
        // fill its cell.
        QVERIFY(std::abs(box.right() - outline.right()) <= 2);
        QVERIFY(std::abs(box.bottom() - outline.bottom()) <= 2);
        QVERIFY(box.left() > outline.left() + outline.width() / 4);
        QVERIFY(box.top() > outline.top() + outline.height() / 4);

        model.SetCellAlign(TCellAlign::caTopLeft);
        // A quarter of `widthOfInch`, passed as the second and fourth margins.
        const double quarter = model.Settings().page.widthOfInch / 4;
        model.SetMargins(0, quarter, 0, quarter);
        TLayoutPreview preview(model, nullptr);
        // Inset by 2 so the outline border is not taken as part of the box.
        box = BoundsOf(Grab(&preview), outline.adjusted(2, 2, -2, -2), CellColour);
        QVERIFY(std::abs(box.left() - (outline.left() + outline.width() / 4)) <= 2);
        QVERIFY(std::abs(box.right() - (outline.right() - outline.width() / 4)) <= 2);
        QVERIFY(box.top() <= outline.top() + 2);
    }

    // Every preview watches the same model, so one orientation change must move all three
    // outlines. Both orientations are checked, landscape first.
    void orientationSwitchesEveryOutline() {
        TSettingsModel model;
        TPagePreview page(model, nullptr);
        TLayoutPreview layout(model, nullptr);
        TWatermarkPreview watermark(model, nullptr);
        const std::pair<QWidget*, TPreviewKind> previews[] = {
            {&page, TPreviewKind::pkPage},
            {&layout, TPreviewKind::pkLayout},
            {&watermark, TPreviewKind::pkWatermark}};
        for (TOrientation o : {TOrientation::orLandscape, TOrientation::orPortrait}) {
            model.SetOrientation(o);
            for (const auto& [widget, kind] : previews)
                QCOMPARE(MeasureOutline(Grab(widget)), OutlineRect(kind, o));
        }
        // Fixes one outline size as a number, so OutlineRect cannot drift together with the
        // drawing.
        QCOMPARE(OutlineSize(TPreviewKind::pkPage, TOrientation::orLandscape), QSize(175, 135));
    }

    // Rotation in degrees; the anchor is the offset point, where the text's baseline starts.
    void watermarkText_data() {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("opacity");
        QTest::newRow("flat, 40 %") << 0 << 40;
        QTest::newRow("up, 100 %") << 90 << 100;
        QTest::newRow("down, 70 %") << -90 << 70;
    }

    // "HHHH" has no descenders or overhang, so its bounds start on the baseline at the anchor and
    // do not go past it.
    void watermarkText() {
        QFETCH(int, rotation);
        QFETCH(int, opacity);
        TSettingsModel model;
        model.SetWatermarkEnabled(true);
        model.SetWatermarkMode(TWatermarkMode::wmText);
        model.SetWatermarkText("HHHH");
        model.SetWatermarkFont({"DejaVu Sans", 20, 0x0000FF, 1, 0}); // red
        model.SetWatermarkOpacity(opacity);
        model.SetWatermarkRotation(rotation);
        model.SetWatermarkOffsetLeft(2);
        model.SetWatermarkOffsetTop(8);
        TWatermarkPreview preview(model, nullptr);
        const QImage image = Grab(&preview);
        const QRect outline = OutlineRect(TPreviewKind::pkWatermark, TOrientation::orPortrait);
        // 2 / 8.27 and 8 / 11.69 of the outline, inside its border.
        const QPoint anchor = outline.topLeft() + QPoint(1, 1) + QPoint(48, 183);

        // Integer arithmetic: 40 % gives 102, 70 % gives 178 and 100 % gives 255. Red blended over
        // white at 40 % is thus (255, 153, 153).
        const int alpha = opacity * 255 / 100;
        const QColor full(255, 255 - alpha, 255 - alpha);
        // Text pixels are those with red clearly above green. Only the red text satisfies that
        // against the white page and grey border.
        const QRect text = BoundsOf(image, outline.adjusted(1, 1, -1, -1),
                                    [](QRgb p) { return qRed(p) > qGreen(p) + 10; });
        QVERIFY(!text.isNull());
        // At least one pixel reaches the full blend, so the text is not drawn weaker than its
        // opacity.
        QVERIFY(BoundsOf(image, text, [&](QRgb p) { return Near(p, full, 3); }).isValid());
        QVERIFY2(
            BoundsOf(image, text, [&](QRgb p) { return qGreen(p) < full.green() - 4; }).isNull(),
            "text drawn stronger than its opacity");
        switch (rotation) {
        case 0:
            QVERIFY(text.width() > 2 * text.height());
            // The flat text sits on the baseline, so one past its bottom row is the anchor's y.
            QVERIFY(std::abs(text.bottom() + 1 - anchor.y()) <= 1);
            QVERIFY(std::abs(text.left() - anchor.x()) <= 4);
            break;
        case 90: // counter-clockwise: reading upwards from the anchor
            QVERIFY(text.height() > 2 * text.width());
            QVERIFY(std::abs(text.right() + 1 - anchor.x()) <= 1);
            QVERIFY(std::abs(text.bottom() + 1 - anchor.y()) <= 4);
            break;
        default: // clockwise: reading downwards
            QVERIFY(text.height() > 2 * text.width());
            QVERIFY(std::abs(text.left() - anchor.x()) <= 1);
            QVERIFY(std::abs(text.top() - anchor.y()) <= 4);
        }
    }

    // No top offset is set and the text is black, so Dark finds it. Its top must lie at the
    // outline's inner top, within 1 pixel.
    void watermarkTextWithoutTopOffsetHangsFromTheTop() {
        TSettingsModel model;
        model.SetWatermarkEnabled(true);
        model.SetWatermarkText("HHHH");
        model.SetWatermarkFont({"DejaVu Sans", 20, 0, 1, 0});
        TWatermarkPreview preview(model, nullptr);
        const QRect outline = OutlineRect(TPreviewKind::pkWatermark, TOrientation::orPortrait);
        const QRect text = BoundsOf(Grab(&preview), outline.adjusted(1, 1, -1, -1), Dark);
        QVERIFY(!text.isNull());
        QVERIFY(std::abs(text.top() - (outline.top() + 1)) <= 1);
    }

    // The picture as the document shows it: at the offsets, scaled to the outline, unturned.
    void watermarkPicture_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<int>("opacity");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("opaque") << true << 100 << QColor(255, 0, 0);
        QTest::newRow("half") << true << 50 << QColor(255, 128, 128);
        QTest::newRow("file gone") << false << 100 << QColor();
    }

    // The pixels come from SetPicture, but the path decides whether anything is drawn. The empty
    // temporary file gives an existing path, and a missing file must leave no red.
    void watermarkPicture() {
        QFETCH(bool, fileExists);
        QFETCH(int, opacity);
        QFETCH(QColor, colour);
        QTemporaryFile file;
        QVERIFY(file.open());
        TSettingsModel model;
        model.SetWatermarkEnabled(true);
        model.SetWatermarkMode(TWatermarkMode::wmImage);
        model.SetWatermarkImagePath(fileExists ? file.fileName().toStdString()
                                               : "/nonexistent.jpg");
        model.SetWatermarkRotation(45); // kept from text watermarks; pictures ignore it
        model.SetWatermarkOpacity(opacity);
        model.SetWatermarkOffsetLeft(1);
        model.SetWatermarkOffsetTop(2);
        TWatermarkPreview preview(model, nullptr);
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(Qt::red);
        preview.SetPicture(picture);
        const QImage image = Grab(&preview);
        const QRect outline = OutlineRect(TPreviewKind::pkWatermark, TOrientation::orPortrait);
        const QRect red = BoundsOf(image, outline.adjusted(1, 1, -1, -1),
                                   [](QRgb p) { return qRed(p) > qGreen(p) + 10; });
        if (!fileExists) {
            QVERIFY(red.isNull());
            return;
        }
        // 400 x 200 pixels at 96 per inch on an 11.69-inch page 268 pixels high.
        const double scale = 268 / (11.69 * 96);
        // QCOMPARE on doubles compares fuzzily, so the scale need only match to rounding.
        QCOMPARE(PreviewImageScale(model.Settings(), outline.size()), scale);
        const QPoint at = outline.topLeft() + QPoint(1, 1) + QPoint(24, 45);
        QVERIFY(std::abs(red.left() - at.x()) <= 1 && std::abs(red.top() - at.y()) <= 1);
        // The drawn size is the picture's 400 x 200 times the scale, allowing 2 pixels for
        // rounding.
        QVERIFY(std::abs(red.width() - 400 * scale) <= 2);
        QVERIFY(std::abs(red.height() - 200 * scale) <= 2);
        // The centre pixel shows the opacity: at 50 % the red over white comes out near (255, 128,
        // 128).
        QVERIFY(Near(image.pixel(red.center()), colour, 3));
    }

    // Offsets in centimetres are converted to the preview's pixels through the outline size.
    void watermarkOffsetsFollowTheOffsetUnit() {
        TSettingsModel model;
        model.SetWatermarkOffsetUnit(TUnit::unCentimeters);
        model.SetWatermarkOffsetLeft(2.54 * 4); // 4.0016 inches
        model.SetWatermarkOffsetTop(0);
        const QSize outline = OutlineSize(TPreviewKind::pkWatermark, TOrientation::orPortrait);
        QCOMPARE(PreviewWatermarkOffset(model.Settings(), outline, 7), QPoint(96, 7));
        model.SetOrientation(TOrientation::orLandscape);
        const QSize flat = OutlineSize(TPreviewKind::pkWatermark, TOrientation::orLandscape);
        // After the switch to landscape the picture scale comes from the landscape outline's size.
        QCOMPARE(PreviewImageScale(model.Settings(), flat), 199 / (11.69 * 96));
    }
};

// Creates the application and runs every private slot, each one once per data row. The moc include
// is needed because the Q_OBJECT class lives in this file.
QTEST_MAIN(TPreviewsTest)
#include "previews_test.moc"
