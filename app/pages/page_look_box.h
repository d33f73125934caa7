#pragma once
// Where each image sits in its cell, the captions under the images, the page numbers and the
// bookmarks.

#include "conversion/settings_model.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace zembrask::app {

class TPageLookBox : public QGroupBox {
    Q_OBJECT
public:
    TPageLookBox(conversion::TSettingsModel& model, QWidget* parent);
    void Refresh();

private:
    conversion::TSettingsModel& model_;
    QComboBox* align_;
    QComboBox* caption_;
    QSpinBox* captionSize_;
    QComboBox* pageNumbers_; // editable: the pattern
    QComboBox* pageNumbersAt_;
    QCheckBox* bookmarks_;
};

} // namespace zembrask::app
