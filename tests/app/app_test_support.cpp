/*
 * Builds the shared GUI test fixtures. Fake dialogs answer from scripted queues and record every
 * request the window makes, and a temporary home points HOME and the XDG folders at a scratch
 * directory. Helpers show a window, wait for adding to finish and run external tools.
 * TWindowTest::Open creates the home, then the dialogs, then the window, and Close destroys them
 * in the reverse order, so the window never outlives the dialog callbacks it holds or the
 * environment it read at start-up.
 */
#include "app_test_support.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

namespace zembrask::app::test {

namespace fs = std::filesystem;

// Every callback captures this, so this TFakeDialogs must outlive the returned TUserDialogs and
// any window holding them.
TUserDialogs TFakeDialogs::Make() {
    TUserDialogs d;
    d.saveFile = [this](QWidget*, const QString& filter, const QString&, const QString& folder) {
        saveFilters << filter;
        startFolders << folder;
        // Answers are consumed front first. Once the queue is empty, an empty string is returned,
        // which the window sees as a cancelled dialog.
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    };
    d.openFile = [this](QWidget*, const QString&, const QString& folder) {
        startFolders << folder;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    };
    d.openFiles = [this](QWidget*, const QString&, const QString& folder) {
        startFolders << folder;
        // Unlike saveFile and openFile, openFiles and chooseFolder return the same answer on every
        // call without consuming it.
        return openFilesAnswer;
    };
    d.chooseFolder = [this](QWidget*, const QString& folder) {
        startFolders << folder;
        return folderAnswer;
    };
    d.askOverwrite = [this](QWidget*, const QString& text) {
        ++overwriteAsked;
        overwriteText = text;
        // Only the last call's thread is kept here, whereas askSkip below combines all its calls.
        overwriteAskedOnGuiThread = QThread::currentThread() == qApp->thread();
        return overwriteAnswer;
    };
    d.askSkip = [this](QWidget*, const QString& file, const QString& reason) {
        skipAsked.emplace_back(file, reason);
        // Because of &=, a single call off the GUI thread leaves the flag false for the rest of
        // the test.
        skipAskedOnGuiThread &= QThread::currentThread() == qApp->thread();
        if (skipAnswers.empty())
            return TSkipAnswer::saCancel;
        const TSkipAnswer answer = skipAnswers.front();
        skipAnswers.erase(skipAnswers.begin());
        return answer;
    };
    d.information = [this](QWidget*, const QString& c, const QString& t) {
        informations.push_back({c, t});
    };
    d.warning = [this](QWidget*, const QString& c, const QString& t) {
        warnings.push_back({c, t});
    };
    d.error = [this](QWidget*, const QString& c, const QString& t) { errors.push_back({c, t}); };
    d.openUrl = [this](const QUrl& url) { opened.push_back(url); };
    return d;
}

namespace {

// An empty saved value counts as unset, so a variable that was set but empty is removed on
// restore.
void Restore(const char* name, const QByteArray& value) {
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

// The old values are read in the initializer list, before the body overwrites them.
TTempHome::TTempHome()
    : oldHome_(qgetenv("HOME")), oldDocuments_(qgetenv("XDG_DOCUMENTS_DIR")),
      oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("HOME", dir_.path().toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (dir_.path() + "/Documents").toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
    // Only Documents is created; the config folder is left for whatever writes to it.
    fs::create_directories(Documents());
}

TTempHome::~TTempHome() {
    // HOME is put back with qputenv even when it was empty, unlike the two XDG variables.
    qputenv("HOME", oldHome_);
    Restore("XDG_DOCUMENTS_DIR", oldDocuments_);
    Restore("XDG_CONFIG_HOME", oldConfig_);
}

fs::path TTempHome::Home() const {
    return fs::path(dir_.path().toStdString());
}

fs::path TTempHome::Documents() const {
    return Home() / "Documents";
}

fs::path TTempHome::Config() const {
    return Home() / "config";
}

fs::path TestImage(const char* relative) {
    return fs::path(ZEMBRASK_TEST_DATA) / relative;
}

std::unique_ptr<TMainWindow> ShownWindow(TFakeDialogs& dialogs) {
    auto window = std::make_unique<TMainWindow>(dialogs.Make());
    window->show();
    // Returns null if the window is not exposed within QTest's default timeout; the window is then
    // destroyed with the unique_ptr.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

bool TWindowTest::Open() {
    home_ = std::make_unique<TTempHome>();
    dialogs_ = std::make_unique<TFakeDialogs>();
    // The home is set up before the window so that the window's start-up reads the temporary
    // paths.
    window_ = ShownWindow(*dialogs_);
    return window_ != nullptr;
}

void TWindowTest::Close() {
    // Destroyed in reverse order of Open, window first, because its callbacks point into dialogs_.
    window_.reset();
    dialogs_.reset();
    home_.reset();
}

bool WaitForAdding(TMainWindow& window) {
    // Polls the event loop until AddingImages reports false, for at most 60000 ms.
    return QTest::qWaitFor([&] { return !window.AddingImages(); }, 60000);
}

int RunTool(const QString& program, const QStringList& arguments, QString* output) {
    QProcess p;
    // Merged channels make the returned output include the tool's error messages.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // Gives -1 when the tool does not start, runs past 120 s or crashes; output is left untouched
    // in those cases.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

} // namespace zembrask::app::test
