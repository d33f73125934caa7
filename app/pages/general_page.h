#pragma once
// General Settings: output mode and path, the existing-file rule, opening the folder, and the
// document information, PDF/A.

#include "conversion/settings_model.h"

#include <QWidget>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zembrask::app {

class TGeneralPage : public QWidget {
    Q_OBJECT
public:
    // `choosePath` runs the "..." button of the output path.
    TGeneralPage(conversion::TSettingsModel& model, QAction* choosePath, QWidget* parent);
    void Refresh();

private:
    conversion::TSettingsModel& model_;
    QButtonGroup* outputMode_;
    QLineEdit* savePath_;
    QComboBox* sameName_;
    QCheckBox* openFolder_;
    QCheckBox* addInfo_;
    QLineEdit* title_;
    QLineEdit* subject_;
    QLineEdit* author_;
    QLineEdit* keywords_;
    QCheckBox* pdfa_;
};

} // namespace zembrask::app
