#pragma once
// Runs a conversion on a worker thread. Progress and the end arrive as signals on the
// thread that owns the runner; the overwrite and skip questions are asked there too, while
// the worker waits for the answer.

#include "app/skip_answer.h"
#include "conversion/conversion_backend.h"
#include "conversion/conversion_driver.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zembrask::app {

class TConversionRunner : public QObject {
    Q_OBJECT
public:
    // `backend` outlives the runner.
    TConversionRunner(conversion::TConversionBackend& backend, QObject* parent = nullptr);
    ~TConversionRunner() override;

    // Answers the overwrite question on the owner's thread; "no" when unset.
    void SetOverwriteQuestion(std::function<bool(const std::filesystem::path&)> ask) {
        ask_ = std::move(ask);
    }
    // Asked on the owner's thread for an image that cannot be read, with the reason; with
    // none set, an unreadable image cancels the conversion.
    void SetSkipQuestion(
        std::function<TSkipAnswer(const std::filesystem::path&, const std::string&)> ask) {
        askSkip_ = std::move(ask);
    }

    // False when a conversion is running already.
    bool Start(conversion::TConversionJob job);
    // Stops after the current image; the document being built is not written.
    void Cancel() { cancel_ = true; }
    bool Running() const { return worker_.joinable(); }

    // Valid after Finished.
    const conversion::TConversionResult& Result() const { return result_; }
    const std::vector<std::pair<std::filesystem::path, std::string>>& Warnings() const {
        return warnings_;
    }
    // The images left out by the user's answer, with why they could not be read.
    const std::vector<std::pair<std::filesystem::path, std::string>>& Skipped() const {
        return skipped_;
    }

signals:
    // Images started of the total, and the document and page being laid out (0 before).
    void Progress(int imagesStarted, int imageCount, int document, int page, QString file);
    // Text recognition on, the conversion waits for the text of this image (from 1).
    void Recognising(int image, int imageCount);
    void Finished();

private:
    class THost;
    void Run(conversion::TConversionJob job);
    void Join();

    conversion::TConversionBackend& backend_;
    std::function<bool(const std::filesystem::path&)> ask_;
    std::function<TSkipAnswer(const std::filesystem::path&, const std::string&)> askSkip_;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
    conversion::TConversionResult result_;
    std::vector<std::pair<std::filesystem::path, std::string>> warnings_;
    std::vector<std::pair<std::filesystem::path, std::string>> skipped_;
};

} // namespace zembrask::app
