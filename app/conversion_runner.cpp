/*
 * Runs RunConversion on a std::thread and carries its callbacks back to the runner's thread. THost
 * receives the driver's progress, warnings and skips on the worker. Progress leaves as signals,
 * while the overwrite and skip questions are posted with a blocking queued connection, so the
 * worker waits for the answer given on the owner's thread. When the run ends, the result and
 * collected lists are posted back, where the thread is joined, the fields are replaced and
 * Finished is emitted. Start refuses a new run until that join has happened.
 */
#include "app/conversion_runner.h"

#include "app/thread_handoff.h"
#include "conversion/page_images.h"

#include <algorithm>

namespace zembrask::app {

using namespace conversion;
namespace fs = std::filesystem;

// Lives on the worker; everything it reports goes to the runner's thread.
class TConversionRunner::THost : public TConversionHost {
public:
    explicit THost(TConversionRunner& runner) : runner_(runner) {}

    // `yes` can be captured by reference because the blocking connection returns only after the
    // lambda has run on the owner's thread.
    bool AskOverwrite(const fs::path& file) override {
        bool yes = false;
        PostTo(
            &runner_, [&] { yes = runner_.ask_ && runner_.ask_(file); },
            Qt::BlockingQueuedConnection);
        return yes;
    }
    void ImageProgress(std::size_t index, std::size_t count, const fs::path& file) override {
        // The driver counts from 0 and the signal counts images started, so index 2 of 5 is
        // reported as 3 of 5.
        images_ = static_cast<int>(index) + 1;
        count_ = static_cast<int>(count);
        file_ = QString::fromStdString(file.string());
        Report();
    }
    void RecognitionProgress(std::size_t index, std::size_t count) override {
        emit runner_.Recognising(static_cast<int>(index) + 1, static_cast<int>(count));
    }
    void PageProgress(int document, int page) override {
        document_ = document;
        page_ = page;
        Report();
    }
    // Reads the atomic flag set by Cancel or by the destructor.
    bool CancelRequested() override { return runner_.cancel_; }
    void Warning(const fs::path& file, const std::string& message) override {
        warnings_.emplace_back(file, message);
    }
    // The driver has left the image out already; Cancel stops the conversion right here, so
    // nothing is written.
    void Skipped(const fs::path& file, const std::string& reason) override {
        // Checked before asking, so a cancelled run puts no further question to the user.
        if (runner_.cancel_)
            throw TConversionCancelled{};
        if (!skipAll_) {
            // With no skip question set, the answer stays saCancel and the unreadable image ends
            // the conversion.
            TSkipAnswer answer = TSkipAnswer::saCancel;
            PostTo(
                &runner_,
                [&] {
                    if (runner_.askSkip_)
                        answer = runner_.askSkip_(file, reason);
                },
                Qt::BlockingQueuedConnection);
            if (answer == TSkipAnswer::saCancel)
                throw TConversionCancelled{};
            // After Skip All, later unreadable images are recorded without asking again.
            skipAll_ = answer == TSkipAnswer::saSkipAll;
        }
        skipped_.emplace_back(file, reason);
    }

    std::vector<std::pair<fs::path, std::string>> warnings_, skipped_;

private:
    // Each report sends all the latest values, so an image report repeats the last document and
    // page, and the reverse.
    void Report() { emit runner_.Progress(images_, count_, document_, page_, file_); }

    TConversionRunner& runner_;
    int images_ = 0, count_ = 0, document_ = 0, page_ = 0;
    QString file_;
    bool skipAll_ = false;
};

TConversionRunner::TConversionRunner(TConversionBackend& backend, QObject* parent)
    : QObject(parent), backend_(backend) {}

TConversionRunner::~TConversionRunner() {
    // The flag is set before joining, so the worker stops at its next check and the destructor
    // does not wait for the whole run.
    cancel_ = true;
    Join();
}

bool TConversionRunner::Start(TConversionJob job) {
    if (Running())
        return false;
    cancel_ = false;
    result_ = {};
    warnings_.clear();
    skipped_.clear();
    // The job is moved into the lambda, which is mutable so it can be moved once more into Run.
    worker_ = std::thread([this, job = std::move(job)]() mutable { Run(std::move(job)); });
    return true;
}

void TConversionRunner::Run(TConversionJob job) {
    // An image that cannot be read is put to the user instead of ending the conversion.
    job.skipUnreadable = true;
    THost host(*this);
    TConversionResult result;
    try {
        std::unique_ptr<TPdfWriterPort> pdf = backend_.NewPdf();
        // The worker count is kept between 1 and 4; a hardware_concurrency of 0 is raised to 1.
        TConversionServices services{backend_.Reader(),
                                     backend_.Encoder(),
                                     *pdf,
                                     std::clamp(std::thread::hardware_concurrency(), 1u, 4u),
                                     nullptr,
                                     nullptr};
        result = RunConversion(job, services, host);
    } catch (const std::exception& e) {
        result.outcome = TConversionOutcome::coFailed;
        result.error = e.what();
    }
    // The host's lists are moved out before the host is destroyed; the lambda runs later on the
    // runner's thread.
    PostTo(this, [this, result = std::move(result), warnings = std::move(host.warnings_),
                  skipped = std::move(host.skipped_)]() mutable {
        // Joining before Finished makes Running() false by the time handlers run, so a handler may
        // Start again.
        Join();
        result_ = std::move(result);
        warnings_ = std::move(warnings);
        skipped_ = std::move(skipped);
        emit Finished();
    });
}

void TConversionRunner::Join() {
    // The joinable check makes a second call do nothing, for instance the destructor's call after
    // Finished.
    if (worker_.joinable())
        worker_.join();
}

} // namespace zembrask::app
