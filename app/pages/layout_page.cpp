/*
 * Builds the Layout Settings page: a layout preview beside a scrolling column of groups for the
 * image grid, the space around images, the page look, image options and image output, plus a size
 * estimate. Each control writes straight to the model through its change signal. Refresh shows the
 * model's layout values back, enables the row and column counts as the model allows, refreshes the
 * page look box and the preview, and requests a new estimate. Estimates go through a
 * TSizeEstimator, which reports through Estimated to ShowEstimate. A new request is also made
 * whenever images are inserted or removed, or the list is reset.
 */
#include "app/pages/layout_page.h"

#include "app/file_size_text.h"
#include "app/image_list_model.h"
#include "app/pages/control_sync.h"
#include "app/pages/page_header.h"
#include "app/pages/page_look_box.h"
#include "app/previews/layout_preview.h"
#include "app/size_estimator.h"
#include "app/translated_names.h"
#include "conversion/image_presets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zembrask::app {

using namespace conversion;

namespace {

// Makes a named spin box limited to minimum through maximum; the row and column counts, for
// example, stay from 1 to 10.
QSpinBox* Counter(const char* name, int minimum, int maximum, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    return box;
}

QCheckBox* Tick(const QString& caption, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

TLayoutPage::TLayoutPage(TSettingsModel& model, const ImageListModel& images, QWidget* parent)
    : QWidget(parent), model_(model), images_(images) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakePageHeader(tr("Layout Settings"), tr("Layout settings for PDF"), this));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(14, 8, 14, 8);
    layout->addLayout(row);
    preview_ = new TLayoutPreview(model_, this);
    row->addWidget(preview_, 1, Qt::AlignTop);
    // The groups scroll when the window is too short to show them all.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("scrLayoutGroups");
    scroll->setFrameShape(QFrame::NoFrame);
    // The column takes the viewport's width, and with the horizontal bar off only the height
    // scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(scroll);
    auto* body = new QVBoxLayout(column);
    body->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(column);
    row->addWidget(scroll);

    auto* region = new QGroupBox(tr("Page Region"), this);
    auto* regionLayout = new QFormLayout(region);
    rows_ = Counter("ItemRowcount", 1, 10, region);
    columns_ = Counter("ItemColumncount", 1, 10, region);
    regionLayout->addRow(tr("Row Count"), rows_);
    regionLayout->addRow(tr("Column Count"), columns_);
    body->addWidget(region);

    auto* border = new QGroupBox(tr("Image Border"), this);
    auto* borderLayout = new QFormLayout(border);
    space_ = Counter("ItemAroundSpace", 0, 100, border);
    space_->setSuffix(tr(" px"));
    borderLayout->addRow(tr("Around Space"), space_);
    body->addWidget(border);
    look_ = new TPageLookBox(model_, this);
    body->addWidget(look_);

    auto* argument = new QGroupBox(tr("Image Argument"), this);
    auto* argumentLayout = new QVBoxLayout(argument);
    autoFit_ = Tick(tr("Auto Fit"), "itemAutoFit", argument);
    splitFrames_ = Tick(tr("Split Multi Frame Image"), "ItemSplitFrame", argument);
    fullResolution_ = Tick(tr("Keep full resolution"), "ItemFullResolution", argument);
    fullResolution_->setToolTip(tr("The images keep their own pixels, placed as large as without "
                                   "it; JPEG files go into the PDF unchanged"));
    argumentLayout->addWidget(autoFit_);
    argumentLayout->addWidget(splitFrames_);
    argumentLayout->addWidget(fullResolution_);
    body->addWidget(argument);

    auto* output = new QGroupBox(tr("Image Output"), this);
    auto* outputLayout = new QFormLayout(output);
    preset_ = new QComboBox(output);
    preset_->setObjectName("cmbImagePreset");
    // The placeholder shows while the current index is -1, which Refresh sets when no preset
    // matches the settings.
    preset_->setPlaceholderText(tr("Custom"));
    // The names are long; the page has room for the preview beside the groups only.
    preset_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    preset_->setMinimumContentsLength(12);
    // Items follow the order of ImagePresets, so a combo index is also that preset's index in the
    // list.
    for (const TImagePreset& p : ImagePresets())
        preset_->addItem(ImagePresetName(p.name));
    preset_->setToolTip(tr("Sets the resolution of the Page page, the JPEG quality and full "
                           "resolution at once"));
    quality_ = Counter("seJpegQuality", 0, 100, output);
    // At the minimum value, 0, the box shows Auto instead of the number.
    quality_->setSpecialValueText(tr("Auto"));
    quality_->setToolTip(tr("Auto: 100 with Auto Fit, 90 with a scale"));
    outputLayout->addRow(preset_); // the whole width, for the long names
    outputLayout->addRow(tr("JPEG Quality"), quality_);
    estimate_ = new QLabel(output);
    estimate_->setObjectName("lblSizeEstimate");
    estimate_->setWordWrap(true);
    estimate_->setToolTip(tr("From the pixel sizes of the listed images; photographs assumed"));
    outputLayout->addRow(estimate_);
    body->addWidget(output);
    estimator_ = new TSizeEstimator(this);
    connect(estimator_, &TSizeEstimator::Estimated, this, &TLayoutPage::ShowEstimate);
    // Adding or removing images changes the estimate, so each such change asks for a new one.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&images_, signal, this, &TLayoutPage::RequestEstimate);
    connect(&images_, &QAbstractItemModel::modelReset, this, &TLayoutPage::RequestEstimate);
    body->addStretch(1);
    // As wide as the groups: only the height scrolls.
    scroll->setMinimumWidth(column->minimumSizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width());

    connect(rows_, &QSpinBox::valueChanged, this, [this](int v) { model_.SetRowCount(v); });
    connect(columns_, &QSpinBox::valueChanged, this, [this](int v) { model_.SetColumnCount(v); });
    connect(space_, &QSpinBox::valueChanged, this, [this](int v) { model_.SetAroundSpace(v); });
    connect(autoFit_, &QCheckBox::toggled, this, [this](bool on) { model_.SetAutoFit(on); });
    connect(splitFrames_, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetSplitFrames(on); });
    connect(fullResolution_, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetFullResolution(on); });
    // activated fires only on a user's choice, not when Refresh sets the index, so a preset is
    // applied only when picked. The index reads the same ImagePresets list that filled the combo.
    connect(preset_, &QComboBox::activated, this,
            [this](int i) { ApplyImagePreset(ImagePresets()[std::size_t(i)], model_); });
    connect(quality_, &QSpinBox::valueChanged, this, [this](int v) { model_.SetJpegQuality(v); });
    Refresh();
}

void TLayoutPage::Refresh() {
    const TLayoutSettings& l = model_.Settings().layout;
    ShowValue(rows_, l.rows);
    ShowValue(columns_, l.columns);
    ShowValue(space_, l.aroundSpace);
    ShowChecked(autoFit_, l.autoFit);
    ShowChecked(splitFrames_, l.splitFrames);
    ShowChecked(fullResolution_, l.fullResolution);
    ShowValue(quality_, l.jpegQuality);
    // When no preset matches, the index becomes -1 and the Custom placeholder shows.
    ShowIndex(preset_, MatchingImagePreset(model_.Settings()).value_or(-1));
    const bool grid = model_.Enabled().rowColumnCount;
    rows_->setEnabled(grid);
    columns_->setEnabled(grid);
    look_->Refresh();
    preview_->update();
    RequestEstimate();
}

// Builds one entry per listed image with its width, height, size and whether it is a JPEG. The
// extension is compared in lower case, so PHOTO.JPG counts as a JPEG. The estimator receives these
// entries together with the model's current settings.
void TLayoutPage::RequestEstimate() {
    std::vector<TEstimateImage> images;
    images.reserve(images_.Count());
    for (const TImageEntry& e : images_.Entries()) {
        const QString ext = QString::fromStdString(e.path.extension().string()).toLower();
        const bool jpeg = ext == ".jpg" || ext == ".jpeg" || ext == ".jpe";
        images.push_back({e.width, e.height, e.size, jpeg});
    }
    estimator_->Request(std::move(images), model_.Settings());
}

void TLayoutPage::ShowEstimate(quint64 bytes, int counted, int listed) {
    // With no images listed, the label says so instead of showing a size.
    if (listed == 0) {
        estimate_->setText(tr("Estimated size: no images listed"));
        return;
    }
    QString text = tr("Estimated size: about %1").arg(FormatApproximateSize(bytes));
    // When fewer images were counted than listed, the text adds both numbers; for 3 of 5 it ends
    // with " (3 of 5 images)".
    if (counted < listed)
        text += tr(" (%1 of %2 images)").arg(counted).arg(listed);
    estimate_->setText(text);
}

} // namespace zembrask::app
