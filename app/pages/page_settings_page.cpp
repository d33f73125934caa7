/*
 * Builds the Page Settings page as a grid: a size group, a unit list, an orientation group, a
 * resolution and scale row and a margins box, with a page preview down the right. Each control
 * forwards user changes to one TSettingsModel setter. Refresh pulls the page settings and the
 * model's TEnabledControls back into the controls and sets the ranges for the current unit. It
 * then refreshes the margins box and repaints the preview. The constructor ends with Refresh, so
 * the first view matches the model.
 */
#include "app/pages/page_settings_page.h"

#include "app/pages/control_sync.h"
#include "app/pages/margins_box.h"
#include "app/pages/page_header.h"
#include "app/previews/page_preview.h"
#include "app/translated_names.h"
#include "conversion/page_sizes.h"
#include "conversion/units.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zembrask::app {

using namespace conversion;

namespace {

// Creates a named radio button and registers it in the group under id. Callers set id to an enum
// value, so idClicked can cast the id straight back.
QRadioButton* Radio(const QString& caption, const char* name, QButtonGroup* group, int id,
                    QWidget* parent) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    group->addButton(r, id);
    return r;
}

// Two decimals and a 0.1 step; the range is left to Refresh, which sets it from the page unit.
QDoubleSpinBox* SizeEdit(const char* name, QWidget* parent) {
    auto* e = new QDoubleSpinBox(parent);
    e->setObjectName(name);
    e->setDecimals(2);
    e->setSingleStep(0.1);
    return e;
}

// The items follow TUnit's order because the activated handler casts the index straight to TUnit.
QComboBox* UnitList(const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (TUnit u : {TUnit::unInches, TUnit::unCentimeters, TUnit::unMillimeters})
        c->addItem(TranslatedUnitName(u));
    return c;
}

} // namespace

TPageSettingsPage::TPageSettingsPage(TSettingsModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakePageHeader(tr("Page Settings"), tr("Page settings for PDF"), this));
    auto* body = new QGridLayout;
    body->setContentsMargins(14, 8, 14, 8);
    layout->addLayout(body);

    auto* size = new QGroupBox(tr("Size"), this);
    auto* sizeLayout = new QGridLayout(size);
    sizeMode_ = new QButtonGroup(this);
    predefined_ = new QComboBox(size);
    predefined_->setObjectName("cmbPredefined");
    // The list index is what SelectPredefinedSize receives and what Refresh shows from
    // predefinedIndex, so it has to follow the order of PredefinedPageSizes.
    for (const TPredefinedPageSize& p : PredefinedPageSizes())
        predefined_->addItem(PageSizeName(p.name));
    width_ = SizeEdit("seWidth", size);
    height_ = SizeEdit("seHeight", size);
    sizeLayout->addWidget(Radio(tr("Predefined"), "rdPredefined", sizeMode_,
                                static_cast<int>(TPageSizeMode::psmPredefined), size),
                          0, 0);
    sizeLayout->addWidget(predefined_, 0, 1, 1, 3);
    sizeLayout->addWidget(Radio(tr("Custom"), "rdCustom", sizeMode_,
                                static_cast<int>(TPageSizeMode::psmCustom), size),
                          1, 0);
    sizeLayout->addWidget(new QLabel(tr("Width:"), size), 1, 1);
    sizeLayout->addWidget(width_, 1, 2);
    sizeLayout->addWidget(new QLabel(tr("Height:"), size), 2, 1);
    sizeLayout->addWidget(height_, 2, 2);
    // The image-size radio is kept in imageSize_ so that Refresh can enable it from
    // e.imagePageSize.
    imageSize_ =
        Radio("", "rdImageSize", sizeMode_, static_cast<int>(TPageSizeMode::psmImage), size);
    imageSize_->setText(tr("Same as image"));
    imageSize_->setToolTip(tr("Each page as large as its image at the image's own resolution; "
                              "only with one image per page"));
    sizeLayout->addWidget(imageSize_, 3, 0, 1, 4);
    sizeLayout->setColumnStretch(3, 1);
    body->addWidget(size, 0, 0, 1, 2);

    auto* units = new QGroupBox(tr("Units"), this);
    auto* unitsLayout = new QFormLayout(units);
    unit_ = UnitList("cmbPageunits", units);
    unitsLayout->addRow(tr("Page unit:"), unit_);
    body->addWidget(units, 1, 0);

    auto* orientation = new QGroupBox(tr("Orientation"), this);
    auto* orientationLayout = new QVBoxLayout(orientation);
    orientation_ = new QButtonGroup(this);
    orientationLayout->addWidget(Radio(tr("Portait"), "rdPortait", orientation_,
                                       static_cast<int>(TOrientation::orPortrait), orientation));
    orientationLayout->addWidget(Radio(tr("Landscape"), "rdLandscape", orientation_,
                                       static_cast<int>(TOrientation::orLandscape), orientation));
    auto* automatic = Radio("", "rdAutoOrientation", orientation_,
                            static_cast<int>(TOrientation::orAutomatic), orientation);
    automatic->setText(tr("Automatic"));
    automatic->setToolTip(tr("Each page turned to suit its first image"));
    orientationLayout->addWidget(automatic);
    body->addWidget(orientation, 1, 1);

    auto* graphic = new QGroupBox(tr("Graphic"), this);
    auto* graphicLayout = new QFormLayout(graphic);
    resolution_ = new QSpinBox(graphic);
    resolution_->setObjectName("seResolution");
    resolutionForImages_ = new QCheckBox(tr("Apply to images"), graphic);
    resolutionForImages_->setObjectName("cbResolutionForImages");
    resolutionForImages_->setToolTip(
        tr("Images are resampled to this many pixels per inch of their printed size, never above "
           "their own pixels; when not ticked they get 96"));
    scale_ = new QSpinBox(graphic);
    scale_->setObjectName("seScale");
    scale_->setRange(0, 100);
    auto* resolutionRow = new QHBoxLayout;
    resolutionRow->addWidget(resolution_);
    resolutionRow->addWidget(resolutionForImages_);
    resolutionRow->addStretch(1);
    resolutionLabel_ = new QLabel(graphic);
    graphicLayout->addRow(resolutionLabel_, resolutionRow);
    graphicLayout->addRow(tr("Scale (%):"), scale_);
    body->addWidget(graphic, 2, 0, 1, 2);
    margins_ = new TMarginsBox(model_, this);
    body->addWidget(margins_, 3, 0, 1, 2);
    // The empty fifth row takes the spare height, keeping the groups packed at the top beside the
    // preview, which spans all five rows in the third column.
    body->setRowStretch(4, 1);

    preview_ = new TPagePreview(model_, this);
    body->addWidget(preview_, 0, 2, 5, 1, Qt::AlignTop);

    // idClicked and activated come only from user action, so Refresh selecting a button or an
    // index never calls back into the model.
    connect(sizeMode_, &QButtonGroup::idClicked, this,
            [this](int id) { model_.SetSizeMode(static_cast<TPageSizeMode>(id)); });
    connect(predefined_, &QComboBox::activated, this,
            [this](int i) { model_.SelectPredefinedSize(i); });
    connect(unit_, &QComboBox::activated, this,
            [this](int i) { model_.SetPageUnit(static_cast<TUnit>(i)); });
    connect(width_, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { model_.SetPageWidth(v); });
    connect(height_, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { model_.SetPageHeight(v); });
    connect(resolution_, &QSpinBox::valueChanged, this, [this](int v) { model_.SetResolution(v); });
    connect(resolutionForImages_, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetResolutionForImages(on); });
    connect(scale_, &QSpinBox::valueChanged, this, [this](int v) { model_.SetScale(v); });
    connect(orientation_, &QButtonGroup::idClicked, this,
            [this](int id) { model_.SetOrientation(static_cast<TOrientation>(id)); });
    Refresh();
}

void TPageSettingsPage::Refresh() {
    const TPageSettings& p = model_.Settings().page;
    const TEnabledControls e = model_.Enabled();
    ShowSelected(sizeMode_, static_cast<int>(p.sizeMode));
    ShowIndex(predefined_, p.predefinedIndex);
    ShowIndex(unit_, static_cast<int>(p.unit));
    // The width and height ranges are set before the values, so a value in the new unit is not
    // clamped by the old unit's range. The blocker stops a clamp made by setRange from emitting
    // valueChanged and writing the clamped number into the model.
    const TBounds bounds = PageSizeBounds(p.unit);
    for (QDoubleSpinBox* box : {width_, height_}) {
        QSignalBlocker block(box);
        box->setRange(bounds.minimum, bounds.maximum);
    }
    ShowValue(width_, p.width);
    ShowValue(height_, p.height);
    const TBounds resolution = model_.ResolutionBounds();
    // With bounds 72 and 600 and images resampled, this reads "Resolution (72~600 ppi):";
    // otherwise the unit shown is dpi.
    resolutionLabel_->setText(tr("Resolution (%1~%2 %3):")
                                  .arg(resolution.minimum)
                                  .arg(resolution.maximum)
                                  .arg(p.resolutionForImages ? "ppi" : "dpi"));
    // The range is reset only when the maximum, truncated to int, differs. This is again done
    // under a blocker, so clamping cannot write back to the model.
    if (resolution_->maximum() != int(resolution.maximum)) {
        QSignalBlocker block(resolution_);
        resolution_->setRange(int(resolution.minimum), int(resolution.maximum));
    }
    ShowValue(resolution_, static_cast<int>(p.resolution));
    ShowChecked(resolutionForImages_, p.resolutionForImages);
    ShowValue(scale_, static_cast<int>(p.scale));
    ShowSelected(orientation_, static_cast<int>(p.orientation));
    // Which size controls can be used comes from the model's TEnabledControls, not from the size
    // mode here.
    predefined_->setEnabled(e.predefinedList);
    width_->setEnabled(e.widthHeight);
    height_->setEnabled(e.widthHeight);
    imageSize_->setEnabled(e.imagePageSize);
    // The margins box and the preview read the same model, so they are refreshed last, after every
    // page setting is shown.
    margins_->Refresh();
    preview_->update();
}

} // namespace zembrask::app
