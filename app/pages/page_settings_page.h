/*
 * Declares the Page Settings page widget, which writes its controls into a TSettingsModel and
 * shows the model again through Refresh.
 */
#pragma once
// Page Settings: predefined or custom size, unit, resolution and scale, orientation.

#include "conversion/settings_model.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

namespace zembrask::app {

class TMarginsBox;
class TPagePreview;

class TPageSettingsPage : public QWidget {
    Q_OBJECT
public:
    TPageSettingsPage(conversion::TSettingsModel& model, QWidget* parent);
    void Refresh();

private:
    // Held by reference; the model has to outlive the page, whose handlers and Refresh use it.
    conversion::TSettingsModel& model_;
    QButtonGroup* sizeMode_;
    QComboBox* predefined_;
    QDoubleSpinBox* width_;
    QDoubleSpinBox* height_;
    QComboBox* unit_;
    QLabel* resolutionLabel_;
    QSpinBox* resolution_;
    QCheckBox* resolutionForImages_;
    QSpinBox* scale_;
    QButtonGroup* orientation_;
    QRadioButton* imageSize_;
    TMarginsBox* margins_;
    TPagePreview* preview_;
};

} // namespace zembrask::app
