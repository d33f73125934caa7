/*
 * Builds the main window: a toolbar, menus, a stack of the images view (grid or thumbnails) and
 * the settings view (navigator and a notebook of pages), and a row of buttons. The window owns the
 * image list, the selection shared by both image views, the background adder that appends read
 * entries to the list, and the conversion runner. UpdateCommands works out what every command
 * allows from the session, list, selection, adder and runner, and is connected to each of their
 * change signals. Opening the start profile waits for the first show, and closing during a
 * conversion is deferred until it has stopped.
 */
#include "app/main_window.h"

#include "app/conversion_runner.h"
#include "app/image_views.h"
#include "app/navigator.h"
#include "app/pages/general_page.h"
#include "app/pages/images_page.h"
#include "app/pages/layout_page.h"
#include "app/pages/page_settings_page.h"
#include "app/pages/recognition_page.h"
#include "app/pages/security_page.h"
#include "app/pages/watermark_page.h"
#include "app/pages/welcome_page.h"
#include "app/wait_dialog.h"
#include "conversion/default_profile.h"
#include "conversion/output_naming.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zembrask::app {

using namespace conversion;

namespace {

// The client area's smallest size; the window's minimum adds the menu bar's height on top.
constexpr int kClientWidth = 764, kClientHeight = 628, kToolbarHeight = 65;
// The gap above the views and the row of buttons below them; the views take the rest.
constexpr int kViewsGap = 10, kButtonRowHeight = 67;
// The indexes at which the two views are inserted into views_.
enum TView { vwImages = 0, vwSettings = 1 };

// A second entry for `source` under another caption, enabled with it.
QAction* Mirror(QAction* source, const QString& caption, QObject* parent) {
    // Mirrors trigger the source and follow its enabled state; the state is copied once here
    // because enabledChanged fires only on later changes.
    auto* mirror = new QAction(source->icon(), caption, parent);
    QObject::connect(mirror, &QAction::triggered, source, &QAction::trigger);
    QObject::connect(source, &QAction::enabledChanged, mirror, &QAction::setEnabled);
    mirror->setEnabled(source->isEnabled());
    return mirror;
}

} // namespace

TMainWindow::TMainWindow(TUserDialogs dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs)), links_(LoadLinks()),
      backend_(MakeProductionBackend()), session_(model_),
      selection_(new QItemSelectionModel(&images_, this)),
      adder_(std::make_unique<TImageAdder>(
          [this](const std::filesystem::path& f) { return backend_->WhyNotImageFile(f); },
          [this](std::vector<TImageEntry> entries) { images_.Append(std::move(entries)); },
          [this](TSkippedFiles skipped) { AddingDone(std::move(skipped)); })),
      actions_(CreateActions(this)), runner_(std::make_unique<TConversionRunner>(*backend_)) {
    setObjectName("frmMain");
    setWindowTitle("Zembrask");
    setWindowIcon(QIcon(":/zembrask.png"));
    // Lets files dropped anywhere on the window reach dragEnterEvent and dropEvent.
    setAcceptDrops(true);
    // The hints give a title, a system menu, a minimize button and a close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Added to the window as well, so their shortcuts work whichever view is showing.
    addActions({actions_.newProfile, actions_.openProfile, actions_.saveProfile,
                actions_.saveProfileAs, actions_.exit, actions_.addImages, actions_.remove,
                actions_.moveUp, actions_.moveDown, actions_.convert, actions_.about});

    // BuildSettingsView and BuildImagesView create the navigator, pages, grid and image display
    // that ConnectCommands, SetColorScheme and ShowImageDisplay use later, so they must come
    // first.
    BuildToolbar();
    BuildMenus();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    views_ = new QStackedWidget(central);
    views_->insertWidget(vwImages, BuildImagesView());
    views_->insertWidget(vwSettings, BuildSettingsView());
    layout->addSpacing(kViewsGap);
    layout->addWidget(views_, 1);

    auto* buttonRow = new QWidget(central);
    buttonRow->setFixedHeight(kButtonRowHeight);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(10, 8, 10, 8);
    buttons->setSpacing(0);
    buttons->addStretch(1);
    viewButton_ = new QPushButton(tr("Settings"), central);
    viewButton_->setObjectName("btnSettings");
    viewButton_->setAutoDefault(true);
    viewButton_->setMinimumSize(110, 30);
    convertButton_ = new QPushButton(tr("Convert Now!"), central);
    convertButton_->setObjectName("btnConvert");
    convertButton_->setDefault(true);
    convertButton_->setMinimumSize(130, 30);
    QFont bold = convertButton_->font();
    bold.setBold(true);
    convertButton_->setFont(bold);
    buttons->addWidget(viewButton_);
    buttons->addWidget(convertButton_);
    layout->addWidget(buttonRow);
    setCentralWidget(central);

    ConnectCommands();
    // Every change to the settings model refreshes the pages and the command states.
    model_.SetChangeCallback([this] { RefreshPages(); });
    ShowImagesView();
    SetColorScheme(DefaultColorScheme());
    // Sets the first enabled states, before any signal has fired.
    UpdateCommands();
    // The client area starts at its smallest; the menu bar comes on top of it.
    const QSize smallest(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    setMinimumSize(smallest);
    resize(smallest);
    // After the resize, so a remembered place replaces the default size.
    RestorePlace();
    // Reopens the thumbnails if they were the last choice.
    if (memory_.Thumbnails())
        ShowImageDisplay(true);
}

void TMainWindow::RestorePlace() {
    const std::optional<TWindowPlace> place = memory_.Place();
    if (!place)
        return;
    QList<QRect> screens;
    // The primary screen's area comes first and is listed again among all screens.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen* s : QGuiApplication::screens())
        screens << s->availableGeometry();
    setGeometry(PlaceOnScreens(place->geometry, screens, minimumSize()));
    // Maximizing after setGeometry leaves the restored geometry as the size to come back to.
    if (place->maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainWindow::RememberPlace() {
    // A maximized window keeps the size it comes back to.
    const bool maximized = isMaximized();
    memory_.SetPlace({maximized ? normalGeometry() : geometry(), maximized});
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::BuildToolbar() {
    toolbar_ = new QToolBar(tr("Toolbar"), this);
    toolbar_->setObjectName("toolbar");
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    // Fixed, with its toggle and context menu hidden, so the toolbar cannot be moved, floated or
    // hidden.
    toolbar_->setFixedHeight(kToolbarHeight);
    toolbar_->setIconSize(QSize(28, 28));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->toggleViewAction()->setVisible(false);
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolbar_->addAction(actions_.addImages);
    toolbar_->addAction(actions_.remove);
    toolbar_->addAction(actions_.moveUp);
    toolbar_->addAction(actions_.moveDown);
    toolbar_->addSeparator();
    toolbar_->addAction(Mirror(actions_.website, tr("Website"), this));
    toolbar_->addAction(Mirror(actions_.about, tr("About"), this));
    // Runs after all actions are added, since each action's tool button exists only then.
    for (QToolButton* b : toolbar_->findChildren<QToolButton*>())
        b->setMinimumWidth(72);
    addToolBar(Qt::TopToolBarArea, toolbar_);
}

void TMainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addActions({actions_.newProfile, actions_.openProfile});
    file->addSeparator();
    file->addActions({actions_.saveProfile, actions_.saveProfileAs});
    file->addSeparator();
    file->addAction(actions_.exit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(actions_.addImages);
    edit->addAction(Mirror(actions_.remove, tr("Remove Selected Images"), this));
    edit->addAction(Mirror(actions_.clear, tr("Clear Images"), this));
    edit->addSeparator();
    edit->addActions({actions_.moveUp, actions_.moveDown});

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addActions({actions_.colorBlue, actions_.colorSilver, actions_.colorBlack});
    // The colour scheme choices stay in the menu but are hidden, together with the separator after
    // them.
    for (QAction* a : {actions_.colorBlue, actions_.colorSilver, actions_.colorBlack})
        a->setVisible(false);
    view->addSeparator()->setVisible(false);
    view->addActions({actions_.showImages, actions_.showSettings});
    view->addSeparator(); // the two choices are of different things
    view->addActions({actions_.listView, actions_.thumbView});

    QMenu* build = menuBar()->addMenu(tr("&Build"));
    build->addAction(actions_.convert);

    QMenu* software = menuBar()->addMenu(tr("Software"));
    for (const auto& [caption, address] : links_.software)
        connect(software->addAction(caption), &QAction::triggered, this,
                [this, a = address] { OpenLink(a); });
    // Without software links there is no Software menu.
    software->menuAction()->setVisible(!software->isEmpty());

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(actions_.website);
    help->addAction(actions_.online);
    // Each help link is offered only when the links resource gives its address.
    actions_.website->setVisible(!links_.website.isEmpty());
    actions_.online->setVisible(!links_.product.isEmpty());
    help->addSeparator();
    help->addAction(actions_.about);
}

QWidget* TMainWindow::BuildSettingsView() {
    auto* view = new QWidget(this);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(2, 4, 3, 0);
    layout->setSpacing(0);
    navigator_ = new TNavigator(view);
    navigator_->setFixedWidth(200);
    navigator_->setMinimumHeight(490);
    auto* navigatorColumn = new QVBoxLayout;
    navigatorColumn->addWidget(navigator_);
    navigatorColumn->addSpacing(1); // a pixel shorter than the notebook
    layout->addLayout(navigatorColumn);
    notebook_ = new QStackedWidget(view);
    notebook_->setObjectName("notebook");
    notebook_->setMinimumSize(559, 491);
    notebook_->setAutoFillBackground(true);
    welcome_ = new TWelcomePage(actions_.newProfile, actions_.openProfile, notebook_);
    general_ = new TGeneralPage(model_, actions_.savePdfPath, notebook_);
    pageSettings_ = new TPageSettingsPage(model_, notebook_);
    imagesPage_ = new TImagesPage(actions_, &images_, selection_, notebook_);
    layout_ = new TLayoutPage(model_, images_, notebook_);
    security_ = new TSecurityPage(model_, notebook_);
    // Each page is inserted at its pi index, so ShowPage's index picks that page.
    notebook_->insertWidget(piWelcome, welcome_);
    notebook_->insertWidget(piGeneral, general_);
    notebook_->insertWidget(piPage, pageSettings_);
    notebook_->insertWidget(piImages, imagesPage_);
    notebook_->insertWidget(piLayout, layout_);
    // Watermark page
    TUserDialogs pictureDialogs = dialogs_;
    // Only the file dialog changes for the watermark page: it opens in the remembered watermark
    // picture folder, ignoring the parent and the last argument.
    pictureDialogs.openFile = [this](QWidget*, const QString& filter, const QString&) {
        return OpenFileIn(TDialogFolder::dfWatermarkPicture, filter);
    };
    watermark_ =
        new TWatermarkPage(model_, watermarkPictures_, std::move(pictureDialogs), notebook_);
    notebook_->insertWidget(piWatermark, watermark_);
    notebook_->insertWidget(piSecurity, security_);
    recognition_ = new TRecognitionPage(model_, notebook_);
    notebook_->insertWidget(piRecognition, recognition_);
    layout->addWidget(notebook_, 1);
    return view;
}

QWidget* TMainWindow::BuildImagesView() {
    auto* view = new QWidget(this);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(6, 4, 6, 8);
    // The Add Images page, the one place that had the thumbnails, has no way to it; the images
    // view shows them too, so a user can reach them from the View menu.
    imageDisplay_ = new QStackedWidget(view);
    imageDisplay_->setMinimumSize(752, 483);
    // Both views share images_ and selection_, so a selection in one shows in the other; the grid
    // is index 0 and the thumbnails index 1, as ShowImageDisplay expects.
    grid_ = MakeImageGrid(&images_, selection_, imageDisplay_);
    grid_->setObjectName("gridImages");
    auto* thumbnails = new TThumbnailView(&images_, selection_, imageDisplay_);
    thumbnails->setObjectName("imgThumbnails");
    imageDisplay_->addWidget(grid_);
    imageDisplay_->addWidget(thumbnails);
    layout->addWidget(imageDisplay_);
    return view;
}

void TMainWindow::ConnectCommands() {
    const TActions& a = actions_;
    // Pages can be chosen only once a project is valid; before that the notebook stays where it
    // is.
    connect(navigator_, &TNavigator::PageChosen, this, [this](int page) {
        if (session_.ProjectValid())
            ShowPage(page);
    });
    connect(a.newProfile, &QAction::triggered, this, &TMainWindow::NewProfile);
    connect(a.openProfile, &QAction::triggered, this, &TMainWindow::OpenProfile);
    connect(a.saveProfile, &QAction::triggered, this, &TMainWindow::SaveProfile);
    connect(a.saveProfileAs, &QAction::triggered, this, &TMainWindow::SaveProfileAs);
    connect(a.exit, &QAction::triggered, this, &QWidget::close);
    connect(a.addImages, &QAction::triggered, this, &TMainWindow::AddImages);
    connect(a.remove, &QAction::triggered, this, &TMainWindow::RemoveImages);
    connect(a.clear, &QAction::triggered, this, &TMainWindow::ClearImages);
    connect(a.moveUp, &QAction::triggered, this, [this] { MoveImage(-1); });
    connect(a.moveDown, &QAction::triggered, this, [this] { MoveImage(1); });
    connect(a.colorBlue, &QAction::triggered, this,
            [this] { SetColorScheme(TColorScheme::csBlue); });
    connect(a.colorSilver, &QAction::triggered, this,
            [this] { SetColorScheme(TColorScheme::csSilver); });
    connect(a.colorBlack, &QAction::triggered, this,
            [this] { SetColorScheme(TColorScheme::csBlack); });
    connect(welcome_, &TWelcomePage::SchemeChosen, this, &TMainWindow::SetColorScheme);
    connect(a.showImages, &QAction::triggered, this, &TMainWindow::ShowImagesView);
    connect(a.showSettings, &QAction::triggered, this, &TMainWindow::ShowSettingsView);
    // The one button switches to whichever view is not showing.
    connect(viewButton_, &QPushButton::clicked, this, [this] {
        if (views_->currentIndex() == vwImages)
            ShowSettingsView();
        else
            ShowImagesView();
    });
    connect(a.savePdfPath, &QAction::triggered, this, &TMainWindow::ChooseOutputPath);
    connect(a.convert, &QAction::triggered, this, &TMainWindow::Convert);
    // Goes through the action, so a disabled action makes the button do nothing.
    connect(convertButton_, &QPushButton::clicked, a.convert, &QAction::trigger);
    connect(a.website, &QAction::triggered, this, [this] { OpenLink(links_.website); });
    connect(a.online, &QAction::triggered, this, [this] { OpenLink(links_.product); });
    connect(a.about, &QAction::triggered, this, &TMainWindow::ShowAbout);

    // Every change to the list or selection can change what the commands allow; rowsMoved covers
    // Move and layoutChanged covers MoveRowsTo.
    connect(&images_, &QAbstractItemModel::rowsInserted, this, &TMainWindow::UpdateCommands);
    connect(&images_, &QAbstractItemModel::rowsRemoved, this, &TMainWindow::UpdateCommands);
    connect(&images_, &QAbstractItemModel::rowsMoved, this, &TMainWindow::UpdateCommands);
    connect(&images_, &QAbstractItemModel::modelReset, this, &TMainWindow::UpdateCommands);
    connect(selection_, &QItemSelectionModel::selectionChanged, this, &TMainWindow::UpdateCommands);
    connect(&images_, &QAbstractItemModel::layoutChanged, this, &TMainWindow::UpdateCommands);
    // While the adder is busy converting is off, so the end of an add must update the commands
    // too.
    connect(adder_.get(), &TImageAdder::BusyChanged, this, &TMainWindow::UpdateCommands);
    connect(&images_, &ImageListModel::FilesDropped, this, [this](const QStringList& files) {
        if (!actions_.addImages->isEnabled())
            return; // no profile yet: adding is off, by the list as by the dialog
        std::vector<std::string> inputs;
        for (const QString& f : files)
            inputs.push_back(f.toStdString());
        // Dropped files take the same path as files named on the command line.
        AddCommandLineFiles(inputs);
    });
    connect(a.listView, &QAction::triggered, this, [this] { ShowImageDisplay(false); });
    connect(a.thumbView, &QAction::triggered, this, [this] { ShowImageDisplay(true); });

    connect(runner_.get(), &TConversionRunner::Progress, this,
            [this](int images, int count, int document, int page, const QString&) {
                // Progress is shown only while a wait dialog exists.
                if (wait_)
                    wait_->ShowProgress(images, count, document, page);
            });
    connect(runner_.get(), &TConversionRunner::Recognising, this, [this](int image, int count) {
        if (wait_)
            wait_->ShowRecognition(image, count);
    });
    connect(runner_.get(), &TConversionRunner::Finished, this, &TMainWindow::ConversionFinished);
    runner_->SetOverwriteQuestion([this](const std::filesystem::path& file) {
        const QString text = tr("File \"%1\" already exists. Do you want to overwrite "
                                "this file?")
                                 .arg(QString::fromStdString(file.string()));
        // The question is parented to the wait dialog when one is shown, so it comes up above it.
        return dialogs_.askOverwrite(wait_ ? static_cast<QWidget*>(wait_) : this, text);
    });
    runner_->SetSkipQuestion([this](const std::filesystem::path& file, const std::string& why) {
        return dialogs_.askSkip(wait_ ? static_cast<QWidget*>(wait_) : this,
                                QString::fromStdString(file.string()), QString::fromStdString(why));
    });
}

void TMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Start-up runs on the first show only; later shows after minimizing do nothing more.
    if (!shownOnce_) {
        shownOnce_ = true;
        StartUp();
    }
}

void TMainWindow::StartUp() {
    const auto exe = std::filesystem::path(QCoreApplication::applicationFilePath().toStdString());
    if (auto profile = PrepareStartupProfile(exe))
        OpenProfileFile(*profile);
    // The scheme is set again after a profile may have been opened.
    SetColorScheme(DefaultColorScheme());
    if (!skippedAtStart_.empty())
        ReportSkipped(std::exchange(skippedAtStart_, {}));
    grid_->setFocus();
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    if (Converting()) {
        // Closing waits for the conversion to stop, so nothing is left half-written.
        closeWhenDone_ = true;
        // The close is ignored and closeWhenDone_ set; the place is remembered only on a close
        // that goes through.
        runner_->Cancel();
        event->ignore();
        return;
    }
    RememberPlace();
    QMainWindow::closeEvent(event);
}

void TMainWindow::keyPressEvent(QKeyEvent* event) {
    // "Convert Now!" is the default button: Return that no control took converts.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Return is taken even when converting is off, so it never reaches the base class; with a
        // modifier it does.
        if (actions_.convert->isEnabled())
            actions_.convert->trigger();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Rows dragged out of the list and let go elsewhere on the window add nothing.
    if (event->mimeData()->hasUrls() && !IsImageListDrag(event->mimeData()) &&
        actions_.addImages->isEnabled())
        event->acceptProposedAction();
}

void TMainWindow::dropEvent(QDropEvent* event) {
    // Repeats the drag-enter checks, since the state may change while the drag is held.
    if (!event->mimeData()->hasUrls() || IsImageListDrag(event->mimeData()) ||
        !actions_.addImages->isEnabled())
        return;
    std::vector<std::string> inputs;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            inputs.push_back(url.toLocalFile().toStdString());
    // A drop of only remote URLs is left unaccepted and adds nothing.
    if (inputs.empty())
        return;
    event->acceptProposedAction();
    AddCommandLineFiles(inputs);
}

void TMainWindow::ShowSettingsView() {
    views_->setCurrentIndex(vwSettings);
    viewButton_->setText(tr("Images"));
    actions_.showSettings->setChecked(true);
}

void TMainWindow::ShowImagesView() {
    views_->setCurrentIndex(vwImages);
    viewButton_->setText(tr("Settings"));
    actions_.showImages->setChecked(true);
}

// The grid or the thumbnails, in the images view and on the Add Images page alike; from the
// menu, the images view comes up unless the page is where the choice was made.
void TMainWindow::ShowImageDisplay(bool thumbnails) {
    if (thumbnails)
        imagesPage_->ShowThumbnails();
    else
        imagesPage_->ShowList();
    imageDisplay_->setCurrentIndex(thumbnails ? 1 : 0);
    actions_.thumbView->setChecked(thumbnails);
    actions_.listView->setChecked(!thumbnails);
    memory_.SetThumbnails(thumbnails);
    // When the Add Images page is showing in the settings view, the window stays there.
    if (!(SettingsViewShown() && notebook_->currentWidget() == imagesPage_))
        ShowImagesView();
}

bool TMainWindow::SettingsViewShown() const {
    return views_->currentIndex() == vwSettings;
}

void TMainWindow::ShowPage(int page) {
    // Pages outside 0..piPageCount-1 are ignored.
    if (page < 0 || page >= piPageCount)
        return;
    notebook_->setCurrentIndex(page);
    navigator_->MarkCurrent(page);
}

void TMainWindow::SetColorScheme(TColorScheme scheme) {
    scheme_ = scheme;
    // The colours depend on both the chosen scheme and whether the desktop is dark.
    const TSchemeColors c = SchemeColors(scheme, DesktopIsDark());
    toolbar_->setStyleSheet(QString("QToolBar { border: none; background: qlineargradient(x1:0, "
                                    "y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); } QToolButton { "
                                    "color: %3; }")
                                .arg(c.barTop.name(), c.barBottom.name(), c.headerText.name()));
    views_->setStyleSheet(QString("#notebook { background: %1; } #pageHeader, #navigatorHeader { "
                                  "background: %2; color: %3; border: none; } #pageHeader QLabel "
                                  "{ color: %3; }")
                              .arg(c.page.name(), c.header.name(), c.headerText.name()));
    welcome_->ShowScheme(scheme);
    // Checks the matching scheme action so the menu shows the current scheme.
    switch (scheme) {
    case TColorScheme::csBlue:
        actions_.colorBlue->setChecked(true);
        break;
    case TColorScheme::csSilver:
        actions_.colorSilver->setChecked(true);
        break;
    case TColorScheme::csBlack:
        actions_.colorBlack->setChecked(true);
        break;
    }
}

// Called on every settings change; the welcome page and the Add Images page are not refreshed
// here.
void TMainWindow::RefreshPages() {
    general_->Refresh();
    pageSettings_->Refresh();
    layout_->Refresh();
    watermark_->Refresh();
    security_->Refresh();
    recognition_->Refresh();
    UpdateCommands();
}

void TMainWindow::UpdateCommands() {
    TCommandState s;
    s.projectValid = session_.ProjectValid();
    s.profilePathSet = !session_.Path().empty();
    s.busy = Converting();
    s.imageCount = static_cast<int>(images_.Count());
    // A list still being added to is not converted half-way.
    s.canConvert =
        CanConvert(model_.Settings().general.savePath, images_.Count()) && !adder_->Busy();
    // With one row selected selectedRow is that row; with none or with several it is -1.
    const std::vector<int> rows = SelectedImageRows();
    s.selectedCount = static_cast<int>(rows.size());
    s.selectedRow = rows.size() == 1 ? rows.front() : -1;
    const TCommandEnabling e = CommandEnabling(s);
    ApplyEnabling(actions_, e);
    navigator_->SetLinksEnabled(e.navigator);
    convertButton_->setEnabled(e.convert);
}

TWaitDialog* TMainWindow::WaitDialog() const {
    return wait_.data();
}

bool TMainWindow::Converting() const {
    // False while there is no runner.
    return runner_ && runner_->Running();
}

} // namespace zembrask::app
