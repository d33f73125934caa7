// Converting from the main window: the snapshot, the wait window and the outcome.
#include "app/conversion_runner.h"
#include "app/desktop_notification.h"
#include "app/main_window.h"
#include "app/settings_problem_text.h"
#include "app/wait_dialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QStringList>
#include <QToolBar>
#include <QUrl>

namespace zembrask::app {

using namespace conversion;
namespace fs = std::filesystem;

namespace {

// Produces one "file: message" line per note, in the order given.
QStringList Lines(const std::vector<std::pair<fs::path, std::string>>& notes) {
    QStringList lines;
    for (const auto& [file, message] : notes)
        lines << QString("%1: %2").arg(QString::fromStdString(file.string()),
                                       QString::fromStdString(message));
    return lines;
}

} // namespace

void TMainWindow::Convert() {
    // This guards against calls that reach Convert while a run is going or while the convert
    // action is disabled.
    if (Converting() || !actions_.convert->isEnabled())
        return;
    const TConversionSettings& settings = model_.Settings();
    // Settings that cannot be converted stop here, before anything is written.
    if (const QString why = SettingsProblemText(settings); !why.isEmpty()) {
        dialogs_.error(this, "Zembrask", why);
        return;
    }
    // The open-folder choice is kept from the settings at the start, and ConversionFinished reads
    // this stored value.
    openFolderAfter_ = settings.general.openFolder;
    wait_ = new TWaitDialog(this);
    connect(wait_, &TWaitDialog::CancelRequested, runner_.get(), &TConversionRunner::Cancel);
    TConversionJob job{settings, images_.Paths()};
    // The picture's JPEG data is attached only when DrawsWatermarkPicture says the watermark draws
    // it.
    if (DrawsWatermarkPicture(settings.watermark))
        job.watermarkPicture = watermarkPictures_.Of(settings.watermark.imagePath).jpeg;
    // The clock starts just before the runner, so its elapsed time covers the run that
    // NotifyIfAway measures.
    conversionClock_.start();
    runner_->Start(std::move(job));
    SetBusy(true);
    wait_->show();
    wait_->activateWindow();
    emit ConversionStarted();
}

void TMainWindow::SetBusy(bool busy) {
    // The central widget, the menu bar and the toolbar are switched off, and UpdateCommands then
    // recomputes the action states for the new busy state.
    centralWidget()->setEnabled(!busy);
    menuBar()->setEnabled(!busy);
    toolbar_->setEnabled(!busy);
    UpdateCommands();
}

void TMainWindow::ConversionFinished() {
    // Any window of the application in front, the wait window too, counts as the user here.
    NotifyIfAway(QApplication::activeWindow() != nullptr);
    // The wait window is hidden only after the check above, so an active wait window still counted
    // as the user being present. wait_ may already be null if the dialog was destroyed.
    if (wait_) {
        wait_->hide();
        wait_->deleteLater();
        wait_ = nullptr;
    }
    SetBusy(false);
    activateWindow();

    const TConversionResult& r = runner_->Result();
    if (r.outcome == TConversionOutcome::coFailed) {
        QString text = QString::fromStdString(r.error);
        // When a file is named, the message becomes "file:\nerror".
        if (!r.errorFile.empty())
            text = QString("%1:\n%2").arg(QString::fromStdString(r.errorFile.string()), text);
        dialogs_.error(this, "Zembrask", tr("The conversion failed.\n%1").arg(text));
    }
    // Images left out are named once the PDF is written; after a cancel nothing was.
    const bool leftOut =
        r.outcome == TConversionOutcome::coCompleted && !runner_->Skipped().empty();
    // Warnings are shown after any outcome. A blank line separates them from the skipped images
    // only when both groups are present.
    if (leftOut || !runner_->Warnings().empty()) {
        QStringList lines;
        if (leftOut)
            lines << tr("These images could not be read and were left out:")
                  << Lines(runner_->Skipped());
        if (leftOut && !runner_->Warnings().empty())
            lines << QString();
        lines << Lines(runner_->Warnings());
        dialogs_.warning(this, "Zembrask", lines.join('\n'));
    }
    // The folder the PDF went to, which is not always the output path's.
    if (openFolderAfter_ && r.outcome == TConversionOutcome::coCompleted && !r.written.empty())
        dialogs_.openUrl(
            QUrl::fromLocalFile(QString::fromStdString(r.written.front().parent_path().string())));
    emit ConversionEnded();
    // ConversionEnded is emitted before any close, so receivers see the end of the conversion
    // first.
    if (closeWhenDone_)
        close();
}

void TMainWindow::NotifyIfAway(bool windowActive) {
    const TConversionResult& r = runner_->Result();
    const auto took = std::chrono::milliseconds(conversionClock_.elapsed());
    // A cancelled run never notifies, and WorthNotifying decides from the duration and the
    // activity state.
    if (r.outcome == TConversionOutcome::coCancelled || !WorthNotifying(took, windowActive))
        return;
    if (r.outcome == TConversionOutcome::coFailed) {
        NotifyDesktop(tr("Conversion failed"), QString::fromStdString(r.error));
        return;
    }
    const QString first =
        r.written.empty()
            ? QString()
            : QFileInfo(QString::fromStdString(r.written.front().string())).fileName();
    // Exactly one written file is named. Any other count, zero included, uses the %n plural form,
    // for example "3 PDF files are written."
    NotifyDesktop(tr("Conversion finished"),
                  r.written.size() == 1
                      ? tr("%1 is written.").arg(first)
                      : tr("%n PDF files are written.", nullptr, int(r.written.size())));
}

} // namespace zembrask::app
