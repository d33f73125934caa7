#pragma once
// Adding files to the image list without blocking the window: folders are expanded, files
// checked and their headers read on a background thread, and the entries handed over in
// batches on the GUI thread. Adds run one after another, so the list keeps their order.

#include "app/image_entry.h"

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zembrask::app {

using TSkippedFiles = std::vector<std::pair<std::filesystem::path, std::string>>;

class TImageAdder : public QObject {
    Q_OBJECT
public:
    // Why a file is no image the list takes, in the user's words; empty when it is. Called
    // on the background thread.
    using TWhyNotImage = std::function<std::string(const std::filesystem::path&)>;
    using TTakeEntries = std::function<void(std::vector<TImageEntry>)>;
    using TDone = std::function<void(TSkippedFiles)>;

    TImageAdder(TWhyNotImage whyNot, TTakeEntries take, TDone done, QObject* parent = nullptr);
    ~TImageAdder() override;

    // Files as given, folders as their image files in natural order (conversion::ExpandInputs).
    void Add(std::vector<std::string> inputs);
    bool Busy() const { return running_ > 0; }

signals:
    void BusyChanged(bool busy);

private:
    void Run(const std::vector<std::string>& inputs);
    void Post(std::vector<TImageEntry> entries);

    TWhyNotImage whyNot_;
    TTakeEntries take_;
    TDone done_;
    int running_ = 0; // GUI thread only
    std::atomic_bool stopping_ = false;
    QThreadPool pool_;
};

} // namespace zembrask::app
