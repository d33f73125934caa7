/*
 * Keeps window state in an INI file through a QSettings object that TWindowMemory owns from
 * construction. Getters read keys and setters write them; only SetPlace writes to disk at once,
 * the rest when QSettings next syncs or is destroyed. Dialog folders are stored per dialog under
 * keys from Key. PlaceOnScreens is separate from the stored state: it decides where saved geometry
 * goes, using Grippable to test whether the top edge stays on a screen.
 */
#include "app/window_memory.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace zembrask::app {

namespace {

// A grip of this size on the top edge is enough to drag the window back.
constexpr int kGripWidth = 100, kGripHeight = 20;

QString ConfigFile() {
    // On Linux the generic config location is usually ~/.config.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Zembrask/zembrask.conf";
}

QString Key(TDialogFolder dialog) {
    switch (dialog) {
    case TDialogFolder::dfAddImages:
        return "folders/addImages";
    case TDialogFolder::dfOpenProfile:
        return "folders/openProfile";
    case TDialogFolder::dfSaveProfile:
        return "folders/saveProfile";
    case TDialogFolder::dfOutputFile:
        return "folders/outputFile";
    case TDialogFolder::dfOutputFolder:
        return "folders/outputFolder";
    case TDialogFolder::dfWatermarkPicture:
        // The watermark case shares the final return, which also gives every other value a key.
        break;
    }
    return "folders/watermarkPicture";
}

bool Grippable(const QRect& window, const QRect& screen) {
    const QRect grip =
        screen.intersected(QRect(window.topLeft(), QSize(window.width(), kGripHeight)));
    // The strip along the top edge, clipped to the screen, must be at least 100 pixels wide (the
    // whole width for narrower windows) and 10 high: a window 800 wide at x = 1900 on a screen
    // ending at 1920 keeps 20 pixels and fails.
    return grip.width() >= std::min(kGripWidth, window.width()) && grip.height() >= kGripHeight / 2;
}

} // namespace

TWindowMemory::TWindowMemory()
    : settings_(std::make_unique<QSettings>(ConfigFile(), QSettings::IniFormat)) {}

TWindowMemory::~TWindowMemory() = default;

std::optional<TWindowPlace> TWindowMemory::Place() const {
    const QRect geometry = settings_->value("window/geometry").toRect();
    // A missing key gives an invalid QRect, so the first run returns nullopt.
    if (!geometry.isValid())
        return std::nullopt;
    return TWindowPlace{geometry, settings_->value("window/maximized", false).toBool()};
}

void TWindowMemory::SetPlace(const TWindowPlace& place) {
    settings_->setValue("window/geometry", place.geometry);
    settings_->setValue("window/maximized", place.maximized);
    settings_->sync();
}

bool TWindowMemory::Thumbnails() const {
    // A missing value or anything other than "thumbnails" means the list view.
    return settings_->value("window/view").toString() == "thumbnails";
}

void TWindowMemory::SetThumbnails(bool thumbnails) {
    settings_->setValue("window/view", thumbnails ? "thumbnails" : "list");
}

QString TWindowMemory::Folder(TDialogFolder dialog) const {
    const QString folder = settings_->value(Key(dialog)).toString();
    // A folder removed since it was stored comes back empty, as if never used.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void TWindowMemory::Remember(TDialogFolder dialog, const QString& chosen) {
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    // For the output folder the choice is itself the folder; for files it is the containing one:
    // "/home/a/out.pdf" stores "/home/a".
    const QString folder =
        dialog == TDialogFolder::dfOutputFolder ? info.absoluteFilePath() : info.absolutePath();
    settings_->setValue(Key(dialog), folder);
}

QRect PlaceOnScreens(const QRect& saved, const QList<QRect>& screens, QSize minimum) {
    // Without screens nothing can be checked, so the saved rectangle is returned unchanged.
    if (screens.isEmpty())
        return saved;
    const auto home = std::find_if(screens.begin(), screens.end(),
                                   [&](const QRect& s) { return Grippable(saved, s); });
    const QRect screen = home == screens.end() ? screens.front() : *home;
    // Bounded first, then expanded, so the minimum wins: a saved 2000 by 1200 on a 1920 by 1080
    // screen becomes 1920 by 1080, and a minimum larger than the screen still applies.
    const QSize size = saved.size().boundedTo(screen.size()).expandedTo(minimum);
    // A window that is still grippable keeps its corner, even if its size shrank.
    if (home != screens.end())
        return {saved.topLeft(), size};
    QRect centred(QPoint(0, 0), size);
    centred.moveCenter(screen.center());
    // Too large for the screen: its top left corner stays on it.
    centred.moveTopLeft(
        QPoint(std::max(centred.left(), screen.left()), std::max(centred.top(), screen.top())));
    return centred;
}

} // namespace zembrask::app
