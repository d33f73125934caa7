/*
 * Creates the application, sets its name, desktop file name, font and language, builds the main
 * window, hands it every command-line argument after the program's own path as files to add, then
 * shows it and runs the event loop.
 */
#include "app/desktop_language.h"
#include "app/main_window.h"
#include "app/window_font.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zembrask");
    QApplication::setDesktopFileName("zembrask");
    zembrask::app::UseWindowFont(app);
    zembrask::app::UseDesktopLanguage(app);

    zembrask::app::TMainWindow window(zembrask::app::QtUserDialogs());
    std::vector<std::string> files;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        files.push_back(arguments[i].toStdString());
    window.AddCommandLineFiles(files);
    window.show();
    return app.exec();
}
