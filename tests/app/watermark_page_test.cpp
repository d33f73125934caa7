// The Watermark page and the previews in the real window: enabling rules, controls that reach
// the settings and the previews, the font dialog, the picture chooser and the offset unit.
#include "app/navigator.h"
#include "app/pages/watermark_page.h"
#include "app/previews/preview_geometry.h"
#include "app_test_support.h"
#include "conversion/profile_file.h"
#include "preview_measure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <fstream>

using namespace zembrask::app;
using namespace zembrask::app::test;
using namespace zembrask::conversion;
namespace fs = std::filesystem;

namespace {

// The controls whose enabled state the page's rules decide, in this order.
const char* const kRuledControls[] = {
    "rdTextWatermark", "rdImageWatermark", "edtTextContent", "btnFonts",
    "edtImagePath",    "btnImagePath",     "edtOpacity",     "edtRotation",
    "cmbUnits",        "seLeft",           "seTop"};

// Where a user clicks a check box or radio button: on its indicator.
void ClickButton(QAbstractButton* button) {
    // The click lands 8 pixels from the left edge at half height, on the indicator rather than the
    // label. This matches where a user clicks.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Selecting all first makes the typed text replace the value instead of being inserted into it.
// Enter then commits the text. For example, "35" typed into a box showing "100" gives 35.
void SetSpin(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Enter);
}

} // namespace

class TWatermarkPageTest : public TWindowTest {
    Q_OBJECT

    template <class T>
    T* Control(const char* name) {
        // qFatal stops the whole run, so a renamed control is reported by name instead of causing
        // a null dereference later.
        T* control = window_->findChild<T*>(name);
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    TWatermarkPage* Page() { return window_->findChild<TWatermarkPage*>(); }
    // Re-read on every call, so each check sees the settings as they are after the latest edit.
    const TWatermarkSettings& Watermark() { return window_->Settings().Settings().watermark; }
    // What a conversion started now would draw.
    const std::vector<std::uint8_t>& PictureStream() {
        // Looks up the picture held for the current path and returns its JPEG bytes. The result is
        // empty when no picture was read.
        return window_->WatermarkPictures().Of(Watermark().imagePath).jpeg;
    }
    // Renders the named control into an image, so two previews can be compared pixel for pixel
    // before and after a change.
    QImage Preview(const char* name) { return Grab(Control<QWidget>(name)); }

private slots:
    // Every test starts in the settings view with the Watermark page shown.
    void init() {
        QVERIFY(Open());
        window_->ShowSettingsView();
        window_->ShowPage(piWatermark);
    }

    void cleanup() { Close(); }

    // Each letter of "enabled" belongs to one entry of kRuledControls, in order. For example,
    // "11001110111" for image mode means both radios, the image path edit and button, opacity,
    // units and both offsets are on, while the text content, the font button and rotation are off.
    void enablingRules_data() {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("mode");    // the radio button clicked, or none
        QTest::addColumn<QString>("enabled"); // one letter per ruled control
        QTest::newRow("off") << false << ""
                             << "00000000000";
        QTest::newRow("off, text chosen") << false << "rdTextWatermark"
                                          << "00000000000";
        QTest::newRow("text") << true << "rdTextWatermark"
                              << "11110011111";
        QTest::newRow("image") << true << "rdImageWatermark"
                               << "11001110111";
        QTest::newRow("no mode yet") << true << ""
                                     << "11000011111";
    }

    void enablingRules() {
        QFETCH(bool, add);
        QFETCH(QString, mode);
        QFETCH(QString, enabled);
        // The profile is reset for each row so no row inherits the mode or enabled state of the
        // one before.
        window_->Settings().ResetProfile(std::nullopt); // neither mode selected
        if (add)
            ClickButton(Control<QCheckBox>("chkAddWatermark"));
        if (!mode.isEmpty()) {
            auto* radio = Control<QRadioButton>(qPrintable(mode));
            // A radio that is disabled cannot be clicked, so the mode is set in the settings
            // instead. The "off, text chosen" row thus shows that a chosen mode alone enables
            // nothing.
            if (!radio->isEnabled()) // selectable only with watermarks on
                window_->Settings().SetWatermarkMode(
                    mode == "rdTextWatermark" ? TWatermarkMode::wmText : TWatermarkMode::wmImage);
            else
                ClickButton(radio);
        }
        // Only the check box click turns watermarks on, so the enabled flag must equal the row's
        // "add".
        QCOMPARE(Watermark().enabled, add);
        QString shown;
        // Builds the string of letters in kRuledControls order, so it can be compared with the
        // row's expectation.
        for (const char* name : kRuledControls)
            shown += Control<QWidget>(name)->isEnabled() ? '1' : '0';
        QCOMPARE(shown, enabled);
    }

    // Each control edit reaches the settings and changes what the watermark preview shows.
    void controlsReachSettingsAndPreview() {
        // Watermarks on and text mode chosen, so every control edited below is enabled.
        ClickButton(Control<QCheckBox>("chkAddWatermark"));
        ClickButton(Control<QRadioButton>("rdTextWatermark"));
        // The sample must show 0xFF0000 as pure blue, so this test holds the page to reading the
        // stored colour with red in the lowest byte.
        const TWatermarkFont chosen{"DejaVu Serif", 24, 0xFF0000, 1, fsItalic | fsStrikeOut};
        // The chooser is replaced so no real dialog opens; every press of the font button returns
        // this font.
        Page()->SetFontChooser([&](QWidget*, const TWatermarkFont&) { return chosen; });
        struct TCase {
            const char* name;
            std::function<void()> edit;
            std::function<bool()> reached;
        };
        const TCase cases[] = {
            {"content", [&] { QTest::keyClicks(Control<QLineEdit>("edtTextContent"), "DRAFT"); },
             [&] { return Watermark().text == "DRAFT"; }},
            {"font", [&] { QTest::mouseClick(Control<QPushButton>("btnFonts"), Qt::LeftButton); },
             [&] {
                 const QLabel* sample = Control<QLabel>("lblSample");
                 return Watermark().font == chosen && sample->font().pointSize() == 24 &&
                        sample->font().italic() &&
                        sample->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
             }},
            {"opacity", [&] { SetSpin(Control<QSpinBox>("edtOpacity"), "35"); },
             [&] { return Watermark().opacity == 35; }},
            {"rotation", [&] { SetSpin(Control<QSpinBox>("edtRotation"), "-45"); },
             [&] { return Watermark().rotation == -45; }},
            {"left", [&] { SetSpin(Control<QDoubleSpinBox>("seLeft"), "2.5"); },
             [&] { return Watermark().offsetLeftOfInch == 2.5; }},
            {"top", [&] { SetSpin(Control<QDoubleSpinBox>("seTop"), "5"); },
             [&] { return Watermark().offsetTopOfInch == 5; }},
        };
        // The preview is grabbed again before each edit, so each case must change the preview by
        // itself and not through an earlier case.
        for (const TCase& c : cases) {
            const QImage before = Preview("ImageWatermarks");
            c.edit();
            QVERIFY2(c.reached(), c.name);
            QVERIFY2(Preview("ImageWatermarks") != before, c.name);
        }
    }

    void cancelledFontDialogChangesNothing() {
        window_->Settings().SetWatermarkEnabled(true);
        const TWatermarkFont before = Watermark().font;
        // A chooser that returns no font stands for a cancelled dialog.
        Page()->SetFontChooser([](QWidget*, const TWatermarkFont&) { return std::nullopt; });
        QTest::mouseClick(Control<QPushButton>("btnFonts"), Qt::LeftButton);
        QCOMPARE(Watermark().font, before);
    }

    void offsetUnitRewritesOffsetsAndBounds() {
        TSettingsModel& settings = window_->Settings();
        settings.SetWatermarkEnabled(true);
        // The left offset starts at 1 inch, so the switch of unit below can be checked against
        // 2.54.
        settings.SetWatermarkOffsetLeft(1);
        auto* unit = Control<QComboBox>("cmbUnits");
        auto* left = Control<QDoubleSpinBox>("seLeft");
        auto* top = Control<QDoubleSpinBox>("seTop");
        // In inches, the bounds are 8.27 for left and 11.69 for top.
        QCOMPARE(left->maximum(), 8.27);
        QCOMPARE(top->maximum(), 11.69);
        unit->setFocus();
        QTest::keyClick(unit, Qt::Key_Down); // Centimeters
        QCOMPARE(Watermark().offsetUnit, TUnit::unCentimeters);
        QCOMPARE(Control<QLabel>("lblleftunits")->text(), QString("cm"));
        QCOMPARE(Control<QLabel>("lbltopunits")->text(), QString("cm"));
        // One inch is shown as 2.54 cm, and a top offset of 0 stays 0.00. The unit change rewrites
        // the shown values as well as the labels.
        QCOMPARE(left->text(), QString("2.54"));
        QCOMPARE(top->text(), QString("0.00"));
        // The bounds scale with the unit. The tolerance allows for the rounded factor and two
        // shown decimals, so a bound near 21 cm passes.
        QVERIFY(std::abs(left->maximum() - 8.27 * 2.539) < 0.006);
        QVERIFY(std::abs(top->maximum() - 11.69 * 2.539) < 0.006);
        // Beyond the page the edit takes no more digits.
        SetSpin(left, "50");
        // The offset is stored in the chosen unit. After "5" the bound of about 21 cm leaves no
        // room for another digit, so "50" ends up as 5.0.
        QCOMPARE(Watermark().offsetLeft, 5.0);
    }

    // A file without a folder is created by the test in the home folder. The "cut short" row
    // expects an error even though its reason column is empty, because the test sets its reason to
    // "?".
    void pictureChooser_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason"); // empty: accepted
        const QString data = ZEMBRASK_TEST_DATA;
        QTest::newRow("jpeg") << data + "/jpeg/pillow__hopper.jpg"
                              << "";
        QTest::newRow("png") << data + "/png/pngsuite__basi2c08.png"
                             << "";
        QTest::newRow("not an image") << "notes.jpg"
                                      << "not an image of a format";
        QTest::newRow("cut short") << "cut.png"
                                   << "";
        QTest::newRow("missing") << "gone.png"
                                 << "no such file";
    }

    // A picture that is read becomes the path and the preview; one that cannot be read is
    // reported with its name and the reason, and changes nothing.
    void pictureChooser() {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const fs::path folder = home_->Home();
        if (file == "notes.jpg")
            std::ofstream(folder / "notes.jpg") << "just some words\n";
        // Only the first 60 bytes of a valid PNG are written. The "?" reason means an error is
        // required but its wording is not checked.
        if (file == "cut.png") {
            std::ifstream in(fs::path(ZEMBRASK_TEST_DATA) / "png/pngsuite__basi2c08.png",
                             std::ios::binary);
            std::string bytes(std::istreambuf_iterator<char>(in), {});
            std::ofstream(folder / "cut.png", std::ios::binary) << bytes.substr(0, 60);
            reason = "?"; // any reason the reader gives
        }
        // Test data paths are already absolute; relative names are placed in the home folder,
        // where the test wrote them.
        if (!QFileInfo(file).isAbsolute())
            file = QString::fromStdString((folder / file.toStdString()).string());

        TSettingsModel& settings = window_->Settings();
        settings.SetWatermarkEnabled(true);
        // Image mode is chosen so the picture button is enabled.
        ClickButton(Control<QRadioButton>("rdImageWatermark"));
        const QImage before = Preview("ImageWatermarks");
        // The fake dialog answers the next open request with this file.
        dialogs_->openAnswers << file;
        QTest::mouseClick(Control<QPushButton>("btnImagePath"), Qt::LeftButton);
        // A rejection must give exactly one error that names the file, and it must leave the path,
        // the picture stream and the preview as they were.
        if (!reason.isEmpty()) {
            QCOMPARE(static_cast<int>(dialogs_->errors.size()), 1);
            const QString text = dialogs_->errors[0].text;
            QVERIFY2(text.contains(file), qPrintable(text));
            if (reason != "?")
                QVERIFY2(text.contains(reason), qPrintable(text));
            QCOMPARE(Watermark().imagePath, std::string());
            QVERIFY(PictureStream().empty());
            QCOMPARE(Preview("ImageWatermarks"), before);
            return;
        }
        QVERIFY(dialogs_->errors.empty());
        QCOMPARE(QString::fromStdString(Watermark().imagePath), file);
        QCOMPARE(Control<QLineEdit>("edtImagePath")->text(), file);
        QVERIFY(Preview("ImageWatermarks") != before);
        // The stream is a JPEG that an independent decoder reads at the picture's size.
        const fs::path stream = folder / "stream.jpg";
        const auto& bytes = PictureStream();
        std::ofstream(stream, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        QString out;
        QCOMPARE(RunTool("identify", {"-format", "%m %wx%h", QString::fromStdString(stream)}, &out),
                 0);
        QCOMPARE(out.trimmed(), QString(file.contains("hopper") ? "JPEG 128x128" : "JPEG 32x32"));
    }

    // The page and layout pages carry their previews, and the orientation buttons turn all
    // three outlines.
    void orientationTurnsEveryPreview() {
        // Each preview is named with the outline kind it must draw, so one loop can check all
        // three.
        const std::pair<const char*, TPreviewKind> previews[] = {
            {"ImagePage", TPreviewKind::pkPage},
            {"ImageLayout", TPreviewKind::pkLayout},
            {"ImageWatermarks", TPreviewKind::pkWatermark}};
        window_->ShowPage(piPage);
        // Landscape is clicked first, then portrait, so both orientations are measured after a
        // real change.
        for (const char* radio : {"rdLandscape", "rdPortait"}) {
            ClickButton(Control<QRadioButton>(radio));
            const TOrientation o = window_->Settings().Settings().page.orientation;
            QCOMPARE(o, radio == std::string("rdLandscape") ? TOrientation::orLandscape
                                                            : TOrientation::orPortrait);
            // The outline found in each grabbed preview must equal the geometry computed for that
            // kind and orientation.
            for (const auto& [name, kind] : previews)
                QCOMPARE(MeasureOutline(Preview(name)), OutlineRect(kind, o));
        }
    }

    // However the path was set, the document carries its picture: a second image of the
    // picture's size beside the page image, as poppler lists them.
    void pictureGoesIntoTheDocument_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("chosen") << "chosen";
        QTest::newRow("typed") << "typed";
        QTest::newRow("profile") << "profile";
    }

    void pictureGoesIntoTheDocument() {
        QFETCH(QString, how);
        const QString picture = ZEMBRASK_TEST_DATA "/png/pngsuite__basi2c08.png";
        TSettingsModel& settings = window_->Settings();
        settings.SetWatermarkEnabled(true);
        settings.SetWatermarkMode(TWatermarkMode::wmImage);
        if (how == "chosen") {
            dialogs_->openAnswers << picture;
            QTest::mouseClick(Control<QPushButton>("btnImagePath"), Qt::LeftButton);
        } else if (how == "typed") {
            auto* path = Control<QLineEdit>("edtImagePath");
            path->setFocus();
            QTest::keyClicks(path, picture);
            QTest::keyClick(path, Qt::Key_Return);
            // Return commits the typed text, so the path must reach the settings before the
            // document is made.
            QCOMPARE(QString::fromStdString(Watermark().imagePath), picture);
        } else {
            // The current settings are saved with the picture path and opened again. No warning
            // means the picture was read when the profile was loaded.
            TConversionSettings saved = settings.Settings();
            saved.watermark.imagePath = picture.toStdString();
            const fs::path profile = home_->Home() / "picture.xml";
            QCOMPARE(SaveProfile(profile, saved), std::string());
            QVERIFY(window_->OpenProfileFile(profile));
            QVERIFY(dialogs_->warnings.empty());
        }
        // The outline is shrunk by one pixel on each side so its own edge is not counted. Any
        // non-white pixel inside it means the picture is drawn.
        const QRect page = OutlineRect(TPreviewKind::pkWatermark, TOrientation::orPortrait);
        QVERIFY2(!BoundsOf(Preview("ImageWatermarks"), page.adjusted(1, 1, -1, -1),
                           [](QRgb p) { return p != qRgb(255, 255, 255); })
                      .isNull(),
                 "the preview shows no picture");
        const fs::path pdf = home_->Home() / "marked.pdf";
        window_->AddCommandLineFiles({TestImage("jpeg/pillow__hopper.jpg").string()});
        QVERIFY(WaitForAdding(*window_));
        settings.SetSavePath(pdf.string());
        QSignalSpy ended(window_.get(), &TMainWindow::ConversionEnded);
        QTest::mouseClick(window_->ConvertButton(), Qt::LeftButton);
        // The signal may already have fired during the click, so the count is checked before
        // waiting up to 240 seconds.
        QVERIFY(ended.count() > 0 || ended.wait(240000));
        QVERIFY(dialogs_->errors.empty() && dialogs_->warnings.empty());
        QCOMPARE(RunTool("qpdf", {"--check", QString::fromStdString(pdf.string())}), 0);
        QString list;
        QCOMPARE(RunTool("pdfimages", {"-list", QString::fromStdString(pdf.string())}, &list), 0);
        // pdfimages -list prints rows of page, number, type, width and height. Page 1 must hold
        // the 128x128 page image and a 32x32 image or soft mask. The leading newline keeps the
        // pattern from matching the header.
        QVERIFY2(list.contains(QRegularExpression("\\n\\s*1\\s+\\d+\\s+image\\s+128\\s+128")),
                 qPrintable(list));
        QVERIFY2(list.contains(QRegularExpression("\\n\\s*1\\s+\\d+\\s+(image|smask)\\s+32\\s+32")),
                 qPrintable(list));
    }

    // A profile whose picture cannot be read says so when it is opened.
    void profileWithUnreadablePictureWarns() {
        // The profile starts from the current settings and points at a picture file that is never
        // created.
        TConversionSettings saved = window_->Settings().Settings();
        saved.watermark.enabled = true;
        saved.watermark.mode = TWatermarkMode::wmImage;
        const fs::path gone = home_->Home() / "gone.png";
        saved.watermark.imagePath = gone.string();
        const fs::path profile = home_->Home() / "gone.xml";
        QCOMPARE(SaveProfile(profile, saved), std::string());
        QVERIFY(window_->OpenProfileFile(profile));
        QCOMPARE(static_cast<int>(dialogs_->warnings.size()), 1);
        QVERIFY(dialogs_->warnings[0].text.contains(QString::fromStdString(gone.string())));
        // No picture is held for the missing file, so a conversion would draw none.
        QVERIFY(PictureStream().empty());
    }

    void layoutCountsReachTheLayoutPreview() {
        window_->ShowPage(piLayout);
        // Two rows and three columns give six cells to find in the layout preview.
        SetSpin(Control<QSpinBox>("ItemRowcount"), "2");
        SetSpin(Control<QSpinBox>("ItemColumncount"), "3");
        const QImage image = Preview("ImageLayout");
        const QRect outline = OutlineRect(TPreviewKind::pkLayout, TOrientation::orPortrait);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                // Cells step 86 pixels across and 173 down from the outline. Each is inset by 2
                // pixels, so 82 by 169 covers its inside without the border lines. Every cell must
                // hold dark pixels.
                const QRect cell(outline.x() + c * 86 + 2, outline.y() + r * 173 + 2, 82, 169);
                QVERIFY(!BoundsOf(image, cell, Dark).isNull());
            }
    }
};

QTEST_MAIN(TWatermarkPageTest)
#include "watermark_page_test.moc"
