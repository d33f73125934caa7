#pragma once
// Watermark Settings: text or picture, font, opacity, rotation and offsets, with the preview.

#include "app/pages/watermark_font_dialog.h"
#include "app/user_dialogs.h"
#include "conversion/settings_model.h"

#include <QWidget>
#include <cstdint>
#include <string>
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
    // The picture of the path in the settings as JPEG data, made again when the path
    // changed since; empty with `error` set when it cannot be read (or no path is set).
    const std::vector<std::uint8_t>& PictureStream(std::string* error = nullptr);

private:
    QWidget* BuildTextGroup();
    QWidget* BuildPictureGroup();
    QWidget* BuildAppearanceGroup();
    QWidget* BuildOffsetGroup();
    void Connect();
    void ChooseFont();
    void ChoosePicture();
    void RefreshOffsets();
    void HoldPicture(const std::string& path, std::vector<std::uint8_t> jpeg);

    conversion::TSettingsModel& model_;
    TUserDialogs dialogs_;
    TChooseWatermarkFont chooseFont_ = ChooseWatermarkFont;
    std::vector<std::uint8_t> pictureJpeg_;
    std::string pictureSource_; // the path pictureJpeg_ was made from
    std::string pictureError_;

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
