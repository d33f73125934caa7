// The window's plain logic: command enabling, the image list model, filters, links.
#include "app/action_rules.h"
#include "app/dragged_rows.h"
#include "app/file_filters.h"
#include "app/image_list_model.h"
#include "app/links.h"
#include "app/profile_session.h"
#include "app/thumbnail_provider.h"
#include "conversion/thumbnail_decode.h"

#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <numeric>
#include <tiffio.h>

using namespace zembrask::app;
namespace fs = std::filesystem;

// Registered so the data tables can carry these types through addColumn and QFETCH.
Q_DECLARE_METATYPE(zembrask::app::TCommandState)
Q_DECLARE_METATYPE(zembrask::app::TCommandEnabling)

namespace {

std::vector<fs::path> Paths(std::initializer_list<const char*> names) {
    return {names.begin(), names.end()};
}

// Flags in the order nav, save, saveAs, add, remove, clear, up, down, convert, as the rows below
// write them; new, open and the views are set on in every row built here.
TCommandEnabling Enabling(bool nav, bool save, bool saveAs, bool add, bool remove, bool clear,
                          bool up, bool down, bool convert) {
    TCommandEnabling e;
    e.navigator = nav;
    e.newProfile = e.openProfile = e.views = true;
    e.saveProfile = save;
    e.saveProfileAs = saveAs;
    e.addImages = add;
    e.remove = remove;
    e.clear = clear;
    e.moveUp = up;
    e.moveDown = down;
    e.convert = convert;
    return e;
}

// A grey LZW TIFF in strips, black on its left half and white on its right: over the pixels a
// thumbnail may hold whole, a few hundred kilobytes on disk.
bool WriteHalvedGreyTiff(const fs::path& file, std::uint32_t width, std::uint32_t height) {
    // Uses one 8-bit sample with zero as black. Each row is just two runs, which LZW shrinks to
    // very little, so millions of pixels stay small on disk.
    TIFF* tif = TIFFOpen(file.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
    std::vector<std::uint8_t> row(width, 0);
    // With width 8200, columns 0 to 4099 are black and 4100 to 8199 are white.
    std::fill(row.begin() + width / 2, row.end(), 255);
    bool ok = true;
    for (std::uint32_t y = 0; y < height && ok; ++y)
        ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    TIFFClose(tif);
    return ok;
}

} // namespace

class TAppLogicTest : public QObject {
    Q_OBJECT
private slots:
    // Each row builds on the one before. Among the listed flags, a path alone enables only Save; a
    // valid profile adds the navigator, Save As and Add; images add Clear and Convert; a selection
    // adds Remove.
    void commandEnabling_data() {
        QTest::addColumn<TCommandState>("state");
        QTest::addColumn<TCommandEnabling>("expected");
        TCommandState none;
        QTest::newRow("no profile yet") << none << Enabling(0, 0, 0, 0, 0, 0, 0, 0, 0);
        TCommandState pathOnly;
        pathOnly.profilePathSet = true;
        QTest::newRow("profile path whose file is gone")
            << pathOnly << Enabling(0, 1, 0, 0, 0, 0, 0, 0, 0);
        TCommandState profile = pathOnly;
        profile.projectValid = true;
        QTest::newRow("profile, empty list") << profile << Enabling(1, 1, 1, 1, 0, 0, 0, 0, 0);
        TCommandState listed = profile;
        listed.imageCount = 3;
        listed.canConvert = true;
        QTest::newRow("three images, none selected")
            << listed << Enabling(1, 1, 1, 1, 0, 1, 0, 0, 1);
        TCommandState first = listed;
        first.selectedCount = 1;
        first.selectedRow = 0;
        // A single selected row moves only away from the edge it sits on: the first only down, the
        // last only up.
        QTest::newRow("first selected") << first << Enabling(1, 1, 1, 1, 1, 1, 0, 1, 1);
        TCommandState middle = first;
        middle.selectedRow = 1;
        QTest::newRow("middle selected") << middle << Enabling(1, 1, 1, 1, 1, 1, 1, 1, 1);
        TCommandState last = first;
        last.selectedRow = 2;
        QTest::newRow("last selected") << last << Enabling(1, 1, 1, 1, 1, 1, 1, 0, 1);
        TCommandState two = listed;
        two.selectedCount = 2;
        QTest::newRow("two selected: no moving") << two << Enabling(1, 1, 1, 1, 1, 1, 0, 0, 1);
        TCommandState busy = middle;
        // Busy overrides every other state, leaving only Exit set.
        busy.busy = true;
        TCommandEnabling nothing;
        nothing.exit = true;
        QTest::newRow("converting: only Exit") << busy << nothing;
    }
    void commandEnabling() {
        QFETCH(TCommandState, state);
        QFETCH(TCommandEnabling, expected);
        // The whole set of flags is compared at once.
        QVERIFY(CommandEnabling(state) == expected);
    }

    void imageListKeepsOrderThroughEdits() {
        ImageListModel m;
        QSignalSpy moved(&m, &QAbstractItemModel::rowsMoved);
        // The same file may be listed twice.
        m.Add(Paths({"a.jpg", "b.png", "c.gif", "a.jpg"}));
        QCOMPARE(m.rowCount(), 4);
        QVERIFY(m.Move(0, 1));
        QCOMPARE(m.Paths(), Paths({"b.png", "a.jpg", "c.gif", "a.jpg"}));
        // Move takes a row and a step; here -1 moves c.gif from row 2 up to row 1.
        QVERIFY(m.Move(2, -1));
        QCOMPARE(m.Paths(), Paths({"b.png", "c.gif", "a.jpg", "a.jpg"}));
        QCOMPARE(moved.count(), 2);
        QVERIFY(!m.Move(0, -1));
        QVERIFY(!m.Move(3, 1));
        // Steps past either edge fail, and so does a step of 2 from row 1, although row 3 exists.
        QVERIFY(!m.Move(1, 2));
        QCOMPARE(m.data(m.index(1, 0), Qt::DisplayRole).toString(), QString("c.gif"));
        // Duplicate and out-of-range rows are ignored: rows 0 and 3 of b, c, a, a go, leaving c
        // and a.
        m.Remove({3, 0, 3, 17, -1});
        QCOMPARE(m.Paths(), Paths({"c.gif", "a.jpg"}));
        m.Clear();
        QCOMPARE(m.rowCount(), 0);
    }

    void movingRowsToAPlace_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("order");
        // Target is the row, in the original order, that the moved rows go in front of, and 5
        // means the end. Moved rows keep list order, so rows 3 and 1 to 0 give bdace, and rows 0
        // and 4 before c give baecd.
        QTest::newRow("first to end") << QList<int>{0} << 5 << "bcdea";
        QTest::newRow("last to start") << QList<int>{4} << 0 << "eabcd";
        QTest::newRow("down past one") << QList<int>{1} << 3 << "acbde";
        QTest::newRow("scattered up") << QList<int>{3, 1} << 0 << "bdace";
        QTest::newRow("scattered into the middle") << QList<int>{0, 4} << 2 << "baecd";
        QTest::newRow("onto itself") << QList<int>{2} << 2 << "abcde";
        QTest::newRow("just below itself") << QList<int>{2} << 3 << "abcde";
        // Invalid rows are dropped, and a target past the end means the end.
        QTest::newRow("outside ignored") << QList<int>{-1, 9, 1} << 99 << "acdeb";
    }
    void movingRowsToAPlace() {
        QFETCH(QList<int>, rows);
        QFETCH(int, target);
        QFETCH(QString, order);
        ImageListModel m;
        m.Add(Paths({"a", "b", "c", "d", "e"}));
        QItemSelectionModel selection(&m);
        for (int r : rows)
            if (r >= 0 && r < m.rowCount())
                selection.select(m.index(r, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // True only when the order actually changes.
        QCOMPARE(m.MoveRowsTo(std::vector<int>(rows.begin(), rows.end()), target),
                 order != "abcde");
        QString got;
        for (const auto& p : m.Paths())
            got += QString::fromStdString(p.string());
        QCOMPARE(got, order);
        // The moved rows stay selected where they went.
        QString selected;
        for (const QModelIndex& i : selection.selectedRows())
            selected += got[i.row()];
        // Both sides are sorted, so only the set of selected letters counts, not the order
        // selectedRows gives.
        std::sort(selected.begin(), selected.end());
        QString expected;
        for (int r : rows)
            if (r >= 0 && r < 5)
                expected += QChar('a' + r);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(selected, expected);
    }

    void dragOfRowsBetweenLists() {
        ImageListModel m, other;
        m.Add(Paths({"a", "b", "c"}));
        other.Add(Paths({"x", "y", "z"}));
        const std::unique_ptr<QMimeData> fromOther(other.mimeData({other.index(0, 0)}));
        // Rows of another list are its files, added rather than moved here.
        QSignalSpy dropped(&m, &ImageListModel::FilesDropped);
        // A drop from another list changes nothing here and instead reports its one file through
        // FilesDropped.
        QVERIFY(m.dropMimeData(fromOther.get(), Qt::MoveAction, 0, 0, {}));
        QCOMPARE(m.Paths(), Paths({"a", "b", "c"}));
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.front().front().toStringList().size(), 1);
        // Two columns of row 2 count as one row, so c moves to the front once.
        const std::unique_ptr<QMimeData> own(m.mimeData({m.index(2, 0), m.index(2, 1)}));
        QVERIFY(m.dropMimeData(own.get(), Qt::MoveAction, 0, 0, {}));
        QCOMPARE(m.Paths(), Paths({"c", "a", "b"}));
    }

    void draggedRowsPayload_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QList<int>>("rows");
        // Read for list 7 of 4 rows: rows come back sorted with duplicates folded, and rows
        // outside 0 to 3 are dropped. A foreign list, a bad token, an overflow or more rows than
        // the list holds rejects the whole payload.
        QTest::newRow("ours") << "7 2 0 2" << QList<int>{0, 2};
        QTest::newRow("out of range dropped") << "7 1 5 -3" << QList<int>{1};
        QTest::newRow("another list") << "8 1" << QList<int>{};
        QTest::newRow("no rows") << "7" << QList<int>{};
        QTest::newRow("garbage") << "7 1x 2" << QList<int>{};
        QTest::newRow("overflow") << "7 99999999999999999999" << QList<int>{};
        QTest::newRow("more than the list holds") << "7 0 0 0 0 0" << QList<int>{};
        QTest::newRow("empty") << "" << QList<int>{};
    }
    void draggedRowsPayload() {
        QFETCH(QString, payload);
        QFETCH(QList<int>, rows);
        const std::string text = payload.toStdString();
        const std::vector<int> got = ParseDraggedRows(text, 7, 4);
        QCOMPARE(QList<int>(got.begin(), got.end()), rows);
        // Whatever ParseDraggedRows returns must survive a round trip through FormatDraggedRows.
        if (!rows.isEmpty())
            QCOMPARE(ParseDraggedRows(FormatDraggedRows(7, got), 7, 4), got);
    }

    void removedRowsStopTheirThumbnails() {
        QTemporaryDir dir;
        const fs::path image = fs::path(ZEMBRASK_TEST_DATA) / "jpeg/twelvemonkeys__Landscape_5.jpg";
        std::vector<fs::path> files;
        // Forty links to one image give forty distinct names, each needing its own thumbnail.
        for (int i = 0; i < 40; ++i) {
            files.push_back(fs::path(dir.path().toStdString()) / (std::to_string(i) + ".jpg"));
            fs::create_symlink(image, files.back());
        }
        files.push_back(files.front()); // listed twice
        ImageListModel m;
        QSignalSpy ready(&m.Thumbnails(), &TThumbnailProvider::Ready);
        m.Add(files);
        std::vector<int> rows(39);
        // Rows 0 to 38 go, leaving file 39 and the second listing of file 0.
        std::iota(rows.begin(), rows.end(), 0); // every row but the last
        m.Remove(rows);
        // Right after the removal, no more than two requests may be pending.
        QVERIFY(m.Thumbnails().Pending() <= 2);
        QVERIFY(QTest::qWaitFor([&] { return m.Thumbnails().Pending() == 0; }, 60000));
        // A short pause lets any late Ready signals arrive before they are counted.
        QTest::qWait(50);
        // What was withdrawn before it was made never arrives; the file still listed (the
        // twice-listed one, row 0 removed) keeps its thumbnail.
        QVERIFY2(ready.count() < 20, qPrintable(QString::number(ready.count())));
        const QString kept = QString::fromStdString(files.front().string());
        QVERIFY(!m.Thumbnails().Cached(kept).isNull());
        QVERIFY(!m.data(m.index(0, 0), kThumbnailRole).value<QImage>().isNull());
        QVERIFY(m.Thumbnails().Cached(QString::fromStdString(files[5].string())).isNull());
    }

    void largeImageGetsThumbnailWhileTheWindowRuns() {
        QTemporaryDir dir;
        const fs::path file = fs::path(dir.path().toStdString()) / "large.tif";
        const std::uint64_t width = 8200, height = 8000;
        // 8200 × 8000 is 65,600,000 pixels, more than kThumbnailMaxPixels.
        QVERIFY(width * height > zembrask::conversion::kThumbnailMaxPixels);
        QVERIFY(WriteHalvedGreyTiff(file, width, height));
        TThumbnailProvider thumbnails(100);
        QSignalSpy ready(&thumbnails, &TThumbnailProvider::Ready);
        int ticks = 0;
        QTimer beat;
        // Each 1 ms tick adds the pending count, so ticks grows only if the event loop runs while
        // the request is still pending.
        QObject::connect(&beat, &QTimer::timeout, [&] { ticks += thumbnails.Pending(); });
        beat.start(1);
        const QString name = QString::fromStdString(file.string());
        thumbnails.Request(name);
        QVERIFY(ready.wait(60000));
        // Decoded off the event loop, which went on running meanwhile.
        QVERIFY(ticks > 0);
        const QImage shown = thumbnails.Cached(name);
        // Scaled to width 100: 8000 × 100 / 8200 is about 97.6, which ends up as 97 rows.
        QCOMPARE(shown.size(), QSize(100, 97));
        // x 10 lies in the black half and x 90 in the white half.
        QVERIFY(qGray(shown.pixel(10, 50)) < 10 && qGray(shown.pixel(90, 50)) > 245);
        // A withdrawn read stops instead of decoding the rest.
        QVERIFY(!zembrask::conversion::DecodeThumbnail(file, 100, [] { return true; }));
    }

    // Judged by what Qt's own dialog does with the filter: each entry lists the files of
    // its patterns and no others.
    void qtFilterFromRecords() {
        const std::vector<zembrask::conversion::TFileFilter> filters = {
            {"JPEG", {"*.jpg", "*.jpeg"}}, {"All Files", {"*.*"}}};
        // No records give an empty filter.
        QCOMPARE(QtFilterOf({}), QString());
        QTemporaryDir dir;
        for (const char* name : {"a.jpg", "b.jpeg", "c.png"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFileDialog dialog(nullptr, {}, dir.path(), QtFilterOf(filters));
        // Qt's own dialog is used, so its list view can be found and read.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(dialog.nameFilters().size(), 2);
        auto* list = dialog.findChild<QListView*>("listView");
        QVERIFY(list);
        const auto shown = [&] {
            QStringList names;
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row)
                names << list->model()->index(row, 0, root).data().toString();
            names.sort();
            return names;
        };
        dialog.selectNameFilter(dialog.nameFilters()[0]);
        // QTRY polls, because the view fills in asynchronously.
        QTRY_COMPARE(shown(), QStringList({"a.jpg", "b.jpeg"}));
        QVERIFY(dialog.nameFilters()[0].startsWith("JPEG"));
        dialog.selectNameFilter(dialog.nameFilters()[1]);
        // *.* matches c.png too.
        QTRY_COMPARE(shown(), QStringList({"a.jpg", "b.jpeg", "c.png"}));
    }
    void imageFilterOffersCommonFormats() {
        const QString filter = ImageFilesFilter();
        for (const char* pattern : {"*.jpg", "*.png", "*.tif", "*.gif", "*.bmp"})
            QVERIFY2(filter.contains(pattern), pattern);
        // No '|' separators may appear in the Qt filter string.
        QVERIFY(!filter.contains('|'));
    }

    void linksResource() {
        const TLinks links = LoadLinks();
        // The loaded links must hold an https website and a non-empty mail and maker.
        QVERIFY(links.website.startsWith("https://"));
        QVERIFY(!links.mail.isEmpty());
        QVERIFY(!links.maker.isEmpty());
    }
    void linksIgnoreWhatIsNotText() {
        const TLinks links =
            ParseLinks("{\"website\": 5, \"mail\": \"m@x.example\", \"software\": [{\"caption\": "
                       "\"A\", \"address\": \"https://a.example/\"}, {\"caption\": \"B\"}, 7]}");
        // A number where text belongs leaves the field empty. Of the three software entries, only
        // the one with both a caption and an address is kept.
        QVERIFY(links.website.isEmpty());
        QCOMPARE(links.mail, QString("m@x.example"));
        QCOMPARE(links.software.size(), std::size_t{1});
        // Text that is not JSON gives no software entries.
        QVERIFY(ParseLinks("not json").software.empty());
    }

    void profileExtension() {
        // .xml is added only when the name has no extension; .prf is kept as it is.
        QCOMPARE(WithProfileExtension("/t/new"), fs::path("/t/new.xml"));
        QCOMPARE(WithProfileExtension("/t/new.xml"), fs::path("/t/new.xml"));
        QCOMPARE(WithProfileExtension("/t/new.prf"), fs::path("/t/new.prf"));
    }
};

// The .moc include below is needed because the Q_OBJECT test class is declared in this file.
QTEST_MAIN(TAppLogicTest)
#include "app_logic_test.moc"
