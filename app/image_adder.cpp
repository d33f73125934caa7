/*
 * Each Add runs on a pool with one thread, so adds finish in the order they were made. Run expands
 * the inputs, asks whyNot_ about each file, reads the files that pass and posts them to take_ in
 * batches, then posts done_ with the skipped files. running_ counts adds not yet done and changes
 * only on the GUI thread; BusyChanged fires when it leaves zero and when it returns to zero.
 */
#include "app/image_adder.h"

#include "app/thread_handoff.h"
#include "conversion/input_files.h"

#include <chrono>
#include <memory>

namespace zembrask::app {

namespace fs = std::filesystem;

namespace {

// Small enough that the grid fills visibly and no hand-over stalls the window.
constexpr std::size_t kBatchSize = 64;
constexpr auto kBatchTime = std::chrono::milliseconds(50);

} // namespace

TImageAdder::TImageAdder(TWhyNotImage whyNot, TTakeEntries take, TDone done, QObject* parent)
    : QObject(parent), whyNot_(std::move(whyNot)), take_(std::move(take)), done_(std::move(done)) {
    pool_.setMaxThreadCount(1);
}

TImageAdder::~TImageAdder() {
    // Set first, so a Run in progress returns at its next file; a run stopped this way posts
    // neither its last batch nor done_.
    stopping_ = true;
    pool_.clear();
    WaitForPool(pool_);
}

void TImageAdder::Add(std::vector<std::string> inputs) {
    if (inputs.empty())
        return;
    if (running_++ == 0)
        emit BusyChanged(true);
    StartInPool(pool_, [this, inputs = std::move(inputs)] { Run(inputs); });
}

void TImageAdder::Run(const std::vector<std::string>& inputs) {
    // Shared, so the posted completion can still hand the list to done_ after Run has returned.
    auto skipped = std::make_shared<TSkippedFiles>();
    // Listing folders is quick; checking and reading each file is what takes time.
    const std::vector<fs::path> files = conversion::ExpandInputs(
        inputs, [](const fs::path&) { return std::string(); },
        [&](const fs::path& f, const std::string& why) { skipped->emplace_back(f, why); });
    std::vector<TImageEntry> batch;
    auto sent = std::chrono::steady_clock::now();
    for (const fs::path& f : files) {
        if (stopping_)
            return;
        if (std::string why = whyNot_(f); !why.empty()) {
            skipped->emplace_back(f, why + tr("; skipped").toStdString());
            continue;
        }
        batch.push_back(ReadImageEntry(f));
        const auto now = std::chrono::steady_clock::now();
        // A batch goes out at 64 entries or 50 ms after the last hand-over, whichever comes first;
        // the rest follows after the loop.
        if (batch.size() >= kBatchSize || now - sent >= kBatchTime) {
            Post(std::exchange(batch, {}));
            sent = now;
        }
    }
    Post(std::move(batch));
    PostTo(this, [this, skipped] {
        done_(std::move(*skipped));
        if (--running_ == 0)
            emit BusyChanged(false);
    });
}

void TImageAdder::Post(std::vector<TImageEntry> entries) {
    if (entries.empty())
        return;
    auto shared = std::make_shared<std::vector<TImageEntry>>(std::move(entries));
    PostTo(this, [this, shared] { take_(std::move(*shared)); });
}

} // namespace zembrask::app
