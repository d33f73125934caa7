/*
 * Builds the Watermark Settings page: an on switch, text and image choices sharing one mode group,
 * opacity and rotation, offsets with a unit, and a live preview. User changes go to TSettingsModel
 * setters, and Refresh writes the model's watermark settings, font sample and enabled states back
 * into the controls. Image files are decoded through the TWatermarkPictureStore. The page keeps
 * the store's version of the picture last given to the preview, so the picture is passed again
 * only when the held one changes.
 */
#include "app/pages/watermark_page.h"

#include "app/file_filters.h"
#include "app/pages/control_sync.h"
#include "app/pages/page_header.h"
#include "app/previews/watermark_font.h"
#include "app/previews/watermark_preview.h"
#include "app/translated_names.h"
#include "conversion/units.h"
#include "conversion/watermark_picture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

namespace zembrask::app {

using namespace conversion;

namespace {

// The largest point size at which the 40-pixel-high sample label draws its text.
constexpr int kLargestSamplePoints = 24;

// Sets an object name and returns the widget, so creating and naming fit in one expression.
template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// Two decimals and a 0.1 step; ShowOffset sets the range from the model's bounds.
QDoubleSpinBox* OffsetEdit(const char* name, QWidget* parent) {
    auto* e = Named(new QDoubleSpinBox(parent), name);
    e->setDecimals(2);
    e->setSingleStep(0.1);
    return e;
}

// Bounds follow the page; an offset kept from a larger page is still shown as it is.
void ShowOffset(QDoubleSpinBox* box, TBounds bounds, double value) {
    // With bounds 0 to 8 and a kept value of 10, the range becomes 0 to 10, so the spin box shows
    // 10 instead of clamping it to 8. The range is touched only when it differs, under a blocker
    // so a clamp cannot emit valueChanged.
    const double maximum = std::max(bounds.maximum, value);
    if (box->minimum() != bounds.minimum || box->maximum() != maximum) {
        QSignalBlocker block(box);
        box->setRange(bounds.minimum, maximum);
    }
    ShowValue(box, value);
}

// A grid with no outer margins and 4 pixels between rows, for groups that sit straight in the page
// column.
QGridLayout* Grid(QWidget* parent) {
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    return grid;
}

} // namespace

TWatermarkPage::TWatermarkPage(TSettingsModel& model, TWatermarkPictureStore& pictures,
                               TUserDialogs dialogs, QWidget* parent)
    : QWidget(parent), model_(model), dialogs_(std::move(dialogs)), pictures_(pictures) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        MakePageHeader(tr("Watermark Settings"), tr("Watermark settings for PDF"), this));
    auto* body = new QHBoxLayout;
    body->setContentsMargins(10, 6, 10, 6);
    layout->addLayout(body);

    auto* controls = new QVBoxLayout;
    controls->setSpacing(6);
    // The mode group is created before the Build calls, which add their radios to it.
    mode_ = new QButtonGroup(this);
    enabled_ = Named(new QCheckBox(tr("Add watermarks to the document"), this), "chkAddWatermark");
    controls->addWidget(enabled_);
    controls->addWidget(BuildTextGroup());
    controls->addWidget(BuildPictureGroup());
    controls->addWidget(BuildAppearanceGroup());
    controls->addWidget(BuildOffsetGroup());
    controls->addStretch(1);
    body->addLayout(controls, 1);

    auto* previewGroup = new QGroupBox(tr("Preview"), this);
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewLayout->setContentsMargins(4, 4, 4, 4);
    preview_ = new TWatermarkPreview(model_, previewGroup);
    previewLayout->addWidget(preview_, 0, Qt::AlignTop);
    body->addWidget(previewGroup, 1, Qt::AlignTop);

    // Signals are connected after every control is built, and Refresh runs last to show the model.
    Connect();
    Refresh();
}

QWidget* TWatermarkPage::BuildTextGroup() {
    auto* group = new QWidget(this);
    auto* grid = Grid(group);
    auto* radio = Named(new QRadioButton(tr("Text Watermarks"), group), "rdTextWatermark");
    mode_->addButton(radio, static_cast<int>(TWatermarkMode::wmText));
    text_ = Named(new QLineEdit(group), "edtTextContent");
    font_ = Named(new QPushButton(tr("Font..."), group), "btnFonts");
    sample_ = Named(new QLabel(tr("Sample"), group), "lblSample");
    // A fixed height and an ignored horizontal policy keep a large sample font or long text from
    // resizing the row or widening the column.
    sample_->setFixedHeight(40);
    sample_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    grid->addWidget(radio, 0, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Content:"), group), 1, 0);
    grid->addWidget(text_, 1, 1, 1, 2);
    grid->addWidget(font_, 2, 1);
    grid->addWidget(sample_, 2, 2);
    grid->setColumnMinimumWidth(0, 60);
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget* TWatermarkPage::BuildPictureGroup() {
    auto* group = new QWidget(this);
    auto* grid = Grid(group);
    auto* radio = Named(new QRadioButton(tr("Image Watermarks"), group), "rdImageWatermark");
    mode_->addButton(radio, static_cast<int>(TWatermarkMode::wmImage));
    path_ = Named(new QLineEdit(group), "edtImagePath");
    browse_ = Named(new QPushButton("...", group), "btnImagePath");
    browse_->setFixedWidth(28);
    grid->addWidget(radio, 0, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Path:"), group), 1, 0);
    grid->addWidget(path_, 1, 1);
    grid->addWidget(browse_, 1, 2);
    grid->setColumnMinimumWidth(0, 60);
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* TWatermarkPage::BuildAppearanceGroup() {
    auto* group = new QWidget(this);
    auto* grid = Grid(group);
    opacity_ = Named(new QSpinBox(group), "edtOpacity");
    opacity_->setRange(0, 100);
    rotation_ = Named(new QSpinBox(group), "edtRotation");
    rotation_->setRange(-90, 90);
    grid->addWidget(new QLabel(tr("Opacity:"), group), 0, 0);
    grid->addWidget(opacity_, 0, 1);
    grid->addWidget(new QLabel("%", group), 0, 2);
    grid->addWidget(new QLabel(tr("Rotation:"), group), 1, 0);
    grid->addWidget(rotation_, 1, 1);
    grid->addWidget(new QLabel("-90 ~ 90", group), 1, 2);
    grid->setColumnMinimumWidth(0, 60);
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget* TWatermarkPage::BuildOffsetGroup() {
    auto* group = new QGroupBox(tr("Offsets"), this);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(4);
    unit_ = Named(new QComboBox(group), "cmbUnits");
    for (TUnit u : {TUnit::unInches, TUnit::unCentimeters, TUnit::unMillimeters})
        unit_->addItem(TranslatedUnitName(u));
    left_ = OffsetEdit("seLeft", group);
    top_ = OffsetEdit("seTop", group);
    leftUnit_ = Named(new QLabel(group), "lblleftunits");
    topUnit_ = Named(new QLabel(group), "lbltopunits");
    grid->addWidget(new QLabel(tr("Units:"), group), 0, 0);
    grid->addWidget(unit_, 0, 1);
    grid->addWidget(new QLabel(tr("Left:"), group), 1, 0);
    grid->addWidget(left_, 1, 1);
    grid->addWidget(leftUnit_, 1, 2);
    grid->addWidget(new QLabel(tr("Top:"), group), 2, 0);
    grid->addWidget(top_, 2, 1);
    grid->addWidget(topUnit_, 2, 2);
    grid->setColumnStretch(3, 1);
    return group;
}

void TWatermarkPage::Connect() {
    connect(enabled_, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetWatermarkEnabled(on); });
    connect(mode_, &QButtonGroup::idClicked, this,
            [this](int id) { model_.SetWatermarkMode(static_cast<TWatermarkMode>(id)); });
    // textEdited fires only for user edits, not when Refresh sets the text, so showing the model
    // does not write it back.
    connect(text_, &QLineEdit::textEdited, this,
            [this](const QString& t) { model_.SetWatermarkText(Utf8(t)); });
    connect(path_, &QLineEdit::textEdited, this,
            [this](const QString& t) { model_.SetWatermarkImagePath(Utf8(t)); });
    // A typed path is read once the typing is done, not at every letter.
    connect(path_, &QLineEdit::editingFinished, this, &TWatermarkPage::ReadTypedPicture);
    connect(font_, &QPushButton::clicked, this, &TWatermarkPage::ChooseFont);
    connect(browse_, &QPushButton::clicked, this, &TWatermarkPage::ChoosePicture);
    connect(opacity_, &QSpinBox::valueChanged, this,
            [this](int v) { model_.SetWatermarkOpacity(v); });
    connect(rotation_, &QSpinBox::valueChanged, this,
            [this](int v) { model_.SetWatermarkRotation(v); });
    connect(unit_, &QComboBox::activated, this,
            [this](int i) { model_.SetWatermarkOffsetUnit(static_cast<TUnit>(i)); });
    connect(left_, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { model_.SetWatermarkOffsetLeft(v); });
    connect(top_, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { model_.SetWatermarkOffsetTop(v); });
}

void TWatermarkPage::ChooseFont() {
    // When chooseFont_ returns no value, as on cancel, the model is left unchanged.
    if (auto font = chooseFont_(this, model_.Settings().watermark.font))
        model_.SetWatermarkFont(*font);
}

namespace {

// An empty buffer gives a null image; otherwise the bytes are decoded as JPEG.
QImage Decoded(const std::vector<std::uint8_t>& jpeg) {
    QImage image;
    if (!jpeg.empty())
        image.loadFromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPG");
    return image;
}

} // namespace

void TWatermarkPage::ChoosePicture() {
    // An empty name means the file dialog was cancelled.
    const QString name = dialogs_.openFile(this, ImageFilesFilter(), {});
    if (name.isEmpty())
        return;
    TWatermarkPicture picture = pictures_.Make(Utf8(name));
    if (!picture.Ok()) {
        // The picture held before stays, and so does its path.
        dialogs_.error(this, tr("Watermark picture"),
                       tr("Cannot use the %1").arg(QString::fromStdString(picture.error)));
        return;
    }
    // The picture is held before its path reaches the model. A Refresh that follows then finds the
    // model's path equal to the held path and keeps the picture in the preview instead of emptying
    // it.
    pictures_.Hold(Utf8(name), std::move(picture));
    ShowPicture();
    ShowText(path_, Utf8(name));
    model_.SetWatermarkImagePath(Utf8(name));
}

void TWatermarkPage::ReadTypedPicture() {
    // Asks the store for the picture of the path the model now holds; ShowPicture then updates the
    // preview only if that changed the store's version.
    pictures_.Of(model_.Settings().watermark.imagePath);
    ShowPicture();
}

void TWatermarkPage::ShowPicture() {
    // Comparing the store's version with the one last shown means repeated Refreshes do not decode
    // the JPEG again.
    if (pictures_.Version() == shownPicture_)
        return;
    shownPicture_ = pictures_.Version();
    preview_->SetPicture(Decoded(pictures_.Held().jpeg));
}

void TWatermarkPage::Refresh() {
    const TWatermarkSettings& w = model_.Settings().watermark;
    const TEnabledControls e = model_.Enabled();
    ShowChecked(enabled_, w.enabled);
    ShowSelected(mode_, static_cast<int>(w.mode));
    ShowText(text_, w.text);
    ShowText(path_, w.imagePath);
    ShowValue(opacity_, static_cast<int>(w.opacity));
    ShowValue(rotation_, static_cast<int>(w.rotation));
    QFont sample = QtFontOf(w.font);
    // The label has room for a line of up to this size; larger fonts are shown at it.
    sample.setPointSize(std::min(sample.pointSize(), kLargestSamplePoints));
    sample_->setFont(sample);
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, QtColorOf(w.font));
    sample_->setPalette(palette);
    RefreshOffsets();
    // When the model's path differs from the held one, the preview is emptied and shownPicture_ is
    // zeroed. Once the new path is read, ShowPicture then passes on any non-zero version.
    if (w.imagePath == pictures_.HeldPath()) {
        ShowPicture();
    } else {
        preview_->SetPicture({}); // until the new path is read
        shownPicture_ = 0;
    }
    // Opacity, units and both offsets share one enabled flag; the mode radios, the text with its
    // font button, the path with its browse button, and rotation each follow their own.
    for (QAbstractButton* b : mode_->buttons())
        b->setEnabled(e.watermarkModes);
    text_->setEnabled(e.watermarkText);
    font_->setEnabled(e.watermarkText);
    path_->setEnabled(e.watermarkImagePath);
    browse_->setEnabled(e.watermarkImagePath);
    rotation_->setEnabled(e.watermarkRotation);
    for (QWidget* c : std::initializer_list<QWidget*>{opacity_, unit_, left_, top_})
        c->setEnabled(e.watermarkCommon);
    // Repaints the preview with the settings just shown.
    preview_->update();
}

void TWatermarkPage::RefreshOffsets() {
    const TWatermarkSettings& w = model_.Settings().watermark;
    // The unit list and both unit labels follow offsetUnit, while each offset's range comes from
    // the model's bounds for the current page.
    ShowIndex(unit_, static_cast<int>(w.offsetUnit));
    leftUnit_->setText(TranslatedUnitLabel(w.offsetUnit));
    topUnit_->setText(TranslatedUnitLabel(w.offsetUnit));
    ShowOffset(left_, model_.WatermarkOffsetLeftBounds(), w.offsetLeft);
    ShowOffset(top_, model_.WatermarkOffsetTopBounds(), w.offsetTop);
}

} // namespace zembrask::app
