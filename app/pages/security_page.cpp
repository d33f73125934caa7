/*
 * Builds the Security Settings page: an encryption switch, an open-password pair, and a
 * permission-password pair with copy and print permissions. A row of algorithm radios sits below
 * them. Every control forwards its change to one TSettingsModel setter, passwords as UTF-8 on each
 * text change. Refresh shows the security settings again and enables each control from the model's
 * TEnabledControls, so the rules linking the switches live in the model, not here.
 */
#include "app/pages/security_page.h"

#include "app/pages/control_sync.h"
#include "app/pages/page_header.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zembrask::app {

using namespace conversion;

namespace {

// A named check box; the caller passes a caption that is already translated.
QCheckBox* Tick(const QString& caption, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Password echo mode hides the typed characters on screen; the full text still reaches the model.
QLineEdit* PasswordEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

// Controls are built top to bottom in page order. Signals are connected only after all controls
// exist, and Refresh runs last so the first view shows the model.
TSecurityPage::TSecurityPage(TSettingsModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        MakePageHeader(tr("Security Settings"), tr("Security settings for PDF"), this));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 6, 14, 6);
    layout->addLayout(body);

    enabled_ = Tick(tr("Enabled Password Encryption"), "chkEnabledPassword", this);
    body->addWidget(enabled_);

    auto* password = new QGroupBox(tr("Password"), this);
    auto* passwordLayout = new QFormLayout(password);
    openCheck_ = Tick(tr("Need password to open document"), "chkOpenPassword", password);
    openPassword_ = PasswordEdit("edtOpenPassword", password);
    openRepeat_ = PasswordEdit("edtRepeatPassword", password);
    passwordLayout->addRow(openCheck_);
    passwordLayout->addRow(tr("Enter password:"), openPassword_);
    passwordLayout->addRow(tr("Repeat password:"), openRepeat_);
    body->addWidget(password);

    auto* permission = new QGroupBox(tr("Permission"), this);
    auto* permissionLayout = new QFormLayout(permission);
    permissionCheck_ =
        Tick(tr("Need password to edit document"), "chkRequirePermission", permission);
    permissionPassword_ = PasswordEdit("edtPermissionpass", permission);
    permissionRepeat_ = PasswordEdit("edtRepeatpermission", permission);
    copy_ =
        Tick(tr("Enable copying of text, image and other context"), "chkEnabledcopy", permission);
    print_ = Tick(tr("Enable printing the document"), "chkEnabledPrintDoc", permission);
    permissionLayout->addRow(permissionCheck_);
    permissionLayout->addRow(tr("Enter password:"), permissionPassword_);
    permissionLayout->addRow(tr("Repeat password:"), permissionRepeat_);
    permissionLayout->addRow(copy_);
    permissionLayout->addRow(print_);
    body->addWidget(permission);

    auto* algorithm = new QGroupBox(tr("Algorithm"), this);
    auto* algorithmLayout = new QGridLayout(algorithm);
    algorithmLayout->addWidget(new QLabel(tr("Encryption Algorithm"), algorithm), 0, 0, 1, 4);
    algorithm_ = new QButtonGroup(this);
    // QT_TR_NOOP only marks the captions for translation; the translation itself happens at
    // tr(c.caption) below.
    const struct {
        const char* caption;
        const char* name;
        TEncryptAlgorithm value;
    } choices[] = {{QT_TR_NOOP("40-bit "), "rdEncryptNone", TEncryptAlgorithm::ea40Bit},
                   {QT_TR_NOOP("128-bit AES"), "rdAES", TEncryptAlgorithm::ea128AES},
                   {QT_TR_NOOP("128-bit ARC-FOUR"), "rdARC", TEncryptAlgorithm::ea128RC4},
                   {QT_TR_NOOP("256-bit AES"), "rdAES256", TEncryptAlgorithm::ea256AES}};
    int column = 0;
    // Radios go left to right along the second grid row in the array's order. Each is registered
    // under its TEncryptAlgorithm value, so idClicked casts the id straight back.
    for (const auto& c : choices) {
        auto* radio = new QRadioButton(tr(c.caption), algorithm);
        radio->setObjectName(c.name);
        algorithm_->addButton(radio, static_cast<int>(c.value));
        algorithmLayout->addWidget(radio, 1, column++);
    }
    // The note spans all four columns beneath the radios.
    auto* note = new QLabel(tr("The RC4 choices (40-bit and ARC-FOUR) are weak; use them only "
                               "for old readers."),
                            algorithm);
    note->setObjectName("lblWeakAlgorithms");
    note->setWordWrap(true);
    algorithmLayout->addWidget(note, 2, 0, 1, 4);
    body->addWidget(algorithm);
    body->addStretch(1);

    connect(enabled_, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetSecurityEnabled(on); });
    connect(openCheck_, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetRequireOpenPassword(on); });
    // Each keystroke sends the whole field as UTF-8, so the model holds both the password and its
    // repeat as typed.
    connect(openPassword_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.SetOpenPassword(Utf8(t)); });
    connect(openRepeat_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.SetOpenPasswordRepeat(Utf8(t)); });
    connect(permissionCheck_, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetRequirePermissionPassword(on); });
    connect(permissionPassword_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.SetPermissionPassword(Utf8(t)); });
    connect(permissionRepeat_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.SetPermissionPasswordRepeat(Utf8(t)); });
    connect(copy_, &QCheckBox::toggled, this, [this](bool on) { model_.SetEnableCopy(on); });
    connect(print_, &QCheckBox::toggled, this, [this](bool on) { model_.SetEnablePrint(on); });
    // idClicked comes only from user clicks, so Refresh checking a button does not call the
    // setter.
    connect(algorithm_, &QButtonGroup::idClicked, this,
            [this](int id) { model_.SetEncryptAlgorithm(static_cast<TEncryptAlgorithm>(id)); });
    Refresh();
}

void TSecurityPage::Refresh() {
    const TSecuritySettings& s = model_.Settings().security;
    const TEnabledControls e = model_.Enabled();
    ShowChecked(enabled_, s.enabled);
    ShowChecked(openCheck_, s.requireOpenPassword);
    ShowText(openPassword_, s.openPassword);
    ShowText(openRepeat_, s.openPasswordRepeat);
    ShowChecked(permissionCheck_, s.requirePermissionPassword);
    ShowText(permissionPassword_, s.permissionPassword);
    ShowText(permissionRepeat_, s.permissionPasswordRepeat);
    ShowChecked(copy_, s.enableCopy);
    ShowChecked(print_, s.enablePrint);
    // No button stands for "none selected", which New Profile leaves.
    ShowSelected(algorithm_,
                 s.algorithm == TEncryptAlgorithm::eaNone ? -1 : static_cast<int>(s.algorithm));

    // Each check box and field is enabled from its own TEnabledControls flag; each repeat field
    // shares the flag of its password field.
    openCheck_->setEnabled(e.openPasswordCheck);
    openPassword_->setEnabled(e.openPasswordFields);
    openRepeat_->setEnabled(e.openPasswordFields);
    permissionCheck_->setEnabled(e.permissionPasswordCheck);
    // The copy and print permissions are enabled under the same flag as the permission password
    // fields.
    for (QWidget* w :
         std::initializer_list<QWidget*>{permissionPassword_, permissionRepeat_, copy_, print_})
        w->setEnabled(e.permissionFields);
    // A QButtonGroup has no enabled state of its own, so each radio is enabled in turn.
    for (QAbstractButton* b : algorithm_->buttons())
        b->setEnabled(e.algorithms);
}

} // namespace zembrask::app
