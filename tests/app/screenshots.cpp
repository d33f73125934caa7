// Saves a picture of every view and page of the window, of the wait window and of the about
// box into the folder given, as the display shows them (tests/screenshots.sh runs it under Xvfb).
// Usage: zembrask_screenshots FOLDER [PHOTOGRAPHS [WIDTHxHEIGHT]]; with a size, the window is
// made that large first.
#include "app/about_dialog.h"
#include "app/desktop_language.h"
#include "app/navigator.h"
#include "app/wait_dialog.h"
#include "app/window_font.h"
#include "app/window_memory.h"
#include "app_test_support.h"
#include "conversion/image_presets.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <iterator>

using namespace zembrask::app;
using namespace zembrask::app::test;
using namespace zembrask::conversion;

namespace {

// Grabs the window's frame area from the screen, so decorations are included. It falls back to the
// widget's own rendering when that grab is null or the platform is offscreen. It prints each
// written path and returns false when the file cannot be written.
bool Save(QWidget* w, const QString& folder, const QString& name) {
    QTest::qWait(250); // let the window system draw it
    QApplication::processEvents();
    const QRect r = w->frameGeometry();
    QPixmap shot = w->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
    if (shot.isNull() || QGuiApplication::platformName() == "offscreen")
        shot = w->grab();
    const QString file = folder + "/" + name + ".png";
    if (!shot.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

// Every Save is combined into `ok` with &=, so a failed picture does not stop the rest. The exit
// code is 0 only when all saves and waits succeeded, 1 otherwise, and 2 without a folder.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zembrask_screenshots FOLDER [PHOTOGRAPHS [WIDTHxHEIGHT]]\n");
        return 2;
    }
    UseWindowFont(app);
    UseDesktopLanguage(app);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Creates the folder and any missing parents.
    QDir().mkpath(folder);
    TTempHome home;
    TFakeDialogs dialogs;
    // The window comes up where it was left, as a user's does.
    QRect place(20, 20, 0, 0);
    if (argc > 3) {
        const QStringList size = QString::fromLocal8Bit(argv[3]).split('x');
        if (size.size() == 2)
            place.setSize({size[0].toInt(), size[1].toInt()});
    }
    if (place.isValid())
        TWindowMemory().SetPlace({place, false});
    auto window = ShownWindow(dialogs);
    if (!window)
        return 1;
    window->move(20, 20);
    window->AddCommandLineFiles({TestImage("jpeg/pillow__hopper.jpg").string(),
                                 TestImage("png/pngsuite__basi2c08.png").string(),
                                 TestImage("jpeg/twelvemonkeys__Landscape_5.jpg").string()});
    const bool added = WaitForAdding(*window);
    // If adding fails, the short-circuit skips the first picture and `ok` stays false.
    bool ok = added && Save(window.get(), folder, "0-images-view");
    window->ShowSettingsView();
    const char* names[] = {"welcome", "general",   "page",     "add-images",
                           "layout",  "watermark", "security", "text-recognition"};
    // Keeps the name table and the page count in step at compile time. Files are numbered from 1
    // in page order.
    static_assert(std::size(names) == piPageCount);
    for (int page = 0; page < piPageCount; ++page) {
        window->ShowPage(page);
        ok &= Save(window.get(), folder, QString("%1-%2").arg(page + 1).arg(names[page]));
    }
    // The security page again, with protection and both password requirements switched on.
    window->ShowPage(piSecurity);
    window->Settings().SetSecurityEnabled(true);
    window->Settings().SetRequireOpenPassword(true);
    window->Settings().SetRequirePermissionPassword(true);
    ok &= Save(window.get(), folder, "7-security-enabled");

    // The previews with settings that put them to work.
    TSettingsModel& settings = window->Settings();
    settings.SetRowCount(2);
    settings.SetColumnCount(3);
    settings.SetAroundSpace(6);
    window->ShowPage(piLayout);
    ok &= Save(window.get(), folder, "10-layout-2x3");
    // Changing orientation redraws the shown layout preview without changing the page.
    settings.SetOrientation(TOrientation::orLandscape);
    ok &= Save(window.get(), folder, "11-layout-landscape");
    window->ShowPage(piPage);
    ok &= Save(window.get(), folder, "12-page-landscape");
    settings.SetOrientation(TOrientation::orPortrait);
    // The print preset: the resolution applied to images, its wider range in the label.
    ApplyImagePreset(ImagePresets()[1], settings);
    ok &= Save(window.get(), folder, "12-page-print-preset");
    window->ShowPage(piLayout);
    ok &= Save(window.get(), folder, "12-layout-print-preset");
    // Back to the first preset before the watermark pictures.
    ApplyImagePreset(ImagePresets()[0], settings);
    settings.SetWatermarkEnabled(true);
    settings.SetWatermarkMode(TWatermarkMode::wmText);
    settings.SetWatermarkText("CONFIDENTIAL");
    settings.SetWatermarkFont({"DejaVu Sans", 20, 0x0000C0, 1, fsBold | fsUnderline});
    settings.SetWatermarkOpacity(50);
    settings.SetWatermarkRotation(30);
    settings.SetWatermarkOffsetLeft(1);
    settings.SetWatermarkOffsetTop(6);
    window->ShowPage(piWatermark);
    ok &= Save(window.get(), folder, "13-watermark-text");
    settings.SetWatermarkMode(TWatermarkMode::wmImage);
    // Gives the fake dialogs the path to answer with, before the click asks for one.
    dialogs.openAnswers << QString::fromStdString(TestImage("jpeg/pillow__hopper.jpg").string());
    window->findChild<QPushButton*>("btnImagePath")->click();
    ok &= Save(window.get(), folder, "14-watermark-picture");
    settings.SetWatermarkMode(TWatermarkMode::wmText);
    // A zero timer runs only when an event loop turns, which happens inside the modal font dialog
    // opened by the click below. The callback saves that dialog and rejects it so the click
    // returns.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ok &= Save(dialog, folder, "15-watermark-font-dialog");
            dialog->reject();
        }
    });
    window->findChild<QPushButton*>("btnFonts")->click();

    // Centred over the main window by hand, after show() has given it its size.
    TWaitDialog wait(window.get());
    wait.show();
    wait.move(window->geometry().center() - QPoint(wait.width() / 2, wait.height() / 2));
    wait.ShowProgress(3, 10, 1, 2);
    ok &= Save(&wait, folder, "8-wait-window");
    // The question for an image that cannot be read, over the wait window; Escape cancels.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ok &= box && Save(box, folder, "8-skip-question");
        if (box)
            QTest::keyClick(box, Qt::Key_Escape);
    });
    QtUserDialogs().askSkip(&wait, "/home/user/Pictures/holiday.jpg",
                            "corrupt JPEG data (JPEG datastream contains no image)");
    wait.hide();

    // The link handler does nothing, so links in the about box open nothing.
    TAboutDialog about(
        LoadLinks(), [](const QUrl&) {}, window.get());
    about.show();
    ok &= Save(&about, folder, "9-about");
    about.hide();

    // A folder of photographs, when given: the grid, then the page's thumbnails and list.
    if (argc > 2 && argv[2][0] != '\0') {
        window->Images().Clear();
        window->AddCommandLineFiles({argv[2]});
        ok &= WaitForAdding(*window);
        // Waits up to two minutes for every thumbnail to be made before the photographs are
        // pictured.
        ok &= QTest::qWaitFor([&] { return window->Images().Thumbnails().Pending() == 0; }, 120000);
        window->ShowImagesView();
        ok &= Save(window.get(), folder, "10-photos-images-view");
        window->ShowSettingsView();
        window->ShowPage(piImages);
        window->Actions().thumbView->trigger();
        ok &= Save(window.get(), folder, "11-photos-thumb-view");
        window->Actions().listView->trigger();
        ok &= Save(window.get(), folder, "12-photos-list-view");
        window->ShowImagesView();
        window->Actions().thumbView->trigger();
        ok &= Save(window.get(), folder, "13-photos-images-view-thumbnails");
        window->Actions().listView->trigger();
    }
    return ok ? 0 : 1;
}
