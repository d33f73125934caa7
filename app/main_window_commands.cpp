// The profile, image-list, output-path and help commands of the main window.
#include "app/about_dialog.h"
#include "app/file_filters.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "app/pages/watermark_page.h"
#include "conversion/output_naming.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QUrl>
#include <algorithm>
#include <system_error>

namespace zembrask::app {

using namespace conversion;
namespace fs = std::filesystem;

namespace {

// Converts a name from a dialog into a path through its UTF-8 bytes (toStdString), and Shown below
// converts back the same way for messages.
fs::path PathOf(const QString& name) {
    return fs::path(name.toStdString());
}

QString Shown(const fs::path& file) {
    return QString::fromStdString(file.string());
}

} // namespace

// A missing file returns false without any message. Every other status except loaded opens an
// error dialog. On success the General page is shown and the command states are refreshed before
// the watermark picture is read, so any warning about the picture appears after the profile is in
// place.
bool TMainWindow::OpenProfileFile(const fs::path& file) {
    const TProfileLoadResult r = session_.Open(file);
    if (r.status == TProfileStatus::psMissing)
        return false;
    if (r.status != TProfileStatus::psLoaded) {
        // psEmpty gets a fixed text, and every other failure shows the session's own message.
        const QString why = r.status == TProfileStatus::psEmpty ? tr("the file holds no profile")
                                                                : QString::fromStdString(r.message);
        dialogs_.error(this, tr("Open Profile"),
                       tr("Cannot open the profile \"%1\": %2").arg(Shown(file), why));
        return false;
    }
    ShowPage(piGeneral);
    UpdateCommands();
    ReadProfileWatermarkPicture();
    return true;
}

// Both helpers start the dialog in the remembered folder. They pass the result to memory_ even
// when the dialog was cancelled and the name is empty, so TWindowMemory decides what an empty name
// does.
QString TMainWindow::OpenFileIn(TDialogFolder folder, const QString& filter) {
    const QString name = dialogs_.openFile(this, filter, memory_.Folder(folder));
    memory_.Remember(folder, name);
    return name;
}

QString TMainWindow::SaveFileIn(TDialogFolder folder, const QString& filter,
                                const QString& suffix) {
    const QString name = dialogs_.saveFile(this, filter, suffix, memory_.Folder(folder));
    memory_.Remember(folder, name);
    return name;
}

void TMainWindow::NewProfile() {
    // A cancelled dialog returns an empty name, and then nothing changes.
    const QString name = SaveFileIn(TDialogFolder::dfSaveProfile, ProfileFilter(), "xml");
    if (name.isEmpty())
        return;
    std::optional<std::string> folder;
    // The error_code overload keeps is_directory from throwing, so a failed check leaves folder
    // unset and the session gets no default output folder.
    std::error_code ec;
    if (fs::path f = GetDefaultOutputFolder(); fs::is_directory(f, ec))
        folder = f.string();
    ShowPage(piGeneral);
    // The error message names session_.Path() as it is after New, and UpdateCommands runs whether
    // or not the write failed.
    if (std::string why = session_.New(PathOf(name), folder); !why.empty())
        dialogs_.error(this, tr("New Profile"),
                       tr("Cannot write the profile \"%1\": %2")
                           .arg(Shown(session_.Path()), QString::fromStdString(why)));
    UpdateCommands();
}

void TMainWindow::OpenProfile() {
    const QString name = OpenFileIn(TDialogFolder::dfOpenProfile, ProfileFilter());
    if (!name.isEmpty())
        OpenProfileFile(PathOf(name));
}

void TMainWindow::SaveProfile() {
    // Without a profile path nothing is saved and no dialog is offered.
    if (session_.Path().empty())
        return;
    if (std::string why = session_.Save(); !why.empty())
        dialogs_.error(this, tr("Save file"),
                       tr("Cannot save the profile \"%1\": %2")
                           .arg(Shown(session_.Path()), QString::fromStdString(why)));
    UpdateCommands();
}

void TMainWindow::SaveProfileAs() {
    const QString name = SaveFileIn(TDialogFolder::dfSaveProfile, ProfileFilter(), "xml");
    if (name.isEmpty())
        return;
    // The chosen name passes through WithProfileExtension before saving, and the error message
    // names that adjusted path.
    const fs::path file = WithProfileExtension(PathOf(name));
    if (std::string why = session_.SaveAs(file); !why.empty()) {
        dialogs_.error(
            this, tr("Save file"),
            tr("Cannot save the profile \"%1\": %2").arg(Shown(file), QString::fromStdString(why)));
        return;
    }
    dialogs_.information(this, tr("Save file"), tr("File is saved successfully!"));
}

void TMainWindow::AddCommandLineFiles(const std::vector<std::string>& arguments) {
    adder_->Add(arguments);
}

// Before the window is first shown, each batch of skipped files is appended to skippedAtStart_ and
// held for later, so several batches can collect there. After that, each batch gets its own
// message.
void TMainWindow::AddingDone(TSkippedFiles skipped) {
    if (shownOnce_)
        ReportSkipped(skipped);
    else
        skippedAtStart_.insert(skippedAtStart_.end(), skipped.begin(), skipped.end());
}

void TMainWindow::AddImages() {
    ShowImagesView();
    const QStringList names =
        dialogs_.openFiles(this, ImageFilesFilter(), memory_.Folder(TDialogFolder::dfAddImages));
    // Only the first chosen name is remembered, and only when something was chosen; a cancelled
    // dialog adds nothing.
    if (!names.isEmpty())
        memory_.Remember(TDialogFolder::dfAddImages, names.front());
    std::vector<std::string> arguments;
    for (const QString& n : names)
        arguments.push_back(n.toStdString());
    if (!arguments.empty())
        AddCommandLineFiles(arguments);
}

// An empty list shows nothing. At most 12 files are listed: 15 skipped files give 12 "file:
// reason" lines followed by "... and 3 more".
void TMainWindow::ReportSkipped(const TSkippedFiles& files) {
    if (files.empty())
        return;
    QStringList lines;
    constexpr std::size_t kShown = 12;
    for (std::size_t i = 0; i < files.size() && i < kShown; ++i)
        lines << QString("%1: %2").arg(Shown(files[i].first),
                                       QString::fromStdString(files[i].second));
    if (files.size() > kShown)
        lines << tr("... and %1 more").arg(files.size() - kShown);
    dialogs_.warning(this, tr("Add Images"),
                     tr("These files were not added:\n%1").arg(lines.join('\n')));
}

std::vector<int> TMainWindow::SelectedImageRows() const {
    // The thumbnail view selects single cells, the grid whole rows: count rows once.
    std::vector<int> rows;
    for (const QModelIndex& i : selection_->selectedIndexes())
        rows.push_back(i.row());
    // Sorting and then unique removes repeats, so a grid row selected across four columns gives
    // [2,2,2,2], which becomes [2]. The result is in ascending order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TMainWindow::RemoveImages() {
    ShowImagesView();
    images_.Remove(SelectedImageRows());
}

void TMainWindow::ClearImages() {
    ShowImagesView();
    images_.Clear();
}

void TMainWindow::MoveImage(int delta) {
    ShowImagesView();
    const std::vector<int> rows = SelectedImageRows();
    // Moving works only with exactly one selected row. A delta of -1 moves the row up one place.
    if (rows.size() != 1)
        return;
    const int row = rows.front();
    // After a successful move the selection follows the image to row + delta, selecting the whole
    // row. When Move returns false the selection stays as it was.
    if (images_.Move(row, delta))
        selection_->setCurrentIndex(images_.index(row + delta, icPath),
                                    QItemSelectionModel::ClearAndSelect |
                                        QItemSelectionModel::Rows);
}

void TMainWindow::ChooseOutputPath() {
    const TGeneralSettings& g = model_.Settings().general;
    QString chosen;
    // In multi-PDF mode a folder is chosen; otherwise a single .pdf file is chosen.
    if (g.outputMode == TOutputMode::omMultiPDF) {
        // The output folder itself when it is there, else the one chosen last.
        QString start = QString::fromStdString(g.savePath);
        // The current save path is used as the start only when it names an existing folder.
        if (start.isEmpty() || !QFileInfo(start).isDir())
            start = memory_.Folder(TDialogFolder::dfOutputFolder);
        chosen = dialogs_.chooseFolder(this, start);
        memory_.Remember(TDialogFolder::dfOutputFolder, chosen);
    } else {
        chosen = SaveFileIn(TDialogFolder::dfOutputFile, PdfFilter(), "pdf");
    }
    // Cancelling leaves the save path unchanged, but the commands are still refreshed.
    if (!chosen.isEmpty())
        model_.SetSavePath(chosen.toStdString());
    UpdateCommands();
}

void TMainWindow::ShowAbout() {
    TAboutDialog about(links_, dialogs_.openUrl, this);
    about.exec();
}

void TMainWindow::OpenLink(const QString& address) {
    if (!address.isEmpty())
        dialogs_.openUrl(QUrl(address));
}

// Watermark picture of a loaded profile
void TMainWindow::ReadProfileWatermarkPicture() {
    const TWatermarkSettings& w = model_.Settings().watermark;
    // The picture for the profile's image path comes from the store, and the watermark page is
    // refreshed either way.
    const TWatermarkPicture& picture = watermarkPictures_.Of(w.imagePath);
    watermark_->Refresh();
    // A warning appears only when the picture is unusable, has an error text, and an enabled
    // watermark is in image mode. An unusable picture with an empty error stays silent.
    if (!picture.Ok() && !picture.error.empty() && w.enabled && w.mode == TWatermarkMode::wmImage)
        dialogs_.warning(this, tr("Open Profile"),
                         tr("Cannot use the %1; pages are written without it.")
                             .arg(QString::fromStdString(picture.error)));
}

} // namespace zembrask::app
