#pragma once
// Watermark Settings: text or picture, font, opacity, rotation and offsets, with the preview.

#include "app/pages/watermark_font_dialog.h"
#include "app/user_dialogs.h"
#include "conversion/settings_model.h"

#include <QWidget>
#include <cstdint>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zembrask::app {

class TWatermarkPreview;

class TWatermarkPage : public QWidget {
    Q_OBJECT
public:
    TWatermarkPage(conversion::TSettingsModel& model, TUserDialogs dialogs, QWidget* parent);
    void Refresh();

    // Tests answer the font dialog themselves.
    void SetFontChooser(TChooseWatermarkFont chooser) { chooseFont_ = std::move(chooser); }
    // The chosen picture as JPEG data; empty until a picture was read.
    const std::vector<std::uint8_t>& PictureStream() const { return pictureJpeg_; }

private:
    QWidget* BuildTextGroup();
    QWidget* BuildPictureGroup();
    QWidget* BuildAppearanceGroup();
    QWidget* BuildOffsetGroup();
    void Connect();
    void ChooseFont();
    void ChoosePicture();
    void RefreshOffsets();

    conversion::TSettingsModel& model_;
    TUserDialogs dialogs_;
    TChooseWatermarkFont chooseFont_ = ChooseWatermarkFont;
    std::vector<std::uint8_t> pictureJpeg_;

    QCheckBox* enabled_ = nullptr;
    QButtonGroup* mode_ = nullptr;
    QLineEdit* text_ = nullptr;
    QPushButton* font_ = nullptr;
    QLabel* sample_ = nullptr;
    QLineEdit* path_ = nullptr;
    QPushButton* browse_ = nullptr;
    QSpinBox* opacity_ = nullptr;
    QSpinBox* rotation_ = nullptr;
    QComboBox* unit_ = nullptr;
    QDoubleSpinBox* left_ = nullptr;
    QDoubleSpinBox* top_ = nullptr;
    QLabel* leftUnit_ = nullptr;
    QLabel* topUnit_ = nullptr;
    TWatermarkPreview* preview_ = nullptr;
};

} // namespace zembrask::app
