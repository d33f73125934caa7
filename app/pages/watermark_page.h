#pragma once
// Watermark Settings: text or picture, font, opacity, rotation and offsets, with the preview.

#include "app/pages/watermark_font_dialog.h"
#include "app/user_dialogs.h"
#include "conversion/settings_model.h"
#include "conversion/watermark_picture.h"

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
    // The picture shown is the one `pictures` holds for the path in the settings.
    TWatermarkPage(conversion::TSettingsModel& model, conversion::TWatermarkPictureStore& pictures,
                   TUserDialogs dialogs, QWidget* parent);
    void Refresh();

    // Tests answer the font dialog themselves.
    void SetFontChooser(TChooseWatermarkFont chooser) { chooseFont_ = std::move(chooser); }

private:
    QWidget* BuildTextGroup();
    QWidget* BuildPictureGroup();
    QWidget* BuildAppearanceGroup();
    QWidget* BuildOffsetGroup();
    void Connect();
    void ChooseFont();
    void ChoosePicture();
    void RefreshOffsets();
    void ReadTypedPicture();
    void ShowPicture();

    conversion::TSettingsModel& model_;
    TUserDialogs dialogs_;
    TChooseWatermarkFont chooseFont_ = ChooseWatermarkFont;
    conversion::TWatermarkPictureStore& pictures_;
    unsigned shownPicture_ = 0; // the store's version the preview shows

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
