/*
 * Shows a modal font chooser for the watermark: Qt's font dialog embedded as a plain widget, a
 * colour button with a swatch under it, and OK and Cancel below. It returns the chosen font and
 * colour combined with the current watermark font, or no value when cancelled.
 */
#include "app/pages/watermark_font_dialog.h"

#include "app/previews/watermark_font.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace zembrask::app {

namespace {

// A 28 by 14 pixel block filled with the colour, used as the button's icon.
QIcon Swatch(const QColor& color) {
    QPixmap pixmap(28, 14);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

std::optional<conversion::TWatermarkFont>
ChooseWatermarkFont(QWidget* parent, const conversion::TWatermarkFont& current) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("TWatermarkFontDialog", "Font"));
    auto* layout = new QVBoxLayout(&dialog);

    // Qt's font dialog has no colour, so it is embedded with a colour button beside it.
    auto* fonts = new QFontDialog(QtFontOf(current), &dialog);
    // As Qt::Widget, the font dialog lays out inside this dialog instead of opening its own
    // window; NoButtons leaves OK and Cancel to the outer button box.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::ScalableFonts |
                      QFontDialog::DontUseNativeDialog);
    layout->addWidget(fonts);

    QColor color = QtColorOf(current);
    auto* colorRow = new QHBoxLayout;
    auto* colorButton =
        new QPushButton(QCoreApplication::translate("TWatermarkFontDialog", "Color..."), &dialog);
    colorButton->setObjectName("btnFontColor");
    colorButton->setIcon(Swatch(color));
    colorRow->addWidget(
        new QLabel(QCoreApplication::translate("TWatermarkFontDialog", "Color:"), &dialog));
    colorRow->addWidget(colorButton);
    colorRow->addStretch(1);
    layout->addLayout(colorRow);
    // color and colorButton are captured by reference; they live until the function returns, which
    // is after exec has ended. Cancelling the colour dialog returns an invalid colour, which keeps
    // the previous one.
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(
            color, &dialog, QCoreApplication::translate("TWatermarkFontDialog", "Color"));
        if (chosen.isValid()) {
            color = chosen;
            colorButton->setIcon(Swatch(color));
        }
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return WatermarkFontOf(fonts->currentFont(), color, current);
}

} // namespace zembrask::app
