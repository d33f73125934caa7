// Converting from the real window: the wait window, the worker thread, the outcome.
#include "app/conversion_runner.h"
#include "app/wait_dialog.h"
#include "app_test_support.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <fstream>

using namespace zembrask::app;
using namespace zembrask::app::test;
using namespace zembrask::conversion;
namespace fs = std::filesystem;

namespace {

// The error_code overload makes a missing or unreadable folder give an empty list instead of
// throwing.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        files.push_back(e.path());
    return files;
}

// Goes through the narrow path string, which QString::fromStdString reads as UTF-8.
QString Q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

} // namespace

// Each test opens a fresh window. out_ is the one folder meant for outputs, so its listing shows
// whether a conversion left a PDF, a temporary file or nothing.
class TAppConversionTest : public TWindowTest {
    Q_OBJECT
    fs::path out_;

    // The first 200 bytes of a JPEG, in the home folder: a file no reader can decode.
    fs::path CutJpeg(const char* name) const {
        // Written to the home folder rather than out_, so out_ still holds only what a conversion
        // wrote.
        const fs::path cut = home_->Home() / name;
        std::ifstream in(TestImage("jpeg/pillow__hopper.jpg"), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        // The temporary stream closes at the end of the statement, so the cut file is complete
        // before its path is returned.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, 200);
        return cut;
    }

    // Starts with "Convert Now!" and waits for the end; whether the wait window was shown
    // and the main window disabled meanwhile.
    bool ConvertAndWait(const std::function<void()>& whileRunning = {}) {
        // Spying starts before the click, so an end signalled during the click itself is still
        // counted.
        QSignalSpy ended(window_.get(), &TMainWindow::ConversionEnded);
        bool waitShown = false, mainDisabled = false;
        // Checked at the moment the conversion begins, while the wait window should be up and the
        // window disabled; `whileRunning` acts from that moment too.
        connect(window_.get(), &TMainWindow::ConversionStarted, this, [&] {
            waitShown = window_->WaitDialog() && window_->WaitDialog()->isVisible();
            mainDisabled =
                !window_->centralWidget()->isEnabled() && !window_->Actions().convert->isEnabled();
            if (whileRunning)
                whileRunning();
        });
        QTest::mouseClick(window_->ConvertButton(), Qt::LeftButton);
        // Checking the count first avoids waiting 240 seconds for a signal already caught; a
        // timeout makes the result false.
        const bool done = ended.count() > 0 || ended.wait(240000);
        // The lambda captures locals by reference, so it must be disconnected before they go; a
        // later ConversionStarted would otherwise write into a dead frame.
        disconnect(window_.get(), &TMainWindow::ConversionStarted, this, nullptr);
        return done && waitShown && mainDisabled;
    }

private slots:
    // Every test starts with the window open and an empty out_ under the test home; cleanup closes
    // the window again.
    void init() {
        QVERIFY(Open());
        out_ = home_->Home() / "out";
        fs::create_directories(out_);
    }
    void cleanup() { Close(); }

    // Two inputs must give a two-page PDF that both tools accept, and the folder it went to must
    // be opened exactly once.
    void convertNowWritesAPdfThatQpdfAccepts() {
        window_->AddCommandLineFiles({TestImage("jpeg/pillow__hopper.jpg").string(),
                                      TestImage("png/pngsuite__basi2c08.png").string()});
        QVERIFY(WaitForAdding(*window_));
        const fs::path pdf = out_ / "album.pdf";
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(pdf));
        QVERIFY(ConvertAndWait());
        // After the end, the wait window is gone, and both the window and Convert are usable
        // again.
        QVERIFY(!window_->WaitDialog());
        QVERIFY(window_->centralWidget()->isEnabled());
        QVERIFY(window_->Actions().convert->isEnabled());
        QVERIFY(dialogs_->errors.empty());
        QVERIFY(fs::is_regular_file(pdf));
        QCOMPARE(FilesIn(out_).size(), std::size_t{1}); // no temporary file left
        QString report;
        QCOMPARE(RunTool("qpdf", {"--check", Q(pdf)}, &report), 0);
        QCOMPARE(RunTool("pdfinfo", {Q(pdf)}, &report), 0);
        // The newline keeps a count such as 20 from matching.
        QVERIFY2(report.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(report));
        // The folder the PDF went to is opened through the desktop.
        QCOMPARE(dialogs_->opened.size(), std::size_t{1});
        QCOMPARE(dialogs_->opened.front(), QUrl::fromLocalFile(Q(out_)));
    }

    // Ticked on the Layout page, the JPEG goes into the PDF as it is, at its own pixel size.
    void keepFullResolutionFromTheLayoutPage() {
        const fs::path photo = TestImage("jpeg/twelvemonkeys__Landscape_5.jpg");
        window_->AddCommandLineFiles({photo.string()});
        QVERIFY(WaitForAdding(*window_));
        window_->findChild<QCheckBox*>("ItemFullResolution")->setChecked(true);
        const fs::path pdf = out_ / "full.pdf";
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(pdf));
        QVERIFY(ConvertAndWait());
        QVERIFY(dialogs_->errors.empty());
        QString list;
        QCOMPARE(RunTool("pdfimages", {"-list", Q(pdf)}, &list), 0);
        // These are pdfimages -list columns: width 1200, height 1800, colour space rgb, 3
        // components, 8 bits, jpeg encoding.
        QVERIFY2(list.contains(QRegularExpression(R"(image\s+1200\s+1800\s+rgb\s+3\s+8\s+jpeg)")),
                 qPrintable(list));
    }

    void returnKeyConvertsIntoTheDefaultPlace() {
        window_->AddCommandLineFiles({TestImage("jpeg/pillow__hopper.jpg").string(),
                                      TestImage("png/pngsuite__basi2c08.png").string()});
        QVERIFY(WaitForAdding(*window_));
        QSignalSpy ended(window_.get(), &TMainWindow::ConversionEnded);
        // No save path is typed here. Return on the grid converts, and the result is looked for in
        // the home folder's "My PDF", checked for count and extension only.
        QTest::keyClick(window_->findChild<QAbstractItemView*>("gridImages"), Qt::Key_Return);
        QVERIFY(ended.count() > 0 || ended.wait(240000));
        const std::vector<fs::path> written = FilesIn(home_->Home() / "My PDF");
        QCOMPARE(written.size(), std::size_t{1});
        QCOMPARE(written.front().extension(), fs::path(".pdf"));
        QCOMPARE(RunTool("qpdf", {"--check", Q(written.front())}), 0);
    }

    void cancelLeavesNoFile() {
        // Forty copies of one image make the run long enough for a cancel to land part way
        // through.
        std::vector<std::string> many(40, TestImage("jpeg/pillow__hopper.jpg").string());
        window_->AddCommandLineFiles(many);
        QVERIFY(WaitForAdding(*window_));
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(out_ / "big.pdf"));
        QVERIFY(ConvertAndWait([this] {
            // Cancel as soon as the first image is under way.
            connect(&window_->Runner(), &TConversionRunner::Progress, this, [this] {
                if (TWaitDialog* w = window_->WaitDialog(); w && w->CancelButton()->isEnabled())
                    QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
            });
        }));
        // Dropped here so that later Progress signals of the same runner do nothing more.
        disconnect(&window_->Runner(), &TConversionRunner::Progress, this, nullptr);
        QCOMPARE(int(window_->Runner().Result().outcome), int(TConversionOutcome::coCancelled));
        // No partial PDF and no temporary file may remain after a cancel.
        QVERIFY(FilesIn(out_).empty());
        QVERIFY(dialogs_->errors.empty());
        QVERIFY(dialogs_->opened.empty());
        QVERIFY(window_->centralWidget()->isEnabled());
    }

    void overwriteQuestionIsAskedOnTheGuiThread() {
        const fs::path pdf = out_ / "kept.pdf";
        std::ofstream(pdf) << "older";
        window_->AddCommandLineFiles({TestImage("jpeg/pillow__hopper.jpg").string()});
        QVERIFY(WaitForAdding(*window_));
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(pdf));
        window_->findChild<QComboBox*>("cmbSamename")->setCurrentIndex(2); // Confirmation
        // Answered No first, so the old content must survive; then Yes, and the second run must
        // replace the file with a valid PDF.
        dialogs_->overwriteAnswer = false;
        QVERIFY(ConvertAndWait());
        QCOMPARE(dialogs_->overwriteAsked, 1);
        QVERIFY(dialogs_->overwriteAskedOnGuiThread);
        // The question quotes the full output path in exactly this wording.
        QCOMPARE(
            dialogs_->overwriteText,
            QString("File \"%1\" already exists. Do you want to overwrite this file?").arg(Q(pdf)));
        std::ifstream in(pdf);
        // Read back whole: the file still holds exactly what was there before.
        QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}), std::string("older"));

        dialogs_->overwriteAnswer = true;
        QVERIFY(ConvertAndWait());
        QCOMPARE(RunTool("qpdf", {"--check", Q(pdf)}), 0);
    }

    // The last image cannot be read: the question names it, and Cancel writes nothing even
    // though every other image is laid out already.
    void failureNamesTheFileAndLeavesNothing() {
        const fs::path broken = CutJpeg("broken.jpg");
        window_->Images().Add({TestImage("jpeg/pillow__hopper.jpg"), broken});
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(out_ / "x.pdf"));
        // The single scripted answer cancels the run at the first question.
        dialogs_->skipAnswers = {TSkipAnswer::saCancel};
        QVERIFY(ConvertAndWait());
        QCOMPARE(dialogs_->skipAsked.size(), std::size_t{1});
        QCOMPARE(dialogs_->skipAsked.front().first, Q(broken));
        // Each recorded question pairs the file with a second text, which must not be empty.
        QVERIFY(!dialogs_->skipAsked.front().second.isEmpty());
        // The outcome is cancelled even though the first image was fine.
        QCOMPARE(int(window_->Runner().Result().outcome), int(TConversionOutcome::coCancelled));
        QVERIFY(dialogs_->errors.empty());
        QVERIFY(dialogs_->warnings.empty());
        QVERIFY(FilesIn(out_).empty());
        QVERIFY(dialogs_->opened.empty());
    }

    // A broken JPEG and a PNG that is none among good images: each answer to the question.
    void unreadableImagesAreSkippedOnlyWhenTheUserSaysSo_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("pages"); // 0: nothing written
        const int skip = int(TSkipAnswer::saSkip), all = int(TSkipAnswer::saSkipAll),
                  cancel = int(TSkipAnswer::saCancel);
        // Five images, with the unreadable ones in places 2 and 4. Skipping both leaves 3 pages,
        // Skip All answers once for both, and any Cancel writes nothing.
        QTest::newRow("skip each") << QList<int>{skip, skip} << 2 << 3;
        QTest::newRow("skip all") << QList<int>{all} << 1 << 3;
        QTest::newRow("cancel") << QList<int>{cancel} << 1 << 0;
        QTest::newRow("skip, then cancel") << QList<int>{skip, cancel} << 2 << 0;
    }
    void unreadableImagesAreSkippedOnlyWhenTheUserSaysSo() {
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(int, pages);
        // cut and fake sit second and fourth in the list, so the questions come in that order,
        // matching `unreadable` below.
        const fs::path cut = CutJpeg("cut.jpg"), fake = home_->Home() / "fake.png";
        std::ofstream(fake) << "not a picture at all";
        window_->Images().Add({TestImage("jpeg/pillow__hopper.jpg"), cut,
                               TestImage("png/pngsuite__basi2c08.png"), fake,
                               TestImage("png/pngsuite__z06n2c08.png")});
        const fs::path pdf = out_ / "rest.pdf";
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(pdf));
        // One scripted answer per expected question, in the order asked.
        for (int a : answers)
            dialogs_->skipAnswers.push_back(TSkipAnswer(a));
        QVERIFY(ConvertAndWait());

        QCOMPARE(int(dialogs_->skipAsked.size()), questions);
        QVERIFY(dialogs_->skipAskedOnGuiThread);
        const fs::path unreadable[] = {cut, fake};
        // Only as many files as questions are checked, so a row that cancels at once checks only
        // cut.
        for (int i = 0; i < questions; ++i) {
            QCOMPARE(dialogs_->skipAsked[std::size_t(i)].first, Q(unreadable[i]));
            QVERIFY(!dialogs_->skipAsked[std::size_t(i)].second.isEmpty());
        }
        QVERIFY(dialogs_->errors.empty());
        if (pages == 0) {
            // A cancelled run writes nothing, shows no warning and opens no folder.
            QCOMPARE(int(window_->Runner().Result().outcome), int(TConversionOutcome::coCancelled));
            QVERIFY(FilesIn(out_).empty());
            QVERIFY(dialogs_->warnings.empty());
            QVERIFY(dialogs_->opened.empty());
            return;
        }
        QCOMPARE(FilesIn(out_), std::vector<fs::path>{pdf});
        QString report;
        QCOMPARE(RunTool("qpdf", {"--check", Q(pdf)}, &report), 0);
        QCOMPARE(RunTool("pdfinfo", {Q(pdf)}, &report), 0);
        QVERIFY2(report.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages))),
                 qPrintable(report));
        // The completion message names both files left out.
        QCOMPARE(dialogs_->warnings.size(), std::size_t{1});
        const QString& text = dialogs_->warnings.front().text;
        QVERIFY2(text.startsWith("These images could not be read and were left out:"),
                 qPrintable(text));
        // Each left-out file is named by its path followed by a colon and a space.
        QVERIFY2(text.contains(Q(cut) + ": ") && text.contains(Q(fake) + ": "), qPrintable(text));
    }

    // Skipping the only images there are leaves nothing to write, and the user is told so.
    void skippingEveryImageWritesNothingAndSaysSo() {
        window_->Images().Add({CutJpeg("one.jpg"), CutJpeg("two.jpg")});
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(out_ / "none.pdf"));
        // Both images are unreadable, so one Skip All answers everything and leaves no page.
        dialogs_->skipAnswers = {TSkipAnswer::saSkipAll};
        QVERIFY(ConvertAndWait());
        QCOMPARE(dialogs_->skipAsked.size(), std::size_t{1});
        QCOMPARE(dialogs_->errors.size(), std::size_t{1});
        QVERIFY2(dialogs_->errors.front().text.contains("nothing was written"),
                 qPrintable(dialogs_->errors.front().text));
        // Having nothing to write yields one error saying so, no file and no opened folder.
        QVERIFY(FilesIn(out_).empty());
        QVERIFY(dialogs_->opened.empty());
    }

    // The wait window is built on its own here, without a conversion.
    void waitWindowShowsProgressAndCannotBeDismissed() {
        TWaitDialog wait(window_.get());
        QCOMPARE(wait.windowTitle(), QString("Please wait..."));
        // The window has a fixed size of 553 by 131, and Escape must not close it.
        QCOMPARE(wait.size(), QSize(553, 131));
        wait.show();
        QSignalSpy cancelled(&wait, &TWaitDialog::CancelRequested);
        QTest::keyClick(&wait, Qt::Key_Escape);
        QVERIFY(wait.isVisible());
        // The arguments map to image 3 of 10, document 1, page 2.
        wait.ShowProgress(3, 10, 1, 2);
        QCOMPARE(wait.findChild<QLabel*>("lblProgress")->text(),
                 QString("Image 3 of 10, document 1, page 2"));
        wait.ShowRecognition(3, 10);
        QCOMPARE(wait.findChild<QLabel*>("lblProgress")->text(),
                 QString("Recognising text in image 3 of 10"));
        QTest::mouseClick(wait.CancelButton(), Qt::LeftButton);
        QCOMPARE(cancelled.count(), 1);
        // One click emits once and disables Cancel, so the request cannot be repeated.
        QVERIFY(!wait.CancelButton()->isEnabled());
    }

    void closingWhileConvertingStopsFirstAndLeavesNoFile() {
        std::vector<std::string> many(40, TestImage("jpeg/pillow__hopper.jpg").string());
        window_->AddCommandLineFiles(many);
        QVERIFY(WaitForAdding(*window_));
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(out_ / "big.pdf"));
        // Closing mid-run is refused at that moment; the window is hidden by the time the
        // conversion has ended, and the stopped run leaves out_ empty.
        QVERIFY(ConvertAndWait([this] { QVERIFY(!window_->close()); }));
        QVERIFY(!window_->isVisible());
        QVERIFY(FilesIn(out_).empty());
    }

    void outputOverAnInputImageIsRefused() {
        const fs::path image = out_ / "photo.jpg";
        fs::copy_file(TestImage("jpeg/pillow__hopper.jpg"), image);
        const auto before = fs::file_size(image);
        window_->AddCommandLineFiles({image.string()});
        QVERIFY(WaitForAdding(*window_));
        // The output path is the input image itself.
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(image));
        QVERIFY(ConvertAndWait());
        QCOMPARE(dialogs_->errors.size(), std::size_t{1});
        QVERIFY(dialogs_->errors.front().text.contains("photo.jpg"));
        // The refusal must leave the image untouched, with no other file beside it.
        QCOMPARE(fs::file_size(image), before);
        QCOMPARE(FilesIn(out_).size(), std::size_t{1});
    }

    void imageReadWithWarningsIsConvertedAndTheWarningShown() {
        // A truncated JPEG still converts: no error, one warning naming the file, and a valid PDF.
        window_->Images().Add({TestImage("jpeg/pillow__truncated_jpeg.jpg")});
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(out_ / "cut.pdf"));
        QVERIFY(ConvertAndWait());
        QVERIFY(dialogs_->errors.empty());
        QCOMPARE(dialogs_->warnings.size(), std::size_t{1});
        QVERIFY(dialogs_->warnings.front().text.contains("pillow__truncated_jpeg.jpg"));
        QCOMPARE(RunTool("qpdf", {"--check", Q(out_ / "cut.pdf")}), 0);
    }

    void mismatchedPasswordsStopBeforeStarting() {
        window_->AddCommandLineFiles({TestImage("jpeg/pillow__hopper.jpg").string()});
        QVERIFY(WaitForAdding(*window_));
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(out_ / "locked.pdf"));
        window_->findChild<QCheckBox*>("chkEnabledPassword")->setChecked(true);
        window_->findChild<QCheckBox*>("chkOpenPassword")->setChecked(true);
        window_->findChild<QLineEdit*>("edtOpenPassword")->setText("alpha");
        window_->findChild<QLineEdit*>("edtRepeatPassword")->setText("beta");
        // The passwords differ, so the click must be refused before any conversion starts, with an
        // error that does not echo the typed password.
        QSignalSpy started(window_.get(), &TMainWindow::ConversionStarted);
        QTest::mouseClick(window_->ConvertButton(), Qt::LeftButton);
        QCOMPARE(started.count(), 0);
        QCOMPARE(dialogs_->errors.size(), std::size_t{1});
        QVERIFY(!dialogs_->errors.front().text.contains("alpha"));
        QVERIFY(FilesIn(out_).empty());
    }

    // "PDF/A-2b (for archiving)" on the General page: the PDF identifies itself as PDF/A-2b
    // and carries the output intent; with password protection the conversion is refused
    // with a message and writes nothing.
    void pdfaFromTheGeneralPageAndNeverEncrypted() {
        window_->AddCommandLineFiles({TestImage("jpeg/pillow__hopper.jpg").string()});
        QVERIFY(WaitForAdding(*window_));
        window_->findChild<QCheckBox*>("chkPdfA")->setChecked(true);
        // PDF/A is ticked with no password set, so this run must convert cleanly.
        window_->findChild<QLineEdit*>("edtSavePath")->setText(Q(out_ / "archive.pdf"));
        QVERIFY(ConvertAndWait());
        QVERIFY(dialogs_->errors.empty());
        QCOMPARE(RunTool("qpdf", {"--check", Q(out_ / "archive.pdf")}), 0);
        std::ifstream in(out_ / "archive.pdf", std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        // rfind from position 0 checks that the file starts with this header.
        QVERIFY(bytes.rfind("%PDF-1.7", 0) == 0);
        // Both the XMP PDF/A part number and the output intent subtype GTS_PDFA1 must be present.
        QVERIFY(bytes.find("<pdfaid:part>2</pdfaid:part>") != std::string::npos);
        QVERIFY(bytes.find("/GTS_PDFA1") != std::string::npos);

        // Removed so that the emptiness check below proves the refused run wrote nothing.
        fs::remove(out_ / "archive.pdf");
        window_->findChild<QCheckBox*>("chkEnabledPassword")->setChecked(true);
        window_->findChild<QCheckBox*>("chkOpenPassword")->setChecked(true);
        window_->findChild<QLineEdit*>("edtOpenPassword")->setText("alpha");
        // Both passwords match, so the PDF/A conflict is the only reason left to refuse.
        window_->findChild<QLineEdit*>("edtRepeatPassword")->setText("alpha");
        // Refused on the click, before a conversion starts.
        QSignalSpy started(window_.get(), &TMainWindow::ConversionStarted);
        QTest::mouseClick(window_->ConvertButton(), Qt::LeftButton);
        QCOMPARE(started.count(), 0);
        QCOMPARE(dialogs_->errors.size(), std::size_t{1});
        QVERIFY(dialogs_->errors.front().text.contains("PDF/A-2b cannot be password protected"));
        QVERIFY(FilesIn(out_).empty());
    }
};

// The .moc include below is needed because the Q_OBJECT test class is declared in this source
// file.
QTEST_MAIN(TAppConversionTest)
#include "app_conversion_test.moc"
