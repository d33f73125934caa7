/*
 * Builds the General Settings page and keeps it in step with the settings model in both
 * directions. The constructor lays out the output group, the document-information group and the
 * PDF/A box. It wires each control's change signal to the matching model setter, then calls
 * Refresh to show the current values. Refresh copies the model's general settings into the
 * controls through helpers that block signals, so showing a value never writes it back. It enables
 * the four information edits only when the model allows them.
 */
#include "app/pages/general_page.h"

#include "app/pages/action_link.h"
#include "app/pages/control_sync.h"
#include "app/pages/page_header.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zembrask::app {

using namespace conversion;

namespace {

// The object name lets the edit be found with findChild or matched by a style sheet.
QLineEdit* MakeEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

TGeneralPage::TGeneralPage(TSettingsModel& model, QAction* choosePath, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakePageHeader(tr("General Settings"), tr("General settings for PDF"), this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 8, 14, 8);
    layout->addLayout(body);

    auto* output = new QGroupBox(tr("Output"), this);
    auto* outputLayout = new QVBoxLayout(output);
    auto* single = new QRadioButton(tr("Build to Single PDF file"), output);
    single->setObjectName("rdSinglePDF");
    auto* multi = new QRadioButton(tr("Build to individual PDF files"), output);
    multi->setObjectName("rdMultiPDF");
    // The button ids are the TOutputMode values, so a clicked id converts straight to a mode and
    // Refresh can select a button by the mode's value.
    outputMode_ = new QButtonGroup(this);
    outputMode_->addButton(single, static_cast<int>(TOutputMode::omSinglePDF));
    outputMode_->addButton(multi, static_cast<int>(TOutputMode::omMultiPDF));
    outputLayout->addWidget(single);
    outputLayout->addWidget(multi);

    auto* pathRow = new QHBoxLayout;
    savePath_ = MakeEdit("edtSavePath", output);
    // The browse button runs choosePath and follows its enabled state. ActionLink makes it flat,
    // so flat is turned off again here to give a normal button 32 pixels wide.
    QPushButton* browse = ActionLink(choosePath, "...", output);
    browse->setObjectName("btnSavePath");
    browse->setFlat(false);
    browse->setFixedWidth(32);
    pathRow->addWidget(new QLabel(tr("Output path:"), output));
    pathRow->addWidget(savePath_, 1);
    pathRow->addWidget(browse);
    outputLayout->addLayout(pathRow);

    auto* sameRow = new QHBoxLayout;
    sameName_ = new QComboBox(output);
    sameName_->setObjectName("cmbSamename");
    // The item order must match TFileExistMode, since the current index is cast directly to that
    // enum and Refresh shows the enum value as the index.
    sameName_->addItems({tr("Overwrite existing file without confirmation"),
                         tr("Use default filename and save to default folder"),
                         tr("Confirmation")});
    sameRow->addWidget(new QLabel(tr("When filename exist:"), output));
    sameRow->addWidget(sameName_, 1);
    outputLayout->addLayout(sameRow);

    openFolder_ = new QCheckBox(tr("Open the directory when conversion completes"), output);
    openFolder_->setObjectName("chkSuccOpenFolder");
    outputLayout->addWidget(openFolder_);
    body->addWidget(output);

    auto* info = new QGroupBox(tr("Information"), this);
    auto* infoLayout = new QFormLayout(info);
    addInfo_ = new QCheckBox(tr("Add Information to the Document"), info);
    addInfo_->setObjectName("chkAddInfo");
    infoLayout->addRow(addInfo_);
    title_ = MakeEdit("edtTitle", info);
    subject_ = MakeEdit("edtSubject", info);
    author_ = MakeEdit("edtAuthor", info);
    keywords_ = MakeEdit("edtKeywords", info);
    infoLayout->addRow(tr("Title:"), title_);
    infoLayout->addRow(tr("Subject:"), subject_);
    infoLayout->addRow(tr("Author:"), author_);
    infoLayout->addRow(tr("Keywords:"), keywords_);
    body->addWidget(info);

    pdfa_ = new QCheckBox(tr("PDF/A-2b (for archiving)"), this);
    pdfa_->setObjectName("chkPdfA");
    pdfa_->setToolTip(tr("Writes PDF/A-2b: every font embedded, an sRGB colour profile and "
                         "metadata for long-term archiving. It cannot be password protected."));
    body->addWidget(pdfa_);
    body->addStretch(1);

    connect(outputMode_, &QButtonGroup::idClicked, this,
            [this](int id) { model_.SetOutputMode(static_cast<TOutputMode>(id)); });
    connect(savePath_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.SetSavePath(Utf8(t)); });
    connect(sameName_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 means the combo has no current item, which stands for no mode, so it is
        // ignored.
        if (i >= 0)
            model_.SetFileExistMode(static_cast<TFileExistMode>(i));
    });
    connect(openFolder_, &QCheckBox::toggled, this, [this](bool on) { model_.SetOpenFolder(on); });
    connect(addInfo_, &QCheckBox::toggled, this, [this](bool on) { model_.SetAddInfo(on); });
    connect(pdfa_, &QCheckBox::toggled, this, [this](bool on) { model_.SetPdfA(on); });
    connect(title_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.SetTitle(Utf8(t)); });
    connect(subject_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.SetSubject(Utf8(t)); });
    connect(author_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.SetAuthor(Utf8(t)); });
    connect(keywords_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.SetKeywords(Utf8(t)); });
    // Refresh runs after the connections are made. Its helpers block signals, so filling the
    // controls does not call the model setters.
    Refresh();
}

void TGeneralPage::Refresh() {
    const TGeneralSettings& g = model_.Settings().general;
    // If the mode matches no button id, ShowSelected leaves both radio buttons unchecked.
    ShowSelected(outputMode_, static_cast<int>(g.outputMode));
    ShowText(savePath_, g.savePath);
    ShowIndex(sameName_, static_cast<int>(g.fileExistMode));
    ShowChecked(openFolder_, g.openFolder);
    ShowChecked(addInfo_, g.addInfo);
    ShowText(title_, g.title);
    ShowText(subject_, g.subject);
    ShowText(author_, g.author);
    ShowText(keywords_, g.keywords);
    ShowChecked(pdfa_, g.pdfa);
    // Only the four text edits follow infoFields; the addInfo_ check box stays enabled either way.
    const bool info = model_.Enabled().infoFields;
    for (QLineEdit* e : {title_, subject_, author_, keywords_})
        e->setEnabled(info);
}

} // namespace zembrask::app
