#pragma once
// The dialogs and desktop calls of the window, replaceable so tests can answer them.

#include "app/skip_answer.h"

#include <QString>
#include <QStringList>
#include <functional>

class QUrl;
class QWidget;

namespace zembrask::app {

struct TUserDialogs {
    // A file name to write, or empty; `suffix` is added to a name typed without one. The file
    // dialogs open in `folder` (the usual place when empty).
    std::function<QString(QWidget*, const QString& filter, const QString& suffix,
                          const QString& folder)>
        saveFile;
    std::function<QString(QWidget*, const QString& filter, const QString& folder)> openFile;
    std::function<QStringList(QWidget*, const QString& filter, const QString& folder)> openFiles;
    std::function<QString(QWidget*, const QString& instruction)> chooseFolder;
    // Yes or No, caption "Save file".
    std::function<bool(QWidget*, const QString& text)> askOverwrite;
    // Skip, Skip All or Cancel for an image that cannot be read.
    std::function<TSkipAnswer(QWidget*, const QString& file, const QString& reason)> askSkip;
    std::function<void(QWidget*, const QString& caption, const QString& text)> information;
    std::function<void(QWidget*, const QString& caption, const QString& text)> warning;
    std::function<void(QWidget*, const QString& caption, const QString& text)> error;
    // Through the desktop (xdg-open); failures are ignored.
    std::function<void(const QUrl&)> openUrl;
};

TUserDialogs QtUserDialogs();

} // namespace zembrask::app
