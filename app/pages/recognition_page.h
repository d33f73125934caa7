#pragma once
// Text Recognition: make the text of every image searchable, in the installed languages
// chosen, optionally turning pages upright and straightening them first.

#include "conversion/settings_model.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;

namespace zembrask::app {

class TRecognitionPage : public QWidget {
    Q_OBJECT
public:
    TRecognitionPage(conversion::TSettingsModel& model, QWidget* parent);
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ListLanguages();
    // The ticked languages into the model.
    void LanguagesChanged();

    conversion::TSettingsModel& model_;
    QCheckBox* enabled_;
    QListWidget* languages_;
    QCheckBox* upright_;
    QCheckBox* straighten_;
    QLabel* note_;
    bool listed_ = false;
};

} // namespace zembrask::app
