#pragma once
// What the GUI tests share: a fresh home folder, dialogs that answer from a script and
// record what the window showed, and the test images.

#include "app/main_window.h"
#include "app/user_dialogs.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <vector>

namespace zembrask::app::test {

struct TShownMessage {
    QString caption;
    QString text;
};

struct TFakeDialogs {
    QStringList saveAnswers; // taken in order; empty: cancelled
    QStringList openAnswers;
    QStringList openFilesAnswer;
    QString folderAnswer;
    bool overwriteAnswer = false;
    std::vector<TSkipAnswer> skipAnswers; // taken in order; Cancel when none is left

    int overwriteAsked = 0;
    bool overwriteAskedOnGuiThread = true;
    QString overwriteText;
    std::vector<std::pair<QString, QString>> skipAsked; // file, reason
    bool skipAskedOnGuiThread = true;
    std::vector<TShownMessage> errors, warnings, informations;
    std::vector<QUrl> opened;
    QStringList saveFilters;
    QStringList startFolders; // where each file dialog opened, in order

    TUserDialogs Make();
};

// HOME, XDG_DOCUMENTS_DIR and XDG_CONFIG_HOME pointing into a temporary folder for the
// test's life.
class TTempHome {
public:
    TTempHome();
    ~TTempHome();
    std::filesystem::path Home() const;
    std::filesystem::path Documents() const;
    std::filesystem::path Config() const;

private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldDocuments_, oldConfig_;
};

// A test image from tests/data, e.g. "jpeg/pillow__hopper.jpg".
std::filesystem::path TestImage(const char* relative);

// A window shown on the screen, its start-up done.
std::unique_ptr<TMainWindow> ShownWindow(TFakeDialogs& dialogs);

// What every window test starts from: a shown main window in a temporary home, answering
// through fake dialogs. A test class calls Open in its init and Close in its cleanup.
class TWindowTest : public QObject {
protected:
    // False when the window could not be shown.
    bool Open();
    void Close();

    std::unique_ptr<TTempHome> home_;
    std::unique_ptr<TFakeDialogs> dialogs_;
    std::unique_ptr<TMainWindow> window_;
};

// The window's control of that object name; stops the test when there is none.
template <class T>
T* FindControl(QWidget* window, const char* name) {
    T* control = window->findChild<T*>(name);
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Waits until the files handed to the window are in its image list; false after 60 s.
bool WaitForAdding(TMainWindow& window);

// Runs an independent tool; its exit status (-1 when it did not run) and output.
int RunTool(const QString& program, const QStringList& arguments, QString* output = nullptr);

} // namespace zembrask::app::test
