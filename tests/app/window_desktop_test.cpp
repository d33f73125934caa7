// The window on the desktop: it grows with its frame, remembers its size, view and folders
// across a close and a new start, comes back on a screen, and follows a dark palette.
#include "app/color_schemes.h"
#include "app/desktop_notification.h"
#include "app/navigator.h"
#include "app/previews/preview_geometry.h"
#include "app/window_memory.h"
#include "app_test_support.h"
#include "preview_measure.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace zembrask::app;
using namespace zembrask::app::test;
using namespace zembrask::conversion;
namespace fs = std::filesystem;

namespace {

// Shorthand used for the many paths handed to the fake dialogs.
QString Q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// Renders the widget with its current palette, which the dark-palette test samples.
QImage GrabbedImage(QWidget* w) {
    return w->grab().toImage();
}

// The window, base and button roles all have a gray value below 80, the limit isDark uses below,
// while the text roles are light.
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    p.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Highlight, QColor(0x30, 0x60, 0xa0));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

} // namespace

class TWindowDesktopTest : public TWindowTest {
    Q_OBJECT

    void Reopen() {
        // The window is closed before it is destroyed, so what it remembers is written. A new
        // window is then built on the same fake dialogs, as on a new start.
        window_->close();
        window_.reset();
        window_ = ShownWindow(*dialogs_);
        QVERIFY(window_);
    }

    void ResizeTo(QSize size) {
        window_->resize(size);
        // The short wait and event processing let layouts settle before any size is read.
        QTest::qWait(50);
        QApplication::processEvents();
    }

private slots:
    void init() { QVERIFY(Open()); }
    void cleanup() { Close(); }

    void theListThePagesAndThePreviewsGrowWithTheWindow() {
        // The starting size is the smallest one the window accepts, as the last check of this test
        // shows.
        const QSize smallest = window_->size();
        auto* grid = FindControl<QTableView>(window_.get(), "gridImages");
        const int gridWidth = grid->width();
        const int pathWidth = grid->columnWidth(0);
        ResizeTo(QSize(1280, 900));
        QCOMPARE(window_->size(), QSize(1280, 900));
        // The grid must take nearly all the added width; 2 pixels are allowed for.
        QVERIFY(grid->width() >= gridWidth + 1280 - smallest.width() - 2);
        QVERIFY(grid->height() > 483 + 200);
        QVERIFY(grid->columnWidth(0) > pathWidth + 400); // the path takes the room

        window_->ShowSettingsView();
        window_->ShowPage(piPage);
        QApplication::processEvents();
        QVERIFY(window_->Notebook()->width() > 559 + 400);
        QVERIFY(window_->Notebook()->height() > 491 + 200);
        window_->ShowPage(piLayout);
        QApplication::processEvents();
        auto* layout = FindControl<QWidget>(window_.get(), "ImageLayout");
        // Each preview must grow beyond 5/4 of its size hint, not just stay at its preferred size.
        QVERIFY(layout->height() > layout->sizeHint().height() * 5 / 4);
        window_->ShowPage(piPage);
        QApplication::processEvents();
        auto* page = FindControl<QWidget>(window_.get(), "ImagePage");
        QVERIFY(page->height() > page->sizeHint().height() * 5 / 4);
        // The sheet drawn larger, in its own proportions: the bounds of its edge's colour.
        const QImage grabbed = Grab(page);
        // The sheet's edge is found by its colour, allowing 8 per channel, and its bounds give the
        // drawn size.
        const QRect drawn = BoundsOf(grabbed, grabbed.rect(),
                                     [](QRgb p) { return Near(p, QColor(0x30, 0x3a, 0x48), 8); });
        const QSize own = OutlineSize(TPreviewKind::pkPage, TOrientation::orPortrait);
        QVERIFY(drawn.height() > own.height() * 5 / 4);
        // The drawn width-to-height ratio must stay within 0.02 of the outline's own ratio, so the
        // sheet grows without being stretched.
        QVERIFY(std::abs(double(drawn.width()) / drawn.height() -
                         double(own.width()) / own.height()) < 0.02);
        // Smaller than the start is refused.
        ResizeTo(QSize(400, 300));
        QCOMPARE(window_->size(), smallest);
    }

    void sizeViewAndFoldersSurviveACloseAndANewStart() {
        const fs::path pictures = home_->Home() / "Pictures";
        const fs::path profiles = home_->Home() / "Profiles";
        fs::create_directories(pictures);
        fs::create_directories(profiles);
        fs::copy_file(TestImage("jpeg/pillow__hopper.jpg"), pictures / "hopper.jpg");

        // The offscreen screen is 800 x 800; a size larger than the screen would come back
        // no larger than it.
        ResizeTo(QSize(790, 780));
        window_->Actions().thumbView->trigger();
        dialogs_->openFilesAnswer = {Q(pictures / "hopper.jpg")};
        window_->Actions().addImages->trigger();
        QVERIFY(WaitForAdding(*window_));
        // The profile does not exist, so opening it fails. The error is cleared, but the folder it
        // was looked for in is still remembered.
        dialogs_->openAnswers = {Q(profiles / "missing.xml")};
        window_->Actions().openProfile->trigger();
        dialogs_->errors.clear();
        Reopen();

        // The size comes back exactly because it fits on the 800 x 800 screen.
        QCOMPARE(window_->size(), QSize(790, 780));
        QVERIFY(FindControl<QListView>(window_.get(), "imgThumbnails")->isVisible());
        QVERIFY(window_->Actions().thumbView->isChecked());
        QVERIFY(fs::is_regular_file(home_->Config() / "Zembrask" / "zembrask.conf"));

        // startFolders records where each dialog opened. It is cleared so only the dialogs opened
        // from here on are counted.
        dialogs_->startFolders.clear();
        dialogs_->openFilesAnswer.clear();
        window_->Actions().addImages->trigger();
        window_->Actions().openProfile->trigger();
        // Each dialog its own folder; one never used opens in the dialog's own start folder (none
        // given).
        dialogs_->saveAnswers.clear();
        window_->Actions().saveProfileAs->trigger();
        // The folders come in trigger order: Pictures for adding images, Profiles for opening a
        // profile, and an empty folder for saving a profile, which was never used.
        QCOMPARE(dialogs_->startFolders, QStringList({Q(pictures), Q(profiles), QString()}));

        // The list view is chosen again and the window reopened, so the view is shown to be
        // remembered both ways.
        window_->Actions().listView->trigger();
        Reopen();
        QVERIFY(FindControl<QTableView>(window_.get(), "gridImages")->isVisible());
    }

    void theWatermarkPictureAndTheOutputFileHaveTheirOwnFolders() {
        const fs::path marks = home_->Home() / "Marks";
        const fs::path out = home_->Home() / "Out";
        fs::create_directories(marks);
        fs::create_directories(out);
        fs::copy_file(TestImage("jpeg/pillow__hopper.jpg"), marks / "mark.jpg");
        window_->ShowSettingsView();
        window_->ShowPage(piWatermark);
        window_->Settings().SetWatermarkEnabled(true);
        window_->Settings().SetWatermarkMode(TWatermarkMode::wmImage);
        auto* browse = FindControl<QPushButton>(window_.get(), "btnImagePath");
        dialogs_->openAnswers = {Q(marks / "mark.jpg")};
        browse->click();
        dialogs_->saveAnswers = {Q(out / "album.pdf")};
        window_->Actions().savePdfPath->trigger();
        Reopen();
        dialogs_->startFolders.clear();
        window_->ShowSettingsView();
        window_->ShowPage(piWatermark);
        window_->Settings().SetWatermarkEnabled(true);
        window_->Settings().SetWatermarkMode(TWatermarkMode::wmImage);
        FindControl<QPushButton>(window_.get(), "btnImagePath")->click();
        // Neither dialog is answered this time; only the folders they open in are checked.
        window_->Actions().savePdfPath->trigger();
        QCOMPARE(dialogs_->startFolders, QStringList({Q(marks), Q(out)}));
    }

    void aPlaceOffEveryScreenComesBackOnTheScreen() {
        window_.reset();
        // The remembered place lies far off the screen, so the new window must move it onto a
        // screen when it is shown.
        TWindowMemory().SetPlace({QRect(5000, 4000, 900, 700), false});
        window_ = ShownWindow(*dialogs_);
        QVERIFY(window_);
        const QRect screen = window_->screen()->availableGeometry();
        QVERIFY(screen.contains(window_->geometry().topLeft()));
    }

    // The screens are 1920x1080 at the origin and 1280x1024 to its right. A centred 800x700 window
    // gives (1920-800)/2 = 560 and (1080-700)/2 = 190. The sliver row reaches only 5 pixels onto
    // the screens and is centred as well. Too large a place is cut to the first screen, and too
    // small a one is raised to 764x646 at its own corner.
    void placeOnScreens_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("expected");
        const QSize minimum(764, 646);
        QTest::newRow("on the first screen")
            << QRect(100, 80, 900, 700) << QRect(100, 80, 900, 700);
        QTest::newRow("on the second screen")
            << QRect(2100, 50, 800, 700) << QRect(2100, 50, 800, 700);
        QTest::newRow("off every screen: centred on the first")
            << QRect(9000, 9000, 800, 700) << QRect(560, 190, 800, 700);
        QTest::newRow("only a sliver of the top edge on a screen")
            << QRect(1900, -695, 800, 700) << QRect(560, 190, 800, 700);
        QTest::newRow("larger than its screen: no larger")
            << QRect(0, 0, 3000, 2000) << QRect(0, 0, 1920, 1080);
        QTest::newRow("never below the smallest size")
            << QRect(10, 10, 300, 200) << QRect(QPoint(10, 10), minimum);
    }

    void placeOnScreens() {
        QFETCH(QRect, saved);
        QFETCH(QRect, expected);
        const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(PlaceOnScreens(saved, screens, QSize(764, 646)), expected);
    }

    void aDarkPaletteGivesDarkListsAndPages() {
        window_.reset();
        const QPalette light = QApplication::palette();
        // The dark palette is set before the window is built, so the window picks the black scheme
        // when it starts.
        QApplication::setPalette(DarkPalette());
        window_ = ShownWindow(*dialogs_);
        QVERIFY(window_);
        QCOMPARE(window_->ColorScheme(), TColorScheme::csBlack);
        window_->AddCommandLineFiles({TestImage("jpeg/pillow__hopper.jpg").string()});
        QVERIFY(WaitForAdding(*window_));
        // Waiting until no thumbnails are pending means later grabs show the final painting.
        QVERIFY(QTest::qWaitFor([&] { return window_->Images().Thumbnails().Pending() == 0; }));
        auto isDark = [](QRgb p) { return qGray(p) < 80; };
        auto* grid = FindControl<QTableView>(window_.get(), "gridImages");
        const QImage list = GrabbedImage(grid->viewport());
        // The pixel is taken near the bottom of the list, in the empty area below the rows.
        QVERIFY(isDark(list.pixel(list.width() / 2, list.height() - 5)));
        window_->Actions().thumbView->trigger();
        QApplication::processEvents();
        auto* thumbs = FindControl<QListView>(window_.get(), "imgThumbnails");
        const QImage shown = GrabbedImage(thumbs->viewport());
        QVERIFY(isDark(shown.pixel(shown.width() - 5, shown.height() - 5)));
        const QRect cell = thumbs->visualRect(window_->Images().index(0, 0));
        // One pixel right of and two pixels below the cell's corner, beside the thumbnail frame
        // rather than on it.
        QVERIFY(isDark(shown.pixel(cell.left() + 1, cell.top() + 2))); // beside the frame
        window_->ShowSettingsView();
        window_->ShowPage(piPage);
        QApplication::processEvents();
        const QImage page = GrabbedImage(window_->Notebook());
        QVERIFY(isDark(page.pixel(page.width() / 2, page.height() - 5)));
        // The light palette is restored and the window destroyed. The default scheme then follows
        // the light palette and is blue again.
        QApplication::setPalette(light);
        window_.reset();
        QCOMPARE(DefaultColorScheme(), TColorScheme::csBlue);
    }

    void onlyALongConversionWhileAwayIsNotified_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("notified");
        // A 12-second run while away is notified. A 60-second run in front is not, and neither is
        // a 3-second run while away.
        QTest::newRow("long, away") << 12 << false << true;
        QTest::newRow("long, in front") << 60 << true << false;
        QTest::newRow("short, away") << 3 << false << false;
    }

    void onlyALongConversionWhileAwayIsNotified() {
        QFETCH(int, seconds);
        QFETCH(bool, active);
        QFETCH(bool, notified);
        QCOMPARE(WorthNotifying(std::chrono::seconds(seconds), active), notified);
    }
};

QTEST_MAIN(TWindowDesktopTest)
#include "window_desktop_test.moc"
