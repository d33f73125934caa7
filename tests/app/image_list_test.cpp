// The image list in the real window: columns, commands, both views, drag and drop, and the
// order the conversion takes the files in.
#include "app/file_size_text.h"
#include "app/navigator.h"
#include "app/pages/images_page.h"
#include "app_test_support.h"
#include "conversion/thumbnail_decode.h"

#include <QAction>
#include <QDropEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <fstream>

using namespace zembrask::app;
using namespace zembrask::app::test;
namespace fs = std::filesystem;

namespace {

// Converts through std::string, so the path's native narrow encoding is passed into fromStdString.
QString Q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// Sends a drop of `dropped` (taken over) to `target` at `pos` as a file manager or the list's
// own drag would.
bool Drop(QWidget* target, QPoint pos, QMimeData* dropped, Qt::DropAction action) {
    // The unique_ptr frees the mime data after all three events; the events only borrow it.
    const std::unique_ptr<QMimeData> data(dropped);
    // Enter, move and drop are sent in the order a real drag delivers them, since a view decides
    // whether to accept the drop during enter and move.
    QDragEnterEvent enter(pos, action, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, action, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(pos, action, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// "WxH" as ImageMagick reads the file, independently of our readers.
QString IdentifiedSize(const fs::path& file) {
    QString out;
    // A file with several frames, such as the four-page TIFF, prints one line per frame, so only
    // the first line is kept. A failing or missing tool yields an empty string, which callers
    // treat as a failure.
    if (RunTool("identify", {"-format", "%wx%h\\n", Q(file)}, &out) != 0)
        return {};
    return out.section('\n', 0, 0).trimmed();
}

} // namespace

class TImageListTest : public TWindowTest {
    Q_OBJECT

    ImageListModel& Images() { return window_->Images(); }
    // Looked up by object name each time; returns null if the window has no such child.
    QTableView* Grid() { return window_->findChild<QTableView*>("gridImages"); }
    QListView* ThumbView() { return window_->findChild<QListView*>("imgView"); }

    // Scripts the openFiles answer and then triggers the Add Images command, so the window
    // receives exactly these paths and adds them asynchronously.
    void AddThroughDialog(const std::vector<fs::path>& files) {
        dialogs_->openFilesAnswer.clear();
        for (const auto& f : files)
            dialogs_->openFilesAnswer << Q(f);
        window_->Actions().addImages->trigger();
        QVERIFY(WaitForAdding(*window_));
    }

    bool AllThumbnailsMade() {
        // Waits up to 60 s until no thumbnail is still pending.
        return QTest::qWaitFor([this] { return Images().Thumbnails().Pending() == 0; }, 60000);
    }

    // File names only, in the list's current order.
    std::vector<QString> ListedNames() {
        std::vector<QString> names;
        for (const auto& p : Images().Paths())
            names.push_back(QString::fromStdString(p.filename().string()));
        return names;
    }

private slots:
    // Each test function gets a fresh home, fresh dialogs and a fresh window, which cleanup
    // discards.
    void init() { QVERIFY(Open()); }
    void cleanup() { Close(); }

    // The table fixes where units switch. 1024 bytes stays "1024 bytes" and 1025 becomes "1 KB",
    // so a unit is used only once the value exceeds 1024 of the smaller one. 1536/1024 gives 1.5,
    // and 1234567/1048576 ≈ 1.177 is shown as 1.18. The en_US row shows 1023 GB printed without a
    // thousands separator.
    void fileSizeText_data() {
        QTest::addColumn<qulonglong>("bytes");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0ull << "C"
                              << " bytes";
        QTest::newRow("one") << 1ull << "C"
                             << "1 bytes";
        QTest::newRow("1024") << 1024ull << "C"
                              << "1024 bytes";
        QTest::newRow("1025") << 1025ull << "C"
                              << "1 KB";
        QTest::newRow("1536") << 1536ull << "C"
                              << "1.5 KB";
        QTest::newRow("1536 German") << 1536ull << "de_DE"
                                     << "1,5 KB";
        QTest::newRow("rounded") << 1234567ull << "C"
                                 << "1.18 MB";
        QTest::newRow("1 MiB") << 1048576ull << "C"
                               << "1024 KB";
        QTest::newRow("1048577") << 1048577ull << "C"
                                 << "1 MB";
        QTest::newRow("1 GiB") << 1073741824ull << "C"
                               << "1024 MB";
        QTest::newRow("over 1 GiB") << 1073741825ull << "C"
                                    << "1 GB";
        QTest::newRow("over 4 GiB") << 5368709120ull << "C"
                                    << "5 GB";
        QTest::newRow("no grouping") << 1023ull * 1073741824ull << "en_US"
                                     << "1023 GB";
    }
    void fileSizeText() {
        QFETCH(qulonglong, bytes);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(FormatFileSize(bytes, QLocale(locale)), text);
    }

    // These rows round to two significant digits. 987 becomes 990 bytes, and 131680/1024 ≈ 128.6
    // becomes 130 KB. 1022976/1024 = 999 becomes 1000 KB without switching to MB. 4439040/1048576
    // ≈ 4.23 becomes 4.2 MB, and 2097153 bytes drops the zero decimal to give "2 MB".
    void approximateSizeText_data() {
        QTest::addColumn<qulonglong>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << 987ull << "990 bytes";
        QTest::newRow("two digits") << 131680ull << "130 KB";
        QTest::newRow("three digits") << 1022976ull << "1000 KB";
        QTest::newRow("one decimal") << 4439040ull << "4.2 MB";
        QTest::newRow("whole") << 2097153ull << "2 MB";
    }
    void approximateSizeText() {
        QFETCH(qulonglong, bytes);
        QFETCH(QString, text);
        QCOMPARE(FormatApproximateSize(bytes, QLocale::c()), text);
    }

    void addingRealFilesFillsTheFourColumns() {
        // A JPEG padded after its end marker to 1048577 bytes is still that JPEG.
        const fs::path padded = home_->Home() / "padded.jpg";
        fs::copy_file(TestImage("jpeg/pillow__hopper.jpg"), padded);
        // resize_file pads with zero bytes to one past 1 MiB, which the size table formats as "1
        // MB", while the picture stays 128x128.
        fs::resize_file(padded, 1048577);
        struct TCase {
            fs::path file;
            QString type;
        };
        // Each row of the model is expected to match the case at the same index; row 5 is the
        // padded copy.
        const TCase cases[] = {
            {TestImage("jpeg/twelvemonkeys__Landscape_5.jpg"), "JPEG image"},
            {TestImage("png/pngsuite__basi2c08.png"), "PNG image"},
            {TestImage("gif/image-rs__interlaced.gif"), "GIF image"},
            {TestImage("tiff/four_pages.tif"), "TIFF image"},
            {TestImage("bmp/image-rs__rgb24.bmp"), "Windows BMP image"},
            {padded, "JPEG image"},
        };
        std::vector<fs::path> files;
        for (const TCase& c : cases)
            files.push_back(c.file);
        AddThroughDialog(files);
        QCOMPARE(Images().rowCount(), int(std::size(cases)));
        const QAbstractItemModel* m = Grid()->model();
        // The Path header carries a leading space.
        QCOMPARE(m->headerData(icPath, Qt::Horizontal).toString(), QString(" Path"));
        QCOMPARE(m->headerData(icResolution, Qt::Horizontal).toString(), QString("Resolution"));
        for (int row = 0; row < int(std::size(cases)); ++row) {
            const TCase& c = cases[row];
            const QString name = Q(c.file);
            QCOMPARE(m->index(row, icPath).data().toString(), name);
            QCOMPARE(m->index(row, icType).data().toString(), c.type);
            QCOMPARE(m->index(row, icSize).data().toString(),
                     FormatFileSize(fs::file_size(c.file)));
            // The resolution is compared against ImageMagick's reading rather than this program's
            // own decoders; for the TIFF, that is the first frame.
            const QString expected = IdentifiedSize(c.file);
            QVERIFY2(!expected.isEmpty(), qPrintable(name));
            QCOMPARE(m->index(row, icResolution).data().toString(), expected);
        }
        QCOMPARE(m->index(5, icSize).data().toString(), QString("1 MB"));
        QCOMPARE(m->index(5, icResolution).data().toString(), QString("128x128"));
        // No warning is expected, so the trailing padding must not cause the file to be rejected.
        QVERIFY(dialogs_->warnings.empty());
    }

    void commandsFollowTheSelectionInBothViews_data() {
        QTest::addColumn<bool>("thumbnails");
        QTest::newRow("list") << false;
        QTest::newRow("thumbnails") << true;
    }
    // Runs the same command checks once with the list view and once with the thumbnail view.
    void commandsFollowTheSelectionInBothViews() {
        QFETCH(bool, thumbnails);
        const TActions& a = window_->Actions();
        // Starts from the settings view, so the test can later see that the commands switch back
        // to the images view.
        window_->ShowSettingsView();
        window_->ShowPage(piImages);
        TImagesPage* page = window_->ImagesPage();
        (thumbnails ? a.thumbView : a.listView)->trigger();
        QCOMPARE(page->ThumbnailsShown(), thumbnails);
        QCOMPARE(page->ViewLink()->text(), QString(thumbnails ? "Thumb view" : "List view"));
        // The view that is clicked is the one the triggered action made visible.
        QAbstractItemView* view =
            thumbnails ? static_cast<QAbstractItemView*>(page->Thumbnails()) : page->List();
        QVERIFY(view->isVisible());

        AddThroughDialog({TestImage("jpeg/pillow__hopper.jpg"),
                          TestImage("png/pngsuite__basi2c08.png"),
                          TestImage("gif/image-rs__interlaced.gif")});
        QCOMPARE(ListedNames(),
                 (std::vector<QString>{"pillow__hopper.jpg", "pngsuite__basi2c08.png",
                                       "image-rs__interlaced.gif"}));
        window_->ShowSettingsView(); // adding showed the images view
        window_->ShowPage(piImages);
        // Nothing is selected after adding, so only Clear is enabled.
        QVERIFY(a.clear->isEnabled() && !a.remove->isEnabled());
        QVERIFY(!a.moveUp->isEnabled() && !a.moveDown->isEnabled());

        // Clicks the centre of the row's path cell in whichever view is shown; Control adds to the
        // selection.
        auto click = [&](int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
            const QRect r = view->visualRect(Images().index(row, icPath));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, r.center());
        };
        click(0);
        // With the first row selected, Move Up is disabled and Move Down is enabled.
        QVERIFY(a.remove->isEnabled() && !a.moveUp->isEnabled() && a.moveDown->isEnabled());
        a.moveDown->trigger();
        QVERIFY(!window_->SettingsViewShown()); // the commands show the images view
        // The selection follows the moved row. Order traced: [hopper, png, gif], then [png,
        // hopper, gif], then [png, gif, hopper], then back to [png, hopper, gif].
        QCOMPARE(ListedNames().at(1), QString("pillow__hopper.jpg"));
        QVERIFY(a.moveUp->isEnabled() && a.moveDown->isEnabled());
        a.moveDown->trigger();
        QCOMPARE(ListedNames().at(2), QString("pillow__hopper.jpg"));
        QVERIFY(a.moveUp->isEnabled() && !a.moveDown->isEnabled());
        a.moveUp->trigger();
        QCOMPARE(ListedNames().at(1), QString("pillow__hopper.jpg"));

        window_->ShowSettingsView();
        window_->ShowPage(piImages);
        click(0);
        // Rows 0 and 2 are not next to each other; with both selected only Remove stays enabled.
        click(2, Qt::ControlModifier);
        QVERIFY(a.remove->isEnabled() && !a.moveUp->isEnabled() && !a.moveDown->isEnabled());
        a.remove->trigger();
        // Removing png and gif from [png, hopper, gif] leaves hopper, and one image is enough to
        // enable Convert.
        QCOMPARE(ListedNames(), std::vector<QString>{"pillow__hopper.jpg"});
        QVERIFY(window_->ConvertButton()->isEnabled());

        window_->ShowSettingsView();
        window_->ShowPage(piImages);
        click(0);
        a.remove->trigger();
        QCOMPARE(Images().rowCount(), 0);
        // An empty list disables Convert, Clear and Remove.
        QVERIFY(!window_->ConvertButton()->isEnabled());
        QVERIFY(!a.clear->isEnabled() && !a.remove->isEnabled());
    }

    // The View menu switches the images view itself between the grid and the thumbnails.
    void viewMenuShowsThumbnailsInTheImagesView() {
        const TActions& a = window_->Actions();
        // The list view is the default checked choice.
        QVERIFY(a.listView->isVisible() && a.thumbView->isVisible());
        QVERIFY(a.listView->isChecked());
        AddThroughDialog(
            {TestImage("png/pngsuite__basi2c08.png"), TestImage("jpeg/pillow__hopper.jpg")});
        QVERIFY(AllThumbnailsMade());
        auto* thumbs = window_->findChild<QListView*>("imgThumbnails");
        // Before switching, the thumbnail view is hidden and the grid is shown.
        QVERIFY(thumbs && !thumbs->isVisible() && Grid()->isVisible());

        window_->ShowSettingsView();
        a.thumbView->trigger(); // from the menu: the images view comes up
        QVERIFY(!window_->SettingsViewShown());
        QVERIFY(thumbs->isVisible() && !Grid()->isVisible());
        QVERIFY(a.thumbView->isChecked() && !a.listView->isChecked());
        // The thumbnail layout is done after the view is shown, so the test polls until row 1 has
        // a valid rectangle.
        QTRY_VERIFY(thumbs->visualRect(Images().index(1, icPath)).isValid());
        QVERIFY(thumbs->visualRect(Images().index(0, icPath)).left() <
                thumbs->visualRect(Images().index(1, icPath)).left());
        // Both rows already carry a decoded image in kThumbnailRole, since AllThumbnailsMade
        // waited for them.
        for (int row = 0; row < 2; ++row)
            QVERIFY(
                !thumbs->model()->index(row, icPath).data(kThumbnailRole).value<QImage>().isNull());
        // The selection is one for both displays.
        QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, {},
                          thumbs->visualRect(Images().index(1, icPath)).center());
        QVERIFY(a.moveUp->isEnabled() && !a.moveDown->isEnabled());

        a.listView->trigger();
        QVERIFY(Grid()->isVisible() && !thumbs->isVisible());
        QVERIFY(Grid()->selectionModel()->isRowSelected(1, {}));
    }

    void draggingRowsMovesTheirThumbnails() {
        const std::vector<fs::path> files = {TestImage("jpeg/pillow__hopper.jpg"),
                                             TestImage("jpeg/twelvemonkeys__Landscape_5.jpg"),
                                             TestImage("png/pngsuite__basi2c08.png")};
        AddThroughDialog(files);
        QVERIFY(AllThumbnailsMade());

        // Row 0 dragged below the last row of the grid, then the last thumbnail onto the
        // first place of the thumbnail view.
        const QRect last = Grid()->visualRect(Images().index(2, icPath));
        // bottomLeft minus (-5, 1) is 5 px to the right and 1 px above the last row's bottom edge,
        // inside its lower half, so row 0 is placed after it: [hopper, twelve, png] becomes
        // [twelve, png, hopper].
        QVERIFY(Drop(Grid()->viewport(), last.bottomLeft() - QPoint(-5, 1),
                     Images().mimeData({Images().index(0, icPath)}), Qt::MoveAction));
        QCOMPARE(ListedNames(),
                 (std::vector<QString>{"twelvemonkeys__Landscape_5.jpg", "pngsuite__basi2c08.png",
                                       "pillow__hopper.jpg"}));
        window_->ShowSettingsView();
        window_->ShowPage(piImages);
        window_->Actions().thumbView->trigger();
        QListView* thumbs = ThumbView();
        QVERIFY(thumbs->isVisible());
        QTRY_VERIFY(thumbs->visualRect(Images().index(0, icPath)).isValid());
        const QRect first = thumbs->visualRect(Images().index(0, icPath));
        // Thumbnails run left to right: the left edge of the first one is before it.
        QVERIFY(Drop(thumbs->viewport(), first.topLeft() + QPoint(2, first.height() / 2),
                     Images().mimeData({Images().index(2, icPath)}), Qt::MoveAction));
        QCOMPARE(ListedNames(),
                 (std::vector<QString>{"pillow__hopper.jpg", "twelvemonkeys__Landscape_5.jpg",
                                       "pngsuite__basi2c08.png"}));
        // A MoveAction inside the view must reorder rows without also removing the source as a
        // drag to another place would.
        QCOMPARE(Images().rowCount(), 3); // nothing removed as if dragged away
        // Rows let go elsewhere on the window are not added again as files.
        QVERIFY(!Drop(window_.get(), QPoint(300, 20), Images().mimeData({Images().index(0, 0)}),
                      Qt::MoveAction));
        QVERIFY(!window_->AddingImages());
        QCOMPARE(Images().rowCount(), 3);

        // Every shown thumbnail is the picture of the file its row lists, in the grid's order.
        for (int row = 0; row < Images().rowCount(); ++row) {
            const fs::path file = Images().Paths()[std::size_t(row)];
            const QImage shown =
                thumbs->model()->index(row, icPath).data(kThumbnailRole).value<QImage>();
            // The test decodes each file itself and compares the result with what the view shows,
            // so a thumbnail left on the wrong row after the moves would fail.
            const auto own = zembrask::conversion::DecodeThumbnail(file, kThumbnailSide);
            QVERIFY(own && !shown.isNull());
            QCOMPARE(shown.size(), QSize(own->Width(), own->Height()));
            const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
            // The decoded buffer holds 3 bytes per pixel in blue, green, red order; the middle
            // pixel sits at row Height/2, byte offset Width/2*3.
            const std::uint8_t* bgr = own->Scanline(own->Height() / 2) + own->Width() / 2 * 3;
            QCOMPARE(middle, QColor(bgr[2], bgr[1], bgr[0]));
        }
    }

    // Traced outcome: the sub folder is not searched, notes.txt is ignored without a word, and
    // png-inside.jpg, which has an image name but other content, is the only file named in the
    // warning. The order a.jpg, B.gif, c.png ignores letter case.
    void droppingAFolderAddsItsImagesAndNamesOnlyFalseImages() {
        const fs::path folder = home_->Home() / "dropped";
        fs::create_directories(folder / "sub");
        fs::copy_file(TestImage("png/pngsuite__basi2c08.png"), folder / "c.png");
        fs::copy_file(TestImage("jpeg/pillow__hopper.jpg"), folder / "a.jpg");
        fs::copy_file(TestImage("gif/image-rs__interlaced.gif"), folder / "B.gif");
        fs::copy_file(TestImage("png/pngsuite__basi2c08.png"), folder / "png-inside.jpg");
        fs::copy_file(TestImage("jpeg/pillow__hopper.jpg"), folder / "sub" / "deeper.jpg");
        std::ofstream(folder / "notes.txt") << "not an image";

        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(Q(folder))});
        QVERIFY(Drop(window_.get(), QPoint(300, 300), data, Qt::CopyAction));
        QVERIFY(WaitForAdding(*window_));
        QCOMPARE(ListedNames(), (std::vector<QString>{"a.jpg", "B.gif", "c.png"}));
        QCOMPARE(dialogs_->warnings.size(), std::size_t{1});
        const QString text = dialogs_->warnings.front().text;
        QVERIFY2(text.contains("png-inside.jpg") && !text.contains("notes.txt") &&
                     !text.contains("deeper.jpg"),
                 qPrintable(text));

        // Files dropped on the grid itself are added after what is listed.
        auto* files = new QMimeData;
        files->setUrls({QUrl::fromLocalFile(Q(folder / "a.jpg"))});
        // A second drop onto the grid appends a.jpg again, so duplicates are listed, and it raises
        // no further warning.
        QVERIFY(Drop(Grid()->viewport(), QPoint(20, 5), files, Qt::CopyAction));
        QVERIFY(WaitForAdding(*window_));
        QCOMPARE(ListedNames(), (std::vector<QString>{"a.jpg", "B.gif", "c.png", "a.jpg"}));
        QCOMPARE(dialogs_->warnings.size(), std::size_t{1});
    }

    // However a folder comes in, it adds its images in natural order and says nothing of the
    // documents beside them.
    void aFolderAddsItsImagesInNaturalOrder_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("command line") << "command line";
        QTest::newRow("dialog") << "dialog";
        QTest::newRow("drop") << "drop";
    }
    // Natural order compares the digit runs as numbers and ignores case: Scan1, scan2, scan10,
    // scan11, scan120, where a plain text sort would put scan10 before scan2. README.md and
    // MANIFEST.txt raise no warning.
    void aFolderAddsItsImagesInNaturalOrder() {
        QFETCH(QString, route);
        const fs::path folder = home_->Home() / "scans";
        fs::create_directories(folder);
        for (const char* name : {"scan10.jpg", "scan2.jpg", "Scan1.jpg", "scan120.jpg"})
            fs::copy_file(TestImage("jpeg/pillow__hopper.jpg"), folder / name);
        fs::copy_file(TestImage("png/pngsuite__basi2c08.png"), folder / "scan11.png");
        std::ofstream(folder / "README.md") << "# Scans";
        std::ofstream(folder / "MANIFEST.txt") << "scan1 ... scan120";

        if (route == "command line") {
            // The command-line route receives the folder as a plain path string.
            window_->AddCommandLineFiles({folder.string()});
            QVERIFY(WaitForAdding(*window_));
        } else if (route == "dialog") {
            AddThroughDialog({folder});
        } else {
            auto* data = new QMimeData;
            data->setUrls({QUrl::fromLocalFile(Q(folder))});
            QVERIFY(Drop(window_.get(), QPoint(300, 300), data, Qt::CopyAction));
            QVERIFY(WaitForAdding(*window_));
        }
        QCOMPARE(ListedNames(), (std::vector<QString>{"Scan1.jpg", "scan2.jpg", "scan10.jpg",
                                                      "scan11.png", "scan120.jpg"}));
        QVERIFY(dialogs_->warnings.empty());
    }

    // Skipped and named together in a single warning: a text file, a JPEG named .png and a path
    // that does not exist. The one real image is added and not named.
    void skippedFilesAreNamedInOneMessage() {
        const fs::path text = home_->Home() / "readme.txt";
        std::ofstream(text) << "plain text";
        const fs::path disguised = home_->Home() / "photo.png";
        fs::copy_file(TestImage("jpeg/pillow__hopper.jpg"), disguised);
        AddThroughDialog(
            {text, TestImage("jpeg/pillow__hopper.jpg"), disguised, home_->Home() / "gone.bmp"});
        QCOMPARE(Images().rowCount(), 1);
        QCOMPARE(dialogs_->warnings.size(), std::size_t{1});
        const QString message = dialogs_->warnings.front().text;
        for (const char* name : {"readme.txt", "photo.png", "gone.bmp"})
            QVERIFY2(message.contains(name), qPrintable(message));
        QVERIFY2(!message.contains("pillow__hopper.jpg"), qPrintable(message));
    }

    // Each file has a different aspect ratio, so comparing shapes tells which file landed on which
    // page.
    void conversionFollowsTheListOrder() {
        // Three shapes, so the pages tell which file went where whatever the layout's scale.
        AddThroughDialog({TestImage("jpeg/pillow__hopper.jpg"), TestImage("jpeg/image-rs__3.jpg"),
                          TestImage("bmp/image-rs__rgb24.bmp")});
        const QRect first = Grid()->visualRect(Images().index(0, icPath));
        // 1 px below row 0's top edge lies in its upper part, so row 2 is placed before it:
        // [hopper, 3, bmp] becomes [bmp, hopper, 3].
        QVERIFY(Drop(Grid()->viewport(), first.topLeft() + QPoint(5, 1),
                     Images().mimeData({Images().index(2, icPath)}), Qt::MoveAction));
        QCOMPARE(ListedNames(), (std::vector<QString>{"image-rs__rgb24.bmp", "pillow__hopper.jpg",
                                                      "image-rs__3.jpg"}));
        const fs::path pdf = home_->Home() / "ordered.pdf";
        // The output path is typed straight into the save field, so no save dialog is used.
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(pdf));
        QSignalSpy ended(window_.get(), &TMainWindow::ConversionEnded);
        QTest::mouseClick(window_->ConvertButton(), Qt::LeftButton);
        // The count check covers a ConversionEnded signal that was emitted before wait began;
        // otherwise the test waits up to 240 s.
        QVERIFY(ended.count() > 0 || ended.wait(240000));
        QVERIFY(dialogs_->errors.empty());
        QCOMPARE(RunTool("qpdf", {"--check", Q(pdf)}), 0);
        QString list;
        QCOMPARE(RunTool("pdfimages", {"-list", Q(pdf)}, &list), 0);
        std::vector<double> shapes;
        // pdfimages -list starts with a header line and a dashed line. In each row after them,
        // fields 3 and 4 are the image's width and height.
        for (const QString& line : list.split('\n').mid(2)) {
            const QStringList f = line.simplified().split(' ');
            if (f.size() > 4)
                shapes.push_back(f[3].toDouble() / f[4].toDouble());
        }
        // Exactly one image per listed file is expected.
        QCOMPARE(shapes.size(), std::size_t{3});
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const QStringList wh = IdentifiedSize(Images().Paths()[i]).split('x');
            const double own = wh.value(0).toDouble() / wh.value(1).toDouble();
            // Image i must match the shape of list entry i within 3%, which shows that the PDF
            // keeps the list order after the drag.
            QVERIFY2(
                std::abs(shapes[i] - own) < 0.03 * own,
                qPrintable(QString("page %1: %2 against %3").arg(i + 1).arg(shapes[i]).arg(own)));
        }
    }
};

QTEST_MAIN(TImageListTest)
#include "image_list_test.moc"
