#pragma once
// Layout Settings: the grid of images per page, the space around each, fitting and splitting,
// and what the images are encoded with.

#include "conversion/settings_model.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace zembrask::app {

class ImageListModel;
class TLayoutPreview;
class TPageLookBox;
class TSizeEstimator;

class TLayoutPage : public QWidget {
    Q_OBJECT
public:
    TLayoutPage(conversion::TSettingsModel& model, const ImageListModel& images, QWidget* parent);
    void Refresh();

private:
    void RequestEstimate();
    void ShowEstimate(quint64 bytes, int counted, int listed);

    conversion::TSettingsModel& model_;
    const ImageListModel& images_;
    QSpinBox* rows_;
    QSpinBox* columns_;
    QSpinBox* space_;
    QCheckBox* autoFit_;
    QCheckBox* splitFrames_;
    QCheckBox* fullResolution_;
    QComboBox* preset_;
    QSpinBox* quality_;
    QLabel* estimate_;
    TPageLookBox* look_;
    TSizeEstimator* estimator_;
    TLayoutPreview* preview_;
};

} // namespace zembrask::app
