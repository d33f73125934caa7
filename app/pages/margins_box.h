#pragma once
// The page margins, one edit per side, shown in the page unit.

#include "conversion/settings_model.h"

#include <QGroupBox>
#include <array>

class QDoubleSpinBox;

namespace zembrask::app {

class TMarginsBox : public QGroupBox {
    Q_OBJECT
public:
    TMarginsBox(conversion::TSettingsModel& model, QWidget* parent);
    void Refresh();

private:
    void Store();

    conversion::TSettingsModel& model_;
    std::array<QDoubleSpinBox*, 4> sides_{}; // top, right, bottom, left
};

} // namespace zembrask::app
