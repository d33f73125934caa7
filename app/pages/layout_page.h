#pragma once
// Layout Settings: the grid of images per page, the space around each, fitting and splitting.

#include "conversion/settings_model.h"

#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace zembrask::app {

class TLayoutPreview;

class TLayoutPage : public QWidget {
    Q_OBJECT
public:
    TLayoutPage(conversion::TSettingsModel& model, QWidget* parent);
    void Refresh();

private:
    conversion::TSettingsModel& model_;
    QSpinBox* rows_;
    QSpinBox* columns_;
    QSpinBox* space_;
    QCheckBox* autoFit_;
    QCheckBox* splitFrames_;
    QCheckBox* fullResolution_;
    TLayoutPreview* preview_;
};

} // namespace zembrask::app
