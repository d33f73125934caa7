// The window takes the desktop's language from the locale (ctest runs this once for each
// translation, with LANG set): its own translation from share/zembrask/translations beside
// the program, and Qt's for the standard buttons.
#include "app/desktop_language.h"
#include "app/main_window.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTest>

using namespace zembrask::app;

class TDesktopLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseDesktopLanguage(*QCoreApplication::instance()); }

    void windowSpeaksTheLocalesLanguage() {
        const QString language = QLocale::system().name().left(2);
        const QHash<QString, QString> files = {
            {"de", "&Datei"}, {"fr", "&Fichier"}, {"es", "&Archivo"}, {"ja", "ファイル(&F)"}};
        QVERIFY2(files.contains(language), qPrintable(language));
        QCOMPARE(TMainWindow::tr("&File"), files[language]);
        QCOMPARE(QCoreApplication::translate("TActions", "Add Images") == "Add Images", false);
    }

    void standardButtonsSpeakItToo() {
        const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_" +
                           QLocale::system().name().left(2) + ".qm";
        if (!QFile::exists(qt))
            QSKIP("Qt's translations are not installed (qt6-translations-l10n)");
        QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != "Cancel");
    }
};

QTEST_MAIN(TDesktopLanguageTest)
#include "desktop_language_test.moc"
