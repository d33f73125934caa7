#pragma once
// Where each image sits in its cell.

#include "conversion/settings_model.h"

#include <QGroupBox>

class QComboBox;

namespace zembrask::app {

class TPageLookBox : public QGroupBox {
    Q_OBJECT
public:
    TPageLookBox(conversion::TSettingsModel& model, QWidget* parent);
    void Refresh();

private:
    conversion::TSettingsModel& model_;
    QComboBox* align_;
};

} // namespace zembrask::app
