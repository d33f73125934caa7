#pragma once
// The window speaks the desktop's language (QLocale::system(): LANG, LC_MESSAGES, LANGUAGE)
// when a translation of it is installed; English otherwise.

#include <QString>

class QCoreApplication;

namespace zembrask::app {

// share/zembrask/translations beside the program's bin folder, in the build tree as installed.
QString TranslationsFolder();

// Installs Qt's own translation (standard buttons and dialogs) and the window's, when found.
void UseDesktopLanguage(QCoreApplication& app);

// Installs the window's translation from `qmFile`; false when it cannot be read.
bool UseTranslationFile(QCoreApplication& app, const QString& qmFile);

} // namespace zembrask::app
