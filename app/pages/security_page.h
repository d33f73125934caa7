/*
 * Declares the Security Settings page, which writes each control into a TSettingsModel and shows
 * the model again, with enabled states, through Refresh.
 */
#pragma once
// Security Settings: password encryption, the two password pairs, permissions and strength.

#include "conversion/settings_model.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace zembrask::app {

class TSecurityPage : public QWidget {
    Q_OBJECT
public:
    TSecurityPage(conversion::TSettingsModel& model, QWidget* parent);
    void Refresh();

private:
    conversion::TSettingsModel& model_;
    QCheckBox* enabled_;
    QCheckBox* openCheck_;
    QLineEdit* openPassword_;
    QLineEdit* openRepeat_;
    QCheckBox* permissionCheck_;
    QLineEdit* permissionPassword_;
    QLineEdit* permissionRepeat_;
    QCheckBox* copy_;
    QCheckBox* print_;
    // The button ids in this group are TEncryptAlgorithm values.
    QButtonGroup* algorithm_;
};

} // namespace zembrask::app
