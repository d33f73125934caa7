#pragma once
// The main window: toolbar, navigator and notebook of settings pages, the image list view,
// the commands with their menus, the current profile and the conversion with its wait window.

#include "app/actions.h"
#include "app/color_schemes.h"
#include "app/image_adder.h"
#include "app/image_list_model.h"
#include "app/links.h"
#include "app/profile_session.h"
#include "app/user_dialogs.h"
#include "app/window_memory.h"
#include "conversion/conversion_backend.h"
#include "conversion/settings_model.h"
#include "conversion/watermark_picture.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QItemSelectionModel;
class QTableView;
class QPushButton;
class QStackedWidget;
class QToolBar;

namespace zembrask::app {

class TConversionRunner;
class TGeneralPage;
class TImagesPage;
class TLayoutPage;
class TNavigator;
class TPageSettingsPage;
class TSecurityPage;
class TRecognitionPage;
class TWaitDialog;
class TWatermarkPage;
class TWelcomePage;

class TMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainWindow(TUserDialogs dialogs, QWidget* parent = nullptr);
    ~TMainWindow() override;

    // Files and folders named on the command line, chosen in the open dialog or dropped (a
    // folder adds its images, sorted by name). They are read in the background and appear in
    // the list as they come; what cannot be added is named in one message at the end (once
    // the window is shown).
    void AddCommandLineFiles(const std::vector<std::string>& arguments);
    bool AddingImages() const { return adder_->Busy(); }

    void ShowSettingsView();
    void ShowImagesView();
    bool SettingsViewShown() const;
    // Shows a notebook page and marks its navigator link.
    void ShowPage(int page);
    void SetColorScheme(TColorScheme scheme);
    // Loads `file` and makes it the current profile; unreadable files are reported.
    bool OpenProfileFile(const std::filesystem::path& file);

    conversion::TSettingsModel& Settings() { return model_; }
    conversion::TWatermarkPictureStore& WatermarkPictures() { return watermarkPictures_; }
    ImageListModel& Images() { return images_; }
    QItemSelectionModel* ImageSelection() const { return selection_; }
    TImagesPage* ImagesPage() const { return imagesPage_; }
    const TActions& Actions() const { return actions_; }
    TNavigator* Navigator() const { return navigator_; }
    QStackedWidget* Notebook() const { return notebook_; }
    QPushButton* ViewButton() const { return viewButton_; }
    QPushButton* ConvertButton() const { return convertButton_; }
    TWaitDialog* WaitDialog() const; // none when no conversion runs
    TConversionRunner& Runner() const { return *runner_; }
    const std::filesystem::path& ProfilePath() const { return session_.Path(); }
    bool ProjectValid() const { return session_.ProjectValid(); }
    TColorScheme ColorScheme() const { return scheme_; }
    bool Converting() const;

signals:
    void ConversionStarted();
    void ConversionEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildToolbar();
    void BuildMenus();
    QWidget* BuildSettingsView();
    QWidget* BuildImagesView();
    void ConnectCommands();
    void StartUp();
    void RefreshPages();
    void UpdateCommands();

    void NewProfile();
    void OpenProfile();
    void SaveProfile();
    void SaveProfileAs();
    void AddImages();
    std::vector<int> SelectedImageRows() const;
    void RemoveImages();
    void ClearImages();
    void MoveImage(int delta);
    void ChooseOutputPath();
    // A file dialog opened in the folder `folder` was last left in, which remembers the choice.
    QString OpenFileIn(TDialogFolder folder, const QString& filter);
    QString SaveFileIn(TDialogFolder folder, const QString& filter, const QString& suffix);
    void RestorePlace();
    void RememberPlace();
    void ShowAbout();
    void OpenLink(const QString& address);

    void Convert();
    void ConversionFinished();
    void NotifyIfAway(bool windowActive);
    void SetBusy(bool busy);
    void ShowImageDisplay(bool thumbnails);
    void ReadProfileWatermarkPicture();
    void ReportSkipped(const TSkippedFiles& files);
    void AddingDone(TSkippedFiles skipped);

    TUserDialogs dialogs_;
    TWindowMemory memory_;
    TLinks links_;
    std::unique_ptr<conversion::TConversionBackend> backend_;
    conversion::TSettingsModel model_;
    TProfileSession session_;
    conversion::TWatermarkPictureStore watermarkPictures_;
    ImageListModel images_;
    QItemSelectionModel* selection_;
    std::unique_ptr<TImageAdder> adder_;
    TActions actions_;
    TColorScheme scheme_ = TColorScheme::csBlue;

    QToolBar* toolbar_ = nullptr;
    QStackedWidget* views_ = nullptr;
    TNavigator* navigator_ = nullptr;
    QStackedWidget* notebook_ = nullptr;
    QStackedWidget* imageDisplay_ = nullptr; // the grid or the thumbnails
    QTableView* grid_ = nullptr;
    TWelcomePage* welcome_ = nullptr;
    TGeneralPage* general_ = nullptr;
    TPageSettingsPage* pageSettings_ = nullptr;
    TImagesPage* imagesPage_ = nullptr;
    TLayoutPage* layout_ = nullptr;
    TWatermarkPage* watermark_ = nullptr;
    TSecurityPage* security_ = nullptr;
    TRecognitionPage* recognition_ = nullptr;
    QPushButton* viewButton_ = nullptr;
    QPushButton* convertButton_ = nullptr;

    std::unique_ptr<TConversionRunner> runner_;
    QPointer<TWaitDialog> wait_;
    QElapsedTimer conversionClock_;
    bool openFolderAfter_ = false;
    bool closeWhenDone_ = false;
    bool shownOnce_ = false;
    TSkippedFiles skippedAtStart_;
};

} // namespace zembrask::app
