// The image resolution and JPEG quality in the window: the Page page's resolution with its
// "Apply to images" check box, and the Layout page's quality and presets.
#include "app_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

using namespace zembrask::app;
using namespace zembrask::app::test;
using namespace zembrask::conversion;

// Each test opens a fresh window in init and closes it in cleanup, reaches the controls by object
// name, and reads the live settings model to see what a control change stored.
class TImageOutputTest : public TWindowTest {
    Q_OBJECT

    template <class T>
    T* Control(const char* name) {
        // The name must match the object name the page gives its widget.
        return FindControl<T>(window_.get(), name);
    }
    // Reads through the window's model on every call, so each check sees the state after the last
    // control change.
    const TConversionSettings& Settings() { return window_->Settings().Settings(); }
    // Finds the resolution label by scanning the form rows for the one whose field is a sub-layout
    // holding the box. Returns an empty string when the parent has no form layout or no row
    // matches.
    QString ResolutionLabel() {
        auto* box = Control<QSpinBox>("seResolution");
        auto* form = qobject_cast<QFormLayout*>(box->parentWidget()->layout());
        // The form check ends the loop at once when the parent's layout is not a QFormLayout.
        for (int row = 0; form && row < form->rowCount(); ++row) {
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            // The box shares its row with the check box, so the match is on the field's layout and
            // not on a field widget.
            if (field && field->layout() && field->layout()->indexOf(box) >= 0)
                if (auto* label =
                        qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget()))
                    return label->text();
        }
        return {};
    }

private slots:
    void init() {
        // A window that cannot be shown makes the test skip rather than fail.
        if (!Open())
            QSKIP("the window could not be shown");
    }
    void cleanup() { Close(); }

    // Unticked, the control is the page's resolution of 72..300 dpi; ticked, it takes
    // 72..1200 pixels per inch for the images; unticking narrows the value back.
    void checkBoxWidensTheResolution() {
        auto* resolution = Control<QSpinBox>("seResolution");
        auto* forImages = Control<QCheckBox>("cbResolutionForImages");
        QVERIFY(!forImages->isChecked());
        QCOMPARE(forImages->text(), QString("Apply to images"));
        QCOMPARE(resolution->maximum(), 300);
        QCOMPARE(ResolutionLabel(), QString("Resolution (72~300 dpi):"));

        // click() fires the same signals as a user click, so the model is updated through the
        // page's own binding.
        forImages->click();
        QVERIFY(Settings().page.resolutionForImages);
        QCOMPARE(resolution->maximum(), 1200);
        QCOMPARE(ResolutionLabel(), QString("Resolution (72~1200 ppi):"));
        resolution->setValue(600);
        QCOMPARE(Settings().page.resolution, 600.0);

        // Unticking with 600 set clamps the value to the narrowed maximum, so both the model and
        // the control drop from 600 to 300.
        forImages->click();
        QVERIFY(!Settings().page.resolutionForImages);
        QCOMPARE(Settings().page.resolution, 300.0);
        QCOMPARE(resolution->value(), 300);
        QCOMPARE(resolution->maximum(), 300);
    }

    // A preset sets the controls of both pages and shows while they hold its values; any
    // other value shows "Custom".
    void presetsSetTheControls() {
        auto* preset = Control<QComboBox>("cmbImagePreset");
        auto* quality = Control<QSpinBox>("seJpegQuality");
        // There are four presets. Indexes 0 and 1 are checked by their text, and 2 and 3 by the
        // controls they set.
        QCOMPARE(preset->count(), 4);
        QCOMPARE(preset->currentText(), QString("Screen (96 ppi)"));
        // Quality starts at its special value, shown as "Auto". Preset 2 below sets it back to 0.
        QCOMPARE(quality->text(), QString("Auto"));

        preset->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which is the user-only signal the window reacts
        // to, so the test emits it by hand.
        emit preset->activated(1);
        QCOMPARE(Control<QSpinBox>("seResolution")->value(), 300);
        QVERIFY(Control<QCheckBox>("cbResolutionForImages")->isChecked());
        QCOMPARE(quality->value(), 90);
        QCOMPARE(preset->currentText(), QString("Print (300 ppi, quality 90)"));

        // A value that matches no preset clears the combo to index -1, so its placeholder text
        // shows instead.
        quality->setValue(80);
        QCOMPARE(Settings().layout.jpegQuality, 80);
        QCOMPARE(preset->currentIndex(), -1);
        QCOMPARE(preset->placeholderText(), QString("Custom"));

        preset->setCurrentIndex(2);
        emit preset->activated(2);
        // Preset 2 ticks full resolution, unticks the image resolution and sets quality 0. Preset
        // 3 then unticks full resolution and sets 150 ppi with quality 75.
        QVERIFY(Control<QCheckBox>("ItemFullResolution")->isChecked());
        QVERIFY(!Control<QCheckBox>("cbResolutionForImages")->isChecked());
        QCOMPARE(quality->value(), 0);

        preset->setCurrentIndex(3);
        emit preset->activated(3);
        QVERIFY(!Control<QCheckBox>("ItemFullResolution")->isChecked());
        QCOMPARE(Control<QSpinBox>("seResolution")->value(), 150);
        QCOMPARE(quality->value(), 75);
    }
};

QTEST_MAIN(TImageOutputTest)
#include "image_output_test.moc"
