#include "app/user_dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace zembrask::app {

namespace {

QString SaveFile(QWidget* parent, const QString& filter, const QString& suffix) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString ChooseFolder(QWidget* parent, const QString& instruction) {
    const QString start = QDir(instruction).exists() ? instruction : QDir::homePath();
    return QFileDialog::getExistingDirectory(parent, instruction, start);
}

bool AskOverwrite(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, "Save file", text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

TSkipAnswer AskSkip(QWidget* parent, const QString& file, const QString& reason) {
    QMessageBox box(QMessageBox::Warning, "Zembrask",
                    QString("The image \"%1\" cannot be read:\n%2\n\nSkip it and convert the "
                            "other images?")
                        .arg(file, reason),
                    QMessageBox::NoButton, parent);
    box.setObjectName("skipQuestion");
    // A file name with markup in it is shown as it is.
    box.setTextFormat(Qt::PlainText);
    QPushButton* skip = box.addButton("&Skip", QMessageBox::AcceptRole);
    QPushButton* skipAll = box.addButton("Skip &All", QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(skip);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == skip)
        return TSkipAnswer::saSkip;
    if (box.clickedButton() == skipAll)
        return TSkipAnswer::saSkipAll;
    return TSkipAnswer::saCancel;
}

} // namespace

TUserDialogs QtUserDialogs() {
    TUserDialogs d;
    d.saveFile = SaveFile;
    d.openFile = [](QWidget* p, const QString& filter) {
        return QFileDialog::getOpenFileName(p, {}, {}, filter);
    };
    d.openFiles = [](QWidget* p, const QString& filter) {
        return QFileDialog::getOpenFileNames(p, {}, {}, filter);
    };
    d.chooseFolder = ChooseFolder;
    d.askOverwrite = AskOverwrite;
    d.askSkip = AskSkip;
    d.information = [](QWidget* p, const QString& caption, const QString& text) {
        QMessageBox::information(p, caption, text);
    };
    d.warning = [](QWidget* p, const QString& caption, const QString& text) {
        QMessageBox::warning(p, caption, text);
    };
    d.error = [](QWidget* p, const QString& caption, const QString& text) {
        QMessageBox::critical(p, caption, text);
    };
    d.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return d;
}

} // namespace zembrask::app
