/*
 * Builds the Qt-backed set of dialog and desktop callbacks that the window calls through
 * TUserDialogs. QtUserDialogs fills each std::function member with a helper from the anonymous
 * namespace or with a lambda, so the helpers are reachable only through that struct. Every message
 * box goes through plain text, so file names in messages are not read as markup. Each dialog is
 * modal and returns only once it is answered.
 */
#include "app/user_dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace zembrask::app {

namespace {

// A QFileDialog object is built instead of the static save call because the default suffix can
// only be set on an instance.
QString SaveFile(QWidget* parent, const QString& filter, const QString& suffix,
                 const QString& folder) {
    QFileDialog dialog(parent, {}, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    // Cancel, or an accepted dialog with nothing selected, both give an empty string, which
    // callers take as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString ChooseFolder(QWidget* parent, const QString& instruction) {
    // The caption is also tested as a path: when it names an existing folder the dialog opens
    // there, otherwise in the home folder.
    const QString start = QDir(instruction).exists() ? instruction : QDir::homePath();
    return QFileDialog::getExistingDirectory(parent, instruction, start);
}

// Messages name files, and a file name with markup in it is shown as it is.
int ShowPlain(QMessageBox::Icon icon, QWidget* parent, const QString& caption, const QString& text,
              QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault) {
    // exec returns the standard button pressed, which callers compare with QMessageBox values.
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(byDefault);
    return box.exec();
}

bool AskOverwrite(QWidget* parent, const QString& text) {
    // No is the default, so Enter alone never overwrites; only an explicit Yes returns true.
    return ShowPlain(QMessageBox::Question, parent,
                     QCoreApplication::translate("TUserDialogs", "Save file"), text,
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

TSkipAnswer AskSkip(QWidget* parent, const QString& file, const QString& reason) {
    QMessageBox box(QMessageBox::Warning, "Zembrask",
                    QCoreApplication::translate("TUserDialogs",
                                                "The image \"%1\" cannot be read:\n%2\n\nSkip "
                                                "it and convert the other images?")
                        .arg(file, reason),
                    QMessageBox::NoButton, parent);
    box.setObjectName("skipQuestion");
    // A file name with markup in it is shown as it is.
    box.setTextFormat(Qt::PlainText);
    // Both custom buttons share AcceptRole, so exec's result cannot tell them apart; the answer is
    // read from clickedButton below.
    QPushButton* skip = box.addButton(QCoreApplication::translate("TUserDialogs", "&Skip"),
                                      QMessageBox::AcceptRole);
    QPushButton* skipAll = box.addButton(QCoreApplication::translate("TUserDialogs", "Skip &All"),
                                         QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(skip);
    // Escape clicks Cancel, so it gives saCancel.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == skip)
        return TSkipAnswer::saSkip;
    if (box.clickedButton() == skipAll)
        return TSkipAnswer::saSkipAll;
    // Anything other than Skip or Skip All, Cancel included, ends up here.
    return TSkipAnswer::saCancel;
}

} // namespace

// Returns the struct by value; callers may replace any member before use.
TUserDialogs QtUserDialogs() {
    TUserDialogs d;
    d.saveFile = SaveFile;
    // The lambdas reorder the arguments into the static calls' order: parent, empty caption, start
    // folder, filter.
    d.openFile = [](QWidget* p, const QString& filter, const QString& folder) {
        return QFileDialog::getOpenFileName(p, {}, folder, filter);
    };
    d.openFiles = [](QWidget* p, const QString& filter, const QString& folder) {
        return QFileDialog::getOpenFileNames(p, {}, folder, filter);
    };
    d.chooseFolder = ChooseFolder;
    d.askOverwrite = AskOverwrite;
    d.askSkip = AskSkip;
    // The three message kinds differ only in icon; each has a single Ok button and its result is
    // dropped.
    d.information = [](QWidget* p, const QString& caption, const QString& text) {
        ShowPlain(QMessageBox::Information, p, caption, text, QMessageBox::Ok, QMessageBox::Ok);
    };
    d.warning = [](QWidget* p, const QString& caption, const QString& text) {
        ShowPlain(QMessageBox::Warning, p, caption, text, QMessageBox::Ok, QMessageBox::Ok);
    };
    d.error = [](QWidget* p, const QString& caption, const QString& text) {
        ShowPlain(QMessageBox::Critical, p, caption, text, QMessageBox::Ok, QMessageBox::Ok);
    };
    // openUrl's success flag is ignored.
    d.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return d;
}

} // namespace zembrask::app
