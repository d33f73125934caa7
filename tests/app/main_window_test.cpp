// The real window on the offscreen platform: views, navigator, commands and profiles.
#include "app/navigator.h"
#include "app_test_support.h"
#include "conversion/profile_file.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <fstream>

using namespace zembrask::app;
using namespace zembrask::app::test;
using namespace zembrask::conversion;
namespace fs = std::filesystem;

namespace {

// Plain recursive findChild under the given widget. It returns null when no child has that name.
template <class T>
T* Control(QWidget* window, const char* name) {
    return window->findChild<T*>(name);
}

// Binary mode writes the text byte for byte, with no newline translation. The temporary stream is
// flushed and closed at the end of the statement.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Reads the whole file through stream iterators. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Clears first so the typing replaces the old text. The text is typed key by key so the edit's
// edit signals fire as for a user, which setText would not do.
void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

// Each test gets a freshly shown window in init and closes it in cleanup. The dialogs_ stub
// supplies the answers to file and folder dialogs and records every message box, URL and filter,
// so no modal dialog blocks a test.
class TMainWindowTest : public TWindowTest {
    Q_OBJECT

    QWidget* W() { return window_.get(); }

private slots:
    // Unlike the image output test, a window that cannot be shown fails here.
    void init() { QVERIFY(Open()); }
    void cleanup() { Close(); }

    // The expected sizes are the central widget's width and the window height without the menu
    // bar.
    void frameAndStartUpProfile() {
        QCOMPARE(window_->windowTitle(), QString("Zembrask"));
        QCOMPARE(window_->centralWidget()->width(), 764);
        QCOMPARE(window_->height() - window_->menuBar()->height(), 628);
        QCOMPARE(window_->minimumSize(), window_->size()); // starts at its smallest
        // On first start the window creates default.xml under Documents/Zembrask and makes it the
        // current profile.
        const fs::path profile = home_->Documents() / "Zembrask" / "default.xml";
        QVERIFY(fs::is_regular_file(profile));
        QCOMPARE(window_->ProfilePath(), profile);
        QCOMPARE(window_->Notebook()->currentIndex(), int(piGeneral));
        QVERIFY(window_->Navigator()->Link(piGeneral)->font().bold());
        QVERIFY(!window_->SettingsViewShown()); // the image list comes first
        // The default output path is "My PDF" in the home folder, in single-file mode with A4
        // pages.
        QCOMPARE(Control<QLineEdit>(W(), "edtSavePath")->text(),
                 QString::fromStdString((home_->Home() / "My PDF").string()));
        QVERIFY(Control<QRadioButton>(W(), "rdSinglePDF")->isChecked());
        QCOMPARE(Control<QComboBox>(W(), "cmbPredefined")->currentText(), QString("A4"));
        QVERIFY(window_->ConvertButton()->isDefault());
    }

    // A second start must reopen the same default profile and not rewrite it with defaults. The
    // title saved before the restart comes back in the control.
    void aSecondStartKeepsTheUsersDefaultProfile() {
        const fs::path profile = window_->ProfilePath();
        window_->Settings().SetTitle("kept");
        window_->Settings().SetAddInfo(true);
        window_->Actions().saveProfile->trigger();
        // The first window is destroyed before the second is shown, so only one window exists at a
        // time.
        window_.reset();
        window_ = ShownWindow(*dialogs_);
        QCOMPARE(window_->ProfilePath(), profile);
        QCOMPARE(Control<QLineEdit>(W(), "edtTitle")->text(), QString("kept"));
    }

    // The view button's text names the view it will switch to. The showImages and showSettings
    // actions stay checked in step with the view on screen.
    void viewToggle() {
        QPushButton* button = window_->ViewButton();
        QCOMPARE(button->text(), QString("Settings"));
        QVERIFY(Control<QAbstractItemView>(W(), "gridImages")->isVisible());
        QVERIFY(!window_->Notebook()->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(window_->SettingsViewShown());
        QCOMPARE(button->text(), QString("Images"));
        QVERIFY(window_->Notebook()->isVisible());
        QVERIFY(window_->Navigator()->isVisible());
        QVERIFY(!Control<QAbstractItemView>(W(), "gridImages")->isVisible());
        QVERIFY(window_->Actions().showSettings->isChecked());
        QVERIFY(!window_->Actions().showImages->isChecked());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!window_->SettingsViewShown());
        QCOMPARE(button->text(), QString("Settings"));
        QVERIFY(window_->Actions().showImages->isChecked());
        // The menu action switches views just as the button does.
        window_->Actions().showSettings->trigger();
        QVERIFY(window_->SettingsViewShown());
    }

    void navigatorShowsPageAndMovesTheBoldLink() {
        window_->ShowSettingsView();
        TNavigator* nav = window_->Navigator();
        // General is last, so the loop leaves the starting page and also returns to it.
        const std::pair<int, const char*> pages[] = {
            {piPage, "Page Settings"},           {piLayout, "Layout Settings"},
            {piWatermark, "Watermark Settings"}, {piSecurity, "Security Settings"},
            {piRecognition, "Text Recognition"}, {piGeneral, "General Settings"}};
        int previous = piGeneral;
        for (const auto& [page, title] : pages) {
            QTest::mouseClick(nav->Link(page), Qt::LeftButton);
            QCOMPARE(window_->Notebook()->currentIndex(), page);
            QVERIFY(nav->Link(page)->font().bold());
            if (previous != page)
                QVERIFY(!nav->Link(previous)->font().bold());
            // The search runs under the current page only, so another page's pageTitle label
            // cannot match.
            auto* heading = window_->Notebook()->currentWidget()->findChild<QLabel*>("pageTitle");
            QVERIFY(heading);
            QCOMPARE(heading->text(), QString(title));
            previous = page;
        }
        // Welcome and Images have no link in the navigator, so Link returns null for them.
        QVERIFY(!nav->Link(piWelcome));
        QVERIFY(!nav->Link(piImages));
    }

    void withoutAProfileNavigationAndAddingAreOff() {
        window_.reset();
        // The window is built but never shown, so its start-up, which finds or creates a profile,
        // has not run. Only New and Open Profile are offered until a profile exists.
        TMainWindow unshown(dialogs_->Make()); // start-up runs when first shown
        QVERIFY(!unshown.Actions().addImages->isEnabled());
        QVERIFY(!unshown.Navigator()->Link(piPage)->isEnabled());
        QVERIFY(!unshown.Actions().saveProfile->isEnabled());
        QVERIFY(!unshown.Actions().saveProfileAs->isEnabled());
        QVERIFY(unshown.Actions().newProfile->isEnabled());
        QVERIFY(unshown.Actions().openProfile->isEnabled());
        QVERIFY(!unshown.ConvertButton()->isEnabled());
    }

    void imageListCommandsFollowTheSelection() {
        const TActions& a = window_->Actions();
        QVERIFY(a.addImages->isEnabled());
        QVERIFY(a.saveProfile->isEnabled() && a.saveProfileAs->isEnabled());
        QVERIFY(!a.clear->isEnabled() && !a.remove->isEnabled());
        QVERIFY(!window_->ConvertButton()->isEnabled());

        const fs::path jpg = TestImage("jpeg/pillow__hopper.jpg");
        const fs::path png = TestImage("png/pngsuite__basi2c08.png");
        // The JPEG is passed twice and both copies are kept, so the list counts 3.
        window_->AddCommandLineFiles({jpg.string(), png.string(), jpg.string()});
        QVERIFY(WaitForAdding(*window_));
        QCOMPARE(window_->Images().Count(), std::size_t{3});
        // Clear needs at least one image, while Remove needs a selected row.
        QVERIFY(a.clear->isEnabled() && !a.remove->isEnabled());
        QVERIFY(window_->ConvertButton()->isEnabled());

        QItemSelectionModel* sel = window_->ImageSelection();
        // The list is jpg, png, jpg. The first move down gives png, jpg, jpg with the selection
        // following to row 1. The second reaches row 2, the last row, so Move Down turns off and
        // Move Up on.
        sel->setCurrentIndex(window_->Images().index(0, 0), QItemSelectionModel::ClearAndSelect);
        QVERIFY(a.remove->isEnabled() && !a.moveUp->isEnabled() && a.moveDown->isEnabled());
        a.moveDown->trigger();
        QCOMPARE(window_->Images().Paths()[1], jpg);
        QCOMPARE(window_->Images().Paths()[0], png);
        QCOMPARE(sel->selectedRows().front().row(), 1);
        a.moveDown->trigger();
        QCOMPARE(sel->selectedRows().front().row(), 2);
        QVERIFY(a.moveUp->isEnabled() && !a.moveDown->isEnabled());

        // With the grid focused, Remove works from the settings view and switches back to the
        // image view.
        window_->ShowSettingsView();
        Control<QAbstractItemView>(W(), "gridImages")->setFocus();
        a.remove->trigger(); // Delete
        QVERIFY(!window_->SettingsViewShown());
        QCOMPARE(window_->Images().Count(), std::size_t{2});
        a.clear->trigger();
        QCOMPARE(window_->Images().Count(), std::size_t{0});
        QVERIFY(!window_->ConvertButton()->isEnabled());
        QVERIFY(!a.clear->isEnabled());
    }

    // The folder argument adds its images in name order, a.jpg before b.png, although b.png was
    // copied first. notes.txt is left out of the list. fake.jpg, whose content is not an image,
    // and the missing file are both named in one warning.
    void commandLineFoldersAndRefusedFiles() {
        const fs::path folder = home_->Home() / "photos";
        fs::create_directories(folder);
        fs::copy_file(TestImage("png/pngsuite__basi2c08.png"), folder / "b.png");
        fs::copy_file(TestImage("jpeg/pillow__hopper.jpg"), folder / "a.jpg");
        WriteFile(folder / "notes.txt", "not an image");
        WriteFile(folder / "fake.jpg", "not a jpeg either");
        window_->AddCommandLineFiles({folder.string(), (home_->Home() / "missing.png").string()});
        QVERIFY(WaitForAdding(*window_));
        QCOMPARE(window_->Images().Paths(),
                 (std::vector<fs::path>{folder / "a.jpg", folder / "b.png"}));
        QCOMPARE(dialogs_->warnings.size(), std::size_t{1});
        const QString text = dialogs_->warnings.front().text;
        QVERIFY2(text.contains("fake.jpg") && text.contains("missing.png"), qPrintable(text));
    }

    void addImagesDialog() {
        // The stub returns this list from the open-files dialog.
        dialogs_->openFilesAnswer = {
            QString::fromStdString(TestImage("jpeg/pillow__hopper.jpg").string())};
        window_->ShowSettingsView();
        window_->Actions().addImages->trigger();
        QVERIFY(WaitForAdding(*window_));
        // Adding images brings the image view back to the front.
        QVERIFY(!window_->SettingsViewShown());
        QCOMPARE(window_->Images().Count(), std::size_t{1});
    }

    // The Text Recognition page offers the installed languages by name and is a view of the
    // settings model both ways.
    void recognitionPageBindsToTheModel() {
        TSettingsModel& m = window_->Settings();
        window_->show(); // the languages are listed when the page is first shown
        window_->ShowSettingsView();
        QTest::mouseClick(window_->Navigator()->Link(piRecognition), Qt::LeftButton);
        auto* enabled = Control<QCheckBox>(W(), "chkTextRecognition");
        auto* languages = Control<QListWidget>(W(), "lstRecognitionLanguages");
        QVERIFY(enabled && languages);
        QStringList names;
        for (int i = 0; i < languages->count(); ++i)
            names << languages->item(i)->text();
        // Recognition languages depend on the host, so an empty list skips the rest.
        if (names.isEmpty())
            QSKIP("no recognition language installed");
        QVERIFY(names.contains("English (eng)"));
        QVERIFY(names.contains("German (deu)"));
        // Recognition starts off, and the language list stays disabled until it is ticked.
        QVERIFY(!m.Settings().recognition.enabled);
        QVERIFY(!languages->isEnabled());
        enabled->click();
        QVERIFY(m.Settings().recognition.enabled);
        QVERIFY(languages->isEnabled());
        for (int i = 0; i < languages->count(); ++i)
            if (languages->item(i)->text() == "German (deu)")
                languages->item(i)->setCheckState(Qt::Checked);
        // Only German was ticked here, yet English is in the result, so English was already
        // selected. The codes are joined with '+'.
        QCOMPARE(m.Settings().recognition.languages, std::string("deu+eng"));
        // The binding also runs from the model to the page: setters on the model update the check
        // boxes.
        m.SetRecognitionTurnUpright(true);
        QVERIFY(Control<QCheckBox>(W(), "chkRecognitionRotate")->isChecked());
        m.SetRecognitionEnabled(false);
        QVERIFY(!enabled->isChecked());
    }

    // New Profile resets the controls listed below to their defaults, keeps the layout row count,
    // and writes the new file at once.
    void newProfileRestoresTheListedDefaults() {
        TSettingsModel& m = window_->Settings();
        window_->ShowSettingsView();
        Control<QRadioButton>(W(), "rdMultiPDF")->click();
        Control<QRadioButton>(W(), "rdCustom")->click();
        m.SetPageUnit(TUnit::unCentimeters);
        m.SetPageWidth(12.7);
        m.SetPageHeight(12.7);
        Control<QRadioButton>(W(), "rdLandscape")->click();
        Control<QCheckBox>(W(), "chkAddInfo")->setChecked(true);
        Type(Control<QLineEdit>(W(), "edtTitle"), "Holiday");
        Control<QCheckBox>(W(), "chkEnabledPassword")->setChecked(true);
        Control<QRadioButton>(W(), "rdAES256")->click();
        Control<QSpinBox>(W(), "ItemRowcount")->setValue(3);
        QCOMPARE(m.Settings().page.unit, TUnit::unCentimeters);

        // The name is chosen without an extension, and the profile is written with ".xml" added.
        const fs::path chosen = home_->Home() / "fresh";
        dialogs_->saveAnswers = {QString::fromStdString(chosen.string())};
        window_->Actions().newProfile->trigger();

        const fs::path file = home_->Home() / "fresh.xml";
        QCOMPARE(window_->ProfilePath(), file);
        QVERIFY(fs::is_regular_file(file));
        QVERIFY(window_->ProjectValid());
        QCOMPARE(window_->Notebook()->currentIndex(), int(piGeneral));
        QVERIFY(Control<QRadioButton>(W(), "rdSinglePDF")->isChecked());
        QCOMPARE(Control<QLineEdit>(W(), "edtSavePath")->text(),
                 QString::fromStdString((home_->Documents() / "Zembrask").string()));
        QVERIFY(Control<QRadioButton>(W(), "rdPredefined")->isChecked());
        QCOMPARE(Control<QComboBox>(W(), "cmbPredefined")->currentText(), QString("A4"));
        QCOMPARE(Control<QComboBox>(W(), "cmbPageunits")->currentText(), QString("Inchs"));
        QVERIFY(Control<QRadioButton>(W(), "rdPortait")->isChecked());
        // A4 in inches is 8.27 by 11.69.
        QCOMPARE(Control<QDoubleSpinBox>(W(), "seWidth")->value(), 8.27);
        QCOMPARE(Control<QDoubleSpinBox>(W(), "seHeight")->value(), 11.69);
        QVERIFY(!Control<QCheckBox>(W(), "chkAddInfo")->isChecked());
        QVERIFY(Control<QLineEdit>(W(), "edtTitle")->text().isEmpty());
        QVERIFY(!Control<QLineEdit>(W(), "edtTitle")->isEnabled());
        QVERIFY(!Control<QCheckBox>(W(), "chkEnabledPassword")->isChecked());
        for (const char* radio : {"rdEncryptNone", "rdAES", "rdARC", "rdAES256"})
            QVERIFY2(!Control<QRadioButton>(W(), radio)->isChecked(), radio);
        QCOMPARE(Control<QSpinBox>(W(), "ItemRowcount")->value(), 3); // kept
        // What was written is what the window shows.
        TSettingsModel reread;
        // Loading the written file back must give the same page and general settings as the model
        // now holds.
        QVERIFY(LoadProfile(file, reread).status == TProfileStatus::psLoaded);
        QCOMPARE(reread.Settings().page, m.Settings().page);
        QCOMPARE(reread.Settings().general, m.Settings().general);
    }

    void newProfileCancelledChangesNothing() {
        const fs::path before = window_->ProfilePath();
        window_->Settings().SetTitle("mine");
        // saveAnswers is empty, so the stub answers the save dialog as cancelled. The path and the
        // typed title both stay.
        window_->Actions().newProfile->trigger(); // no answer: cancelled
        QCOMPARE(window_->ProfilePath(), before);
        QCOMPARE(window_->Settings().Settings().general.title, std::string("mine"));
    }

    void openProfileAppliesItToTheControls() {
        const fs::path file = home_->Home() / "other.xml";
        // From the checks below: OutMode 1 selects the multiple-PDF mode, PageSizeUnit 2
        // millimeters, FileExistMode 2 the third same-name choice, and EncryptAlogrithm 3 AES-256.
        // The "&amp;" entity becomes "&" in the title.
        WriteFile(file, R"(<?xml version="1.0" encoding="UTF-8"?>
<profile>
  <DocInfo><OutMode>1</OutMode><CanAddInfoToDoc>true</CanAddInfoToDoc>
    <DocTitle>Trip &amp; more</DocTitle><FileExistMode>2</FileExistMode></DocInfo>
  <PageSetting><PageSizeMode>1</PageSizeMode><PageSizeUnit>2</PageSizeUnit>
    <PageSizeCustWidth>209.98</PageSizeCustWidth><PageSizeCustHeight>296.81</PageSizeCustHeight>
    <PageOrientation>0</PageOrientation></PageSetting>
  <PageLayout><PageRowCount>2</PageRowCount><PageColumnCount>3</PageColumnCount>
    <ImageFullResolution>true</ImageFullResolution></PageLayout>
  <Security><EnabledPassword>true</EnabledPassword><RequirePassword>true</RequirePassword>
    <OpenPassword>pw</OpenPassword><EncryptAlogrithm>3</EncryptAlogrithm></Security>
</profile>)");
        // Starting on the Security page shows that opening a profile returns to General and moves
        // the bold link there.
        window_->ShowPage(piSecurity);
        dialogs_->openAnswers = {QString::fromStdString(file.string())};
        window_->Actions().openProfile->trigger();

        QCOMPARE(window_->ProfilePath(), file);
        QCOMPARE(window_->Notebook()->currentIndex(), int(piGeneral));
        QVERIFY(window_->Navigator()->Link(piGeneral)->font().bold());
        QVERIFY(!window_->Navigator()->Link(piSecurity)->font().bold());
        QVERIFY(Control<QRadioButton>(W(), "rdMultiPDF")->isChecked());
        QCOMPARE(Control<QLineEdit>(W(), "edtTitle")->text(), QString("Trip & more"));
        QVERIFY(Control<QLineEdit>(W(), "edtTitle")->isEnabled());
        QCOMPARE(Control<QComboBox>(W(), "cmbSamename")->currentIndex(), 2);
        QVERIFY(Control<QRadioButton>(W(), "rdCustom")->isChecked());
        QVERIFY(!Control<QComboBox>(W(), "cmbPredefined")->isEnabled());
        QCOMPARE(Control<QComboBox>(W(), "cmbPageunits")->currentText(), QString("Millimeters"));
        QCOMPARE(Control<QDoubleSpinBox>(W(), "seWidth")->value(), 209.98);
        QCOMPARE(Control<QDoubleSpinBox>(W(), "seHeight")->value(), 296.81);
        QCOMPARE(Control<QSpinBox>(W(), "ItemRowcount")->value(), 2);
        QCOMPARE(Control<QSpinBox>(W(), "ItemColumncount")->value(), 3);
        QVERIFY(!Control<QSpinBox>(W(), "ItemRowcount")->isEnabled()); // individual output
        QVERIFY(Control<QCheckBox>(W(), "ItemFullResolution")->isChecked());
        QVERIFY(Control<QRadioButton>(W(), "rdAES256")->isChecked());
        QCOMPARE(Control<QLineEdit>(W(), "edtOpenPassword")->text(), QString("pw"));
        // Only the open password is filled from the file, and the repeat field stays empty.
        QVERIFY(Control<QLineEdit>(W(), "edtRepeatPassword")->text().isEmpty());
        QVERIFY(Control<QLineEdit>(W(), "edtOpenPassword")->isEnabled());
    }

    // The XML is cut off, so loading fails. One error box names the file, and the current profile
    // path stays unchanged.
    void unreadableProfileIsReportedAndChangesNothing() {
        const fs::path before = window_->ProfilePath();
        const fs::path file = home_->Home() / "broken.xml";
        WriteFile(file, "<profile><DocInfo>");
        dialogs_->openAnswers = {QString::fromStdString(file.string())};
        window_->Actions().openProfile->trigger();
        QCOMPARE(window_->ProfilePath(), before);
        QCOMPARE(dialogs_->errors.size(), std::size_t{1});
        QVERIFY(dialogs_->errors.front().text.contains("broken.xml"));
    }

    // Changes controls on every page, saves a copy with Save As, then loads it into a separate
    // model and compares it section by section with the window's settings.
    void saveWritesWhatTheLoaderReadsBackEqual() {
        window_->ShowSettingsView();
        Control<QRadioButton>(W(), "rdMultiPDF")->click();
        Control<QComboBox>(W(), "cmbSamename")->setCurrentIndex(1);
        Control<QCheckBox>(W(), "chkSuccOpenFolder")->setChecked(false);
        Control<QCheckBox>(W(), "chkAddInfo")->setChecked(true);
        // A non-ASCII letter and XML special characters test that the written profile escapes and
        // encodes them so they read back equal.
        Type(Control<QLineEdit>(W(), "edtAuthor"), "Ann Ö");
        Type(Control<QLineEdit>(W(), "edtKeywords"), "a, b <c>");
        Control<QComboBox>(W(), "cmbPredefined")->setCurrentIndex(20);
        emit Control<QComboBox>(W(), "cmbPredefined")->activated(20); // Ledger
        Control<QComboBox>(W(), "cmbPageunits")->setCurrentIndex(1);
        emit Control<QComboBox>(W(), "cmbPageunits")->activated(1);
        Control<QRadioButton>(W(), "rdLandscape")->click();
        Control<QSpinBox>(W(), "seResolution")->setValue(150);
        Control<QSpinBox>(W(), "seScale")->setValue(80);
        Control<QSpinBox>(W(), "ItemColumncount")->setValue(4);
        Control<QSpinBox>(W(), "ItemAroundSpace")->setValue(12);
        Control<QCheckBox>(W(), "itemAutoFit")->setChecked(false);
        Control<QCheckBox>(W(), "ItemSplitFrame")->setChecked(false);
        Control<QCheckBox>(W(), "ItemFullResolution")->setChecked(true);
        Control<QCheckBox>(W(), "chkEnabledPassword")->setChecked(true);
        Control<QCheckBox>(W(), "chkRequirePermission")->setChecked(true);
        Control<QCheckBox>(W(), "chkEnabledPrintDoc")->setChecked(true);
        Control<QRadioButton>(W(), "rdARC")->click();
        Type(Control<QLineEdit>(W(), "edtPermissionpass"), "secret");

        const fs::path earlier = window_->ProfilePath();
        const fs::path copy = home_->Home() / "copy";
        dialogs_->saveAnswers = {QString::fromStdString(copy.string())};
        window_->Actions().saveProfileAs->trigger();
        // Save As reports success in exactly one information box and offers the profile filter in
        // its save dialog.
        QCOMPARE(dialogs_->informations.size(), std::size_t{1});
        QCOMPARE(dialogs_->informations.front().caption, QString("Save file"));
        QCOMPARE(dialogs_->informations.front().text, QString("File is saved successfully!"));
        QCOMPARE(dialogs_->saveFilters.front(), QString("Coverter Profile (*.xml)"));
        QCOMPARE(window_->ProfilePath(), earlier); // Save As keeps the current profile

        TSettingsModel reread;
        QVERIFY(LoadProfile(home_->Home() / "copy.xml", reread).status == TProfileStatus::psLoaded);
        TConversionSettings expected = window_->Settings().Settings();
        expected.security.permissionPassword.clear(); // never written to a file
        expected.security.permissionPasswordRepeat.clear();
        QCOMPARE(reread.Settings().general, expected.general);
        QCOMPARE(reread.Settings().page, expected.page);
        QCOMPARE(reread.Settings().layout, expected.layout);
        QVERIFY(reread.Settings().layout.fullResolution);
        QCOMPARE(reread.Settings().security, expected.security);
        // The raw bytes are searched too, so the permission password is not in the file as plain
        // text.
        QVERIFY(ReadFile(home_->Home() / "copy.xml").find("secret") == std::string::npos);

        // Save Profile still goes to the earlier file.
        window_->Actions().saveProfile->trigger();
        TSettingsModel current;
        QVERIFY(LoadProfile(earlier, current).status == TProfileStatus::psLoaded);
        QCOMPARE(current.Settings().page, expected.page);
    }

    void enablingRulesOnThePages() {
        window_->ShowSettingsView();
        auto* rows = Control<QSpinBox>(W(), "ItemRowcount");
        auto* cols = Control<QSpinBox>(W(), "ItemColumncount");
        QVERIFY(rows->isEnabled() && cols->isEnabled());
        // Multiple output turns off rows and columns. They are checked from the Layout page, where
        // they live.
        Control<QRadioButton>(W(), "rdMultiPDF")->click();
        QTest::mouseClick(window_->Navigator()->Link(piLayout), Qt::LeftButton);
        QVERIFY(!rows->isEnabled() && !cols->isEnabled());
        QTest::mouseClick(window_->Navigator()->Link(piGeneral), Qt::LeftButton);
        Control<QRadioButton>(W(), "rdSinglePDF")->click();
        QVERIFY(rows->isEnabled() && cols->isEnabled());

        auto* info = Control<QCheckBox>(W(), "chkAddInfo");
        for (const char* edit : {"edtTitle", "edtSubject", "edtAuthor", "edtKeywords"})
            QVERIFY(!Control<QLineEdit>(W(), edit)->isEnabled());
        info->click();
        for (const char* edit : {"edtTitle", "edtSubject", "edtAuthor", "edtKeywords"})
            QVERIFY(Control<QLineEdit>(W(), edit)->isEnabled());

        QTest::mouseClick(window_->Navigator()->Link(piPage), Qt::LeftButton);
        Control<QRadioButton>(W(), "rdCustom")->click();
        QVERIFY(!Control<QComboBox>(W(), "cmbPredefined")->isEnabled());
        QVERIFY(Control<QDoubleSpinBox>(W(), "seWidth")->isEnabled());

        QTest::mouseClick(window_->Navigator()->Link(piSecurity), Qt::LeftButton);
        auto enabled = [this](const char* name) {
            return Control<QWidget>(W(), name)->isEnabled();
        };
        // Every security control starts disabled until the password check box is ticked.
        const char* all[] = {"chkOpenPassword",   "edtOpenPassword",
                             "edtRepeatPassword", "chkRequirePermission",
                             "edtPermissionpass", "edtRepeatpermission",
                             "chkEnabledcopy",    "chkEnabledPrintDoc",
                             "rdEncryptNone",     "rdAES256"};
        for (const char* name : all)
            QVERIFY2(!enabled(name), name);
        Control<QCheckBox>(W(), "chkEnabledPassword")->click();
        QVERIFY(enabled("chkOpenPassword") && enabled("chkRequirePermission"));
        QVERIFY(enabled("rdEncryptNone") && enabled("rdAES256"));
        // The master box enables only the two sub check boxes and the algorithm radios. Each field
        // under a sub box waits for that box.
        QVERIFY(!enabled("edtOpenPassword") && !enabled("chkEnabledcopy"));
        Control<QCheckBox>(W(), "chkOpenPassword")->click();
        QVERIFY(enabled("edtOpenPassword") && enabled("edtRepeatPassword"));
        QVERIFY(!enabled("edtPermissionpass"));
        Control<QCheckBox>(W(), "chkRequirePermission")->click();
        QVERIFY(enabled("edtPermissionpass") && enabled("chkEnabledcopy") &&
                enabled("chkEnabledPrintDoc"));
        // The security page carries a note about weak algorithms.
        QVERIFY(Control<QLabel>(W(), "lblWeakAlgorithms")->text().contains("weak"));
    }

    // Switching units converts the A4 size: 21.00 by 29.68 in centimeters and 210.00 by 296.80 in
    // millimeters. The width's maximum becomes 1117.16 in millimeters.
    void pageUnitRoundTripShowsTheListedValues() {
        window_->ShowSettingsView();
        auto* unit = Control<QComboBox>(W(), "cmbPageunits");
        unit->setCurrentIndex(1);
        emit unit->activated(1);
        QCOMPARE(Control<QDoubleSpinBox>(W(), "seWidth")->value(), 21.00);
        QCOMPARE(Control<QDoubleSpinBox>(W(), "seHeight")->value(), 29.68);
        unit->setCurrentIndex(2);
        emit unit->activated(2);
        QCOMPARE(Control<QDoubleSpinBox>(W(), "seWidth")->value(), 210.00);
        QCOMPARE(Control<QDoubleSpinBox>(W(), "seHeight")->value(), 296.80);
        QCOMPARE(Control<QDoubleSpinBox>(W(), "seWidth")->maximum(), 1117.16);
    }

    // In single-file mode the path command asks for a file with a PDF filter. In multiple mode it
    // asks for a folder, so no second save filter is recorded.
    void outputPathDialogFollowsTheOutputMode() {
        window_->ShowSettingsView();
        const QString file = QString::fromStdString((home_->Home() / "album.pdf").string());
        dialogs_->saveAnswers = {file};
        window_->Actions().savePdfPath->trigger();
        QCOMPARE(dialogs_->saveFilters.back(), QString("PDF Document (*.pdf)"));
        QCOMPARE(Control<QLineEdit>(W(), "edtSavePath")->text(), file);

        Control<QRadioButton>(W(), "rdMultiPDF")->click();
        dialogs_->folderAnswer = QString::fromStdString(home_->Home().string());
        window_->Actions().savePdfPath->trigger();
        QCOMPARE(dialogs_->saveFilters.size(), std::size_t(1)); // no save dialog this time
        QCOMPARE(Control<QLineEdit>(W(), "edtSavePath")->text(), dialogs_->folderAnswer);
    }

    // Blue is the starting scheme, and choosing Black unchecks Blue. The welcome page, grabbed off
    // screen, has the black scheme's page colour three pixels above its bottom edge.
    void colorSchemes() {
        QCOMPARE(int(window_->ColorScheme()), int(TColorScheme::csBlue));
        QVERIFY(window_->Actions().colorBlue->isChecked());
        window_->Actions().colorBlack->trigger();
        QCOMPARE(int(window_->ColorScheme()), int(TColorScheme::csBlack));
        QVERIFY(!window_->Actions().colorBlue->isChecked());
        window_->ShowSettingsView();
        window_->ShowPage(piWelcome);
        const QImage shown = window_->Notebook()->grab().toImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() - 3),
                 SchemeColors(TColorScheme::csBlack).page);
    }

    // Only visible menu entries are collected, so a hidden menu drops out of the list.
    void menusAndShortcuts() {
        QStringList titles;
        for (QAction* a : window_->menuBar()->actions())
            if (a->isVisible())
                titles << a->text();
        // The list of other programs is empty, so its menu is hidden.
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Build", "&Help"}));
        const TActions& a = window_->Actions();
        // New uses the platform's standard key, and the other commands use fixed sequences.
        QCOMPARE(a.newProfile->shortcut(), QKeySequence(QKeySequence::New));
        QCOMPARE(a.openProfile->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(a.saveProfile->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(a.exit->shortcut(), QKeySequence("Ctrl+Q"));
        QCOMPARE(a.remove->shortcut(), QKeySequence(Qt::Key_Delete));
        QCOMPARE(a.about->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(a.convert->text(), QString("&Convert Now!"));
    }

    // The website opens through the stub, which records the URL instead of launching a browser.
    // One URL is recorded, with the https scheme.
    void websiteOpensThroughTheDesktop() {
        window_->Actions().website->trigger();
        QCOMPARE(dialogs_->opened.size(), std::size_t{1});
        QCOMPARE(dialogs_->opened.front().scheme(), QString("https"));
    }
};

QTEST_MAIN(TMainWindowTest)
#include "main_window_test.moc"
