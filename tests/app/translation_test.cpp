// Every text of the window goes through translation. With a pseudo translation installed that
// wraps each text of app/ in brackets ("[Ŧëxŧ]"), the main window with its pages, menus and
// lists, the wait window, the about box, the file dialogs' filters and the messages show no
// text outside them; and each table of names the core keeps in English holds all its names.
#include "app/about_dialog.h"
#include "app/desktop_language.h"
#include "app/file_filters.h"
#include "app/navigator.h"
#include "app/translated_names.h"
#include "app/wait_dialog.h"
#include "app_test_support.h"
#include "conversion/image_presets.h"
#include "conversion/input_files.h"
#include "conversion/page_sizes.h"
#include "conversion/text_recognition.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <cstring>

using namespace zembrask::app;
using namespace zembrask::app::test;
using namespace zembrask::conversion;

namespace {

// Texts that are the same in every language: the product, the maker's name from
// links.json, links, and the page-number patterns.
bool SameInEveryLanguage(const QString& text) {
    // The list is built once, on the first call, so the links file is loaded only once per run.
    // Any text holding a link tag passes whole, because its markup is not wrapped in brackets.
    static const QStringList kSame = {"Zembrask", LoadLinks().maker, "{n}", "{n} / {N}"};
    return kSame.contains(text) || text.contains("<a href=");
}

// Ampersands are removed first, so a mnemonic such as "&[Öpën]" still counts as bracketed.
// Surrounding whitespace is trimmed next. A text with no letter passes, so unset tooltips and
// empty titles never fail. For example, "&Open..." becomes "Open..." and is reported, while
// "[Öpën]" passes.
bool Translated(QString text) {
    text.remove('&');
    text = text.trimmed();
    if (!text.contains(QRegularExpression("\\p{L}")))
        return true; // numbers, "...", "-90 ~ 90"
    return (text.startsWith('[') && text.endsWith(']')) || SameInEveryLanguage(text);
}

// Collects every text it is given, counts each one, and keeps a line naming the class, the object
// name and the text for each text that fails Translated.
class TTexts {
public:
    // count_ rises for every text, including empty ones. The minimum counts given to
    // VerifyNoneEscaped therefore include empty tooltips and titles, not just visible words.
    void Add(const QObject* where, const QString& text) {
        if (!Translated(text))
            escaped_ << QString("%1 \"%2\": %3")
                            .arg(where->metaObject()->className(), where->objectName(), text);
        ++count_;
    }
    // Both the text and the tooltip of each action are checked, and any failure is reported under
    // the widget that holds the action.
    void AddActions(const QWidget* where, const QList<QAction*>& actions) {
        for (const QAction* a : actions) {
            Add(where, a->text());
            Add(where, a->toolTip());
        }
    }
    void AddWidget(const QWidget* w);
    // findChildren searches all descendants by default, so the root and every widget below it are
    // visited, whether or not they are shown at the moment.
    void AddTree(const QWidget* root) {
        AddWidget(root);
        for (const QWidget* w : root->findChildren<QWidget*>())
            AddWidget(w);
    }
    const QStringList& Escaped() const { return escaped_; }
    int Count() const { return count_; }

private:
    QStringList escaped_;
    int count_ = 0;
};

// The checks below are independent, not else-if. A widget of several types has all its texts
// added; a QListWidget, for example, gives both its header texts and its items. Every widget gives
// its tooltip, and only top-level windows give a title.
void TTexts::AddWidget(const QWidget* w) {
    Add(w, w->toolTip());
    if (w->isWindow())
        Add(w, w->windowTitle());
    if (auto* label = qobject_cast<const QLabel*>(w))
        Add(w, label->text());
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        Add(w, button->text());
    if (auto* group = qobject_cast<const QGroupBox*>(w))
        Add(w, group->title());
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        Add(w, edit->placeholderText());
    if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        Add(w, combo->placeholderText());
        for (int i = 0; i < combo->count(); ++i)
            Add(w, combo->itemText(i));
    }
    // Integer and double spin boxes need separate casts because neither class derives from the
    // other. Each one gives its prefix, suffix and special-value text.
    if (auto* spin = qobject_cast<const QSpinBox*>(w))
        for (const QString& t : {spin->prefix(), spin->suffix(), spin->specialValueText()})
            Add(w, t);
    if (auto* spin = qobject_cast<const QDoubleSpinBox*>(w))
        for (const QString& t : {spin->prefix(), spin->suffix(), spin->specialValueText()})
            Add(w, t);
    // Only the horizontal header texts of top-level columns are read here. Cell texts of generic
    // views are not walked.
    if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
        const QAbstractItemModel* model = view->model();
        for (int c = 0; c < model->columnCount(); ++c)
            Add(w, model->headerData(c, Qt::Horizontal).toString());
    }
    if (auto* list = qobject_cast<const QListWidget*>(w))
        for (int i = 0; i < list->count(); ++i)
            Add(w, list->item(i)->text());
    // Menus, menu bars and tool bars hold their entries as actions rather than as child widgets,
    // so these entries are read through actions().
    if (qobject_cast<const QMenu*>(w) || qobject_cast<const QMenuBar*>(w) ||
        qobject_cast<const QToolBar*>(w))
        AddActions(w, w->actions());
}

// The first check prints every escaped text at once. The second check guards against walking too
// few widgets and prints the count actually seen; for example, 120 texts against a minimum of 300
// means most of the window was never reached.
void VerifyNoneEscaped(const TTexts& texts, int atLeast) {
    QVERIFY2(texts.Escaped().isEmpty(),
             qPrintable("not translated:\n" + texts.Escaped().join('\n')));
    QVERIFY2(texts.Count() >= atLeast, qPrintable(QString::number(texts.Count())));
}

// Takes any range whose elements QString::fromUtf8 accepts, such as an array of C strings, and
// keeps their order so the lists can be compared element by element.
template <class Names>
QStringList Strings(const Names& names) {
    QStringList list;
    for (const auto& n : names)
        list << QString::fromUtf8(n);
    return list;
}

} // namespace

class TTranslationTest : public TWindowTest {
    Q_OBJECT

private slots:
    // The pseudo translation is installed once for all test functions. Its path doubles as the
    // failure message, so a missing file is named in the output.
    void initTestCase() {
        QVERIFY2(UseTranslationFile(*QCoreApplication::instance(), ZEMBRASK_PSEUDO_QM),
                 ZEMBRASK_PSEUDO_QM);
    }
    // When no window can be shown, the test is skipped rather than failed.
    void init() {
        if (!Open())
            QSKIP("the window could not be shown");
    }
    void cleanup() { Close(); }

    void everyTextOfTheMainWindowIsTranslated() {
        // One image is added so the image list holds a row. The wait lets adding finish before any
        // text is read.
        window_->AddCommandLineFiles({TestImage("jpeg/pillow__hopper.jpg").string()});
        QVERIFY(QTest::qWaitFor([&] { return !window_->AddingImages(); }));
        window_->ShowSettingsView();
        // The recognition languages are listed when their page is first shown.
        window_->ShowPage(piRecognition);
        // Lets the recognition page fill its language list before the widget tree is walked.
        QApplication::processEvents();
        TTexts texts;
        texts.AddTree(window_.get());
        VerifyNoneEscaped(texts, 300);
        // Switching views changes the view button's text, so the button is checked again. The same
        // TTexts keeps every earlier text, so the count of at least 300 still holds.
        window_->ShowImagesView();
        texts.AddWidget(window_->ViewButton());
        VerifyNoneEscaped(texts, 300);
    }

    void waitAndAboutWindowsAreTranslated() {
        TWaitDialog wait(window_.get());
        // Progress is shown first so the wait window's labels hold filled-in text before they are
        // read.
        wait.ShowProgress(3, 10, 1, 2);
        TAboutDialog about(
            LoadLinks(), [](const QUrl&) {}, window_.get());
        TTexts texts;
        texts.AddTree(&wait);
        texts.AddTree(&about);
        VerifyNoneEscaped(texts, 10);
    }

    void fileDialogFiltersAreTranslated() {
        TTexts texts;
        // Each filter has the form "Name (patterns);;Name (patterns)". Only the part before the
        // last " (" is checked. For example, "[Ïmägës] (*.jpg *.png)" gives "[Ïmägës]". A part
        // without " (" has lastIndexOf -1, and left(-1) keeps the whole part.
        for (const QString& filter : {ImageFilesFilter(), ProfileFilter(), PdfFilter()})
            for (const QString& part : filter.split(";;"))
                texts.Add(window_.get(), part.left(part.lastIndexOf(" (")));
        VerifyNoneEscaped(texts, 20);
    }

    // Messages frame what the core says (in English) with translated text.
    void messagesAreTranslated() {
        // The file is neither a profile nor an image. Opening it as a profile and adding it as an
        // image must together give exactly one error and one warning.
        const auto broken = home_->Home() / "broken.xml";
        QFile file(QString::fromStdString(broken.string()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is no profile");
        file.close();
        window_->OpenProfileFile(broken);
        window_->AddCommandLineFiles({broken.string()});
        QVERIFY(QTest::qWaitFor([&] { return !window_->AddingImages(); }));
        QCOMPARE(dialogs_->errors.size(), std::size_t(1));
        QCOMPARE(dialogs_->warnings.size(), std::size_t(1));
        TTexts texts;
        // Both the caption and the text of each message are checked, which gives the four texts
        // the minimum expects.
        for (const TShownMessage& m : {dialogs_->errors.front(), dialogs_->warnings.front()}) {
            texts.Add(window_.get(), m.caption);
            texts.Add(window_.get(), m.text);
        }
        VerifyNoneEscaped(texts, 4);
    }

    // What stops a conversion before it starts is worded by the window, not the core.
    void settingsProblemsAreTranslated() {
        // An image is loaded so the Convert button has work to start.
        window_->AddCommandLineFiles({TestImage("jpeg/pillow__hopper.jpg").string()});
        QVERIFY(QTest::qWaitFor([&] { return !window_->AddingImages(); }));
        zembrask::conversion::TSettingsModel& m = window_->Settings();
        m.SetSecurityEnabled(true);
        m.SetRequireOpenPassword(true);
        m.SetOpenPassword("secret");
        // The password and its repeat differ, so the first click must be stopped with an error.
        m.SetOpenPasswordRepeat("secreT!");
        window_->ConvertButton()->click();
        // Making the repeat match removes the first problem. Turning on PDF/A while security is on
        // must then stop the second click with another error.
        m.SetOpenPasswordRepeat("secret");
        m.SetPdfA(true);
        window_->ConvertButton()->click();
        QCOMPARE(dialogs_->errors.size(), std::size_t(2));
        TTexts texts;
        for (const TShownMessage& shown : dialogs_->errors)
            texts.Add(window_.get(), shown.text);
        VerifyNoneEscaped(texts, 2);
    }

    void tablesHoldEveryNameOfTheCore() {
        QStringList sizes;
        // Each name is converted with its explicit size, so it need not end in a null character.
        for (const TPredefinedPageSize& p : PredefinedPageSizes())
            sizes << QString::fromUtf8(p.name.data(), qsizetype(p.name.size()));
        // Compared as lists, so both the names and their order must match the core's table.
        QCOMPARE(Strings(TranslatedPageSizeNames()), sizes);
        QStringList presets;
        for (const TImagePreset& p : ImagePresets())
            presets << p.name;
        QCOMPARE(Strings(TranslatedImagePresetNames()), presets);
        // File type names only need to contain each filter caption; their order and any extra
        // names do not matter.
        const QStringList types = Strings(TranslatedFileTypeNames());
        for (const TFileFilter& f : ImageFileFilters())
            QVERIFY2(types.contains(QString::fromStdString(f.caption)), f.caption.c_str());
        // Each code in the language table must map, through LanguageName, to exactly the name
        // stored beside it.
        for (const auto& [code, name] : TranslatedLanguages())
            QCOMPARE(LanguageName(code), std::string(name));
    }
};

QTEST_MAIN(TTranslationTest)
#include "translation_test.moc"
