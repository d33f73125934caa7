/*
 * Builds the group box of placement, caption, page-number and bookmark controls. Each control
 * feeds one setter of the shared TSettingsModel as the user changes it. Refresh reads the model
 * back into every control and enables the caption size and the number position only when something
 * uses them. The constructor ends with Refresh, so the box starts out showing the model's values.
 */
#include "app/pages/page_look_box.h"

#include "app/pages/control_sync.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace zembrask::app {

using namespace conversion;

namespace {

// Makes a named combo box filled with items. Its width comes from a minimum of six characters
// rather than from the longest item, so long translated entries do not widen the column.
QComboBox* List(const char* name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    // The column beside the layout preview is narrow.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
    return box;
}

} // namespace

TPageLookBox::TPageLookBox(TSettingsModel& model, QWidget* parent)
    : QGroupBox(tr("Placement and Labels"), parent), model_(model) {
    setObjectName("grpPageLook");
    auto* layout = new QFormLayout(this);
    layout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // In the order of TCellAlign.
    align_ = List("cmbAlign",
                  {tr("Top left"), tr("Top"), tr("Top right"), tr("Left"), tr("Centre"),
                   tr("Right"), tr("Bottom left"), tr("Bottom"), tr("Bottom right")},
                  this);
    align_->setToolTip(tr("Where each image sits in its cell"));
    layout->addRow(tr("Image position"), align_);

    // In the order of TCaptionMode.
    caption_ =
        List("cmbCaption",
             {tr("None"), tr("File name"), tr("Name without extension"), tr("Number")}, this);
    captionSize_ = new QSpinBox(this);
    captionSize_->setObjectName("seCaptionSize");
    captionSize_->setRange(4, 72);
    captionSize_->setSuffix(tr(" pt"));
    captionSize_->setToolTip(tr("Captions and page numbers are written in the watermark's font "
                                "at this size"));
    layout->addRow(tr("Caption"), caption_);
    layout->addRow(tr("Text size"), captionSize_);

    // The first item is an empty pattern, which the placeholder shows as None; Refresh treats an
    // empty pattern as no page numbers.
    pageNumbers_ =
        List("cmbPageNumbers", {QString(), "{n}", "{n} / {N}", tr("Page {n} of {N}")}, this);
    pageNumbers_->setEditable(true);
    pageNumbers_->lineEdit()->setPlaceholderText(tr("None"));
    pageNumbers_->setToolTip(tr("{n} is the page's number, {N} the number of pages"));
    pageNumbersAt_ = List("cmbPageNumbersAt", {tr("Bottom centre"), tr("Bottom right")}, this);
    layout->addRow(tr("Page numbers"), pageNumbers_);
    layout->addRow(tr("Numbers at"), pageNumbersAt_);

    bookmarks_ = new QCheckBox(tr("A bookmark for each file"), this);
    bookmarks_->setObjectName("cbBookmarks");
    bookmarks_->setToolTip(tr("The PDF opens with a list of the files, each leading to its "
                              "first page"));
    layout->addRow(bookmarks_);

    // activated is emitted only when the user picks an entry, not when Refresh sets the index. The
    // index is cast straight to the enum, so each list's order must match its enum's values.
    connect(align_, &QComboBox::activated, this,
            [this](int i) { model_.SetCellAlign(static_cast<TCellAlign>(i)); });
    connect(caption_, &QComboBox::activated, this,
            [this](int i) { model_.SetCaption(static_cast<TCaptionMode>(i)); });
    connect(captionSize_, &QSpinBox::valueChanged, this,
            [this](int v) { model_.SetCaptionSize(v); });
    // currentTextChanged comes both from picking a preset and from each typed letter, so the model
    // holds the pattern as it is typed.
    connect(pageNumbers_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { model_.SetPageNumbers(Utf8(text)); });
    connect(pageNumbersAt_, &QComboBox::activated, this,
            [this](int i) { model_.SetPageNumbersAt(static_cast<TPageNumberPlace>(i)); });
    connect(bookmarks_, &QCheckBox::toggled, this, [this](bool on) { model_.SetBookmarks(on); });
    Refresh();
}

void TPageLookBox::Refresh() {
    const TConversionSettings& s = model_.Settings();
    ShowIndex(align_, static_cast<int>(s.layout.align));
    ShowIndex(caption_, static_cast<int>(s.layout.caption));
    ShowValue(captionSize_, s.layout.captionSize);
    // The text size matters only when a caption or a page-number pattern is shown; with caption
    // None and an empty pattern, the spin box is greyed out.
    captionSize_->setEnabled(s.layout.caption != TCaptionMode::cmNone ||
                             !s.layout.pageNumbers.empty());
    ShowText(pageNumbers_->lineEdit(), s.layout.pageNumbers);
    ShowIndex(pageNumbersAt_, static_cast<int>(s.layout.pageNumbersAt));
    pageNumbersAt_->setEnabled(!s.layout.pageNumbers.empty());
    ShowChecked(bookmarks_, s.general.bookmarks);
}

} // namespace zembrask::app
