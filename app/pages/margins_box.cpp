/*
 * Shows the four page margins in spin boxes in the page's unit, while the model keeps them in
 * inches. A change in any box calls Store, which converts all four shown values to inches and sets
 * them together. Refresh goes the other way: it updates each box's range from kMaxMarginInches in
 * the current unit, then shows each margin rounded to two decimals.
 */
#include "app/pages/margins_box.h"

#include "app/pages/control_sync.h"
#include "conversion/units.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

namespace zembrask::app {

using namespace conversion;

TMarginsBox::TMarginsBox(TSettingsModel& model, QWidget* parent)
    : QGroupBox(tr("Margins"), parent), model_(model) {
    setObjectName("grpMargins");
    auto* layout = new QGridLayout(this);
    const QString labels[] = {tr("Top:"), tr("Right:"), tr("Bottom:"), tr("Left:")};
    const char* names[] = {"seMarginTop", "seMarginRight", "seMarginBottom", "seMarginLeft"};
    for (std::size_t k = 0; k < sides_.size(); ++k) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(names[k]);
        box->setDecimals(2);
        box->setSingleStep(0.1);
        sides_[k] = box;
        // Two sides go on each row. Top (k=0) sits at row 0, column 0; right (k=1) at row 0,
        // column 2; bottom (k=2) at row 1, column 0; left (k=3) at row 1, column 2. Each box sits
        // one column right of its label.
        const int row = int(k) / 2, column = int(k) % 2 * 2;
        layout->addWidget(new QLabel(labels[k], this), row, column);
        layout->addWidget(box, row, column + 1);
        // A change to any side stores all four, so the model always receives a complete set.
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { Store(); });
    }
    setToolTip(tr("Space left free on each side of the page, in the page unit; the images are "
                  "laid out inside it"));
    Refresh();
}

void TMarginsBox::Store() {
    const TUnit unit = model_.Settings().page.unit;
    auto inches = [&](std::size_t k) { return ToInches(sides_[k]->value(), unit); };
    model_.SetMargins(inches(0), inches(1), inches(2), inches(3));
}

void TMarginsBox::Refresh() {
    const TPageSettings& p = model_.Settings().page;
    const double values[] = {p.marginTop, p.marginRight, p.marginBottom, p.marginLeft};
    const double maximum = RoundTo2Decimals(FromInches(kMaxMarginInches, p.unit));
    for (std::size_t k = 0; k < sides_.size(); ++k) {
        // The range is reset only when the maximum changes, and with signals blocked, because
        // narrowing it can clamp the value and the resulting valueChanged would store a clamped
        // margin.
        if (sides_[k]->maximum() != maximum) {
            QSignalBlocker block(sides_[k]);
            sides_[k]->setRange(0, maximum);
        }
        // Shown to two decimals; a value typed in is kept as typed.
        const double shown = RoundTo2Decimals(FromInches(values[k], p.unit));
        // Comparing rounded values leaves alone a box whose typed value already rounds to the
        // shown two decimals.
        if (RoundTo2Decimals(sides_[k]->value()) != shown)
            ShowValue(sides_[k], shown);
    }
}

} // namespace zembrask::app
