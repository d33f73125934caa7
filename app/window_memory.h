#pragma once
// What the window remembers between runs, apart from any profile: its size and place, the
// image view (list or thumbnails) and the folder each file dialog was last left in. Kept with
// QSettings in Zembrask/zembrask.conf under the XDG config folder.

#include <QList>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace zembrask::app {

enum class TDialogFolder {
    dfAddImages,
    dfOpenProfile,
    dfSaveProfile, // new profile and save as
    dfOutputFile,
    dfOutputFolder,
    dfWatermarkPicture
};

struct TWindowPlace {
    QRect geometry; // the client area, as QWidget::geometry
    bool maximized = false;
};

class TWindowMemory {
public:
    TWindowMemory();
    ~TWindowMemory();
    TWindowMemory(const TWindowMemory&) = delete;
    TWindowMemory& operator=(const TWindowMemory&) = delete;

    std::optional<TWindowPlace> Place() const;
    void SetPlace(const TWindowPlace& place);
    bool Thumbnails() const;
    void SetThumbnails(bool thumbnails);
    // Empty when the dialog was never used or its folder is gone.
    QString Folder(TDialogFolder dialog) const;
    // The folder of the file chosen (for dfOutputFolder, the folder chosen); an empty choice,
    // a cancelled dialog, changes nothing.
    void Remember(TDialogFolder dialog, const QString& chosen);

private:
    std::unique_ptr<QSettings> settings_;
};

// Where a window saved at `saved` goes when the screens' available areas are `screens` (the
// primary first): where it was while enough of its top edge is on a screen, otherwise centred
// on the primary; no larger than that screen unless `minimum` asks for more.
QRect PlaceOnScreens(const QRect& saved, const QList<QRect>& screens, QSize minimum);

} // namespace zembrask::app
