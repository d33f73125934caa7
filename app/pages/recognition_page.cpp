/*
 * Builds the Text Recognition page: an on switch, a checkable list of installed languages, two
 * pre-processing options and a note. The language list is filled only on first show, since asking
 * for the installed languages loads Tesseract. Ticks go to the model as one '+'-joined string, and
 * Refresh ticks items from that string. Refresh also greys out the options when recognition is off
 * or unavailable.
 */
#include "app/pages/recognition_page.h"

#include "app/pages/control_sync.h"
#include "app/pages/page_header.h"
#include "app/translated_names.h"
#include "conversion/text_recognition.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zembrask::app {

using namespace conversion;

namespace {

// Splits a '+'-joined code string into codes, dropping empty parts: "eng+deu" gives two codes and
// an empty string gives none.
QStringList Codes(const std::string& languages) {
    return QString::fromStdString(languages).split('+', Qt::SkipEmptyParts);
}

} // namespace

TRecognitionPage::TRecognitionPage(TSettingsModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakePageHeader(tr("Text Recognition"),
                                     tr("Searchable text recognised in every image"), this));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 6, 14, 6);
    layout->addLayout(body);

    enabled_ = new QCheckBox(tr("Make the text searchable"), this);
    enabled_->setObjectName("chkTextRecognition");
    body->addWidget(enabled_);
    body->addWidget(new QLabel(tr("Languages of the text:"), this));
    languages_ = new QListWidget(this);
    languages_->setObjectName("lstRecognitionLanguages");
    body->addWidget(languages_, 1);
    upright_ = new QCheckBox(tr("Turn pages upright"), this);
    upright_->setObjectName("chkRecognitionRotate");
    body->addWidget(upright_);
    straighten_ = new QCheckBox(tr("Straighten pages"), this);
    straighten_->setObjectName("chkRecognitionDeskew");
    body->addWidget(straighten_);
    note_ = new QLabel(this);
    note_->setObjectName("lblRecognitionNote");
    note_->setWordWrap(true);
    body->addWidget(note_);

    connect(enabled_, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetRecognitionEnabled(on); });
    connect(upright_, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetRecognitionTurnUpright(on); });
    connect(straighten_, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetRecognitionStraighten(on); });
    connect(languages_, &QListWidget::itemChanged, this, [this] { LanguagesChanged(); });
    Refresh();
}

void TRecognitionPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // listed_ makes the listing happen once, on the first showEvent.
    if (!listed_)
        ListLanguages();
}

void TRecognitionPage::ListLanguages() {
    listed_ = true;
    // Only installed languages are offered. Asking loads Tesseract, so that waits until the
    // page is first shown.
    const std::vector<std::string> installed = conversion::InstalledLanguages();
    {
        // Blocked so that adding items does not emit itemChanged and run LanguagesChanged part-way
        // through.
        QSignalBlocker block(languages_);
        for (const std::string& code : installed) {
            auto* item = new QListWidgetItem(
                tr("%1 (%2)").arg(RecognitionLanguageName(code), QString::fromStdString(code)),
                languages_);
            // The code is kept in UserRole; the shown text is the translated name followed by the
            // code.
            item->setData(Qt::UserRole, QString::fromStdString(code));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    if (installed.empty()) {
        note_->setText(tr("Text recognition is not available: Tesseract or its language data "
                          "is not installed (Debian: tesseract-ocr-eng and the other "
                          "tesseract-ocr-LANG packages)."));
        // With no language installed the switch itself is disabled, and Refresh reads that to keep
        // the other options disabled too.
        enabled_->setEnabled(false);
    } else {
        note_->setText(tr("%n language(s) installed. Others come with the Debian packages "
                          "tesseract-ocr-LANG.",
                          nullptr, int(installed.size())));
    }
    // Now that the items exist, Refresh ticks those whose codes the model already holds.
    Refresh();
}

void TRecognitionPage::LanguagesChanged() {
    QStringList ticked;
    // Collects the codes of ticked items in list order, so codes the model holds but that are not
    // installed are dropped from what is written. Unticking the last item writes nothing, and the
    // Refresh in the else branch ticks it again from the model.
    for (int i = 0; i < languages_->count(); ++i)
        if (languages_->item(i)->checkState() == Qt::Checked)
            ticked << languages_->item(i)->data(Qt::UserRole).toString();
    // At least one language is always in force.
    if (!ticked.isEmpty())
        model_.SetRecognitionLanguages(ticked.join('+').toStdString());
    else
        Refresh();
}

void TRecognitionPage::Refresh() {
    const TRecognitionSettings& s = model_.Settings().recognition;
    ShowChecked(enabled_, s.enabled);
    ShowChecked(upright_, s.turnUpright);
    ShowChecked(straighten_, s.straighten);
    const QStringList codes = Codes(s.languages);
    // Blocked so that setting check states does not fire itemChanged and feed them straight back
    // through LanguagesChanged.
    QSignalBlocker block(languages_);
    for (int i = 0; i < languages_->count(); ++i) {
        QListWidgetItem* item = languages_->item(i);
        item->setCheckState(codes.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                : Qt::Unchecked);
    }
    // enabled_ is disabled only when no language is installed, so the list and options are usable
    // only when recognition is both on and available.
    const bool on = s.enabled && enabled_->isEnabled();
    languages_->setEnabled(on);
    upright_->setEnabled(on);
    straighten_->setEnabled(on);
}

} // namespace zembrask::app
