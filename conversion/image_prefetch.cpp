/*
 * Runs the read-ahead. Each worker loops in Work: under lock_ it claims row next_ while next_ is
 * below Limit, reads that row unlocked, and stores the row or its exception in results_. Take
 * moves wantedFrom_ to the wanted row and waits on done_. It then advances wantedFrom_ by one,
 * which lets Limit grow and wakes workers through wanted_.
 */
#include "conversion/image_prefetch.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zembrask::conversion {

bool ReadsFrames(const TImageFileInfo& info, bool splitFrames) {
    if (!splitFrames)
        return false;
    // A GIF is split only when it loops and has at least two frames; other multi-image kinds need
    // more than one.
    if (info.kind == TMultiImageKind::mikGIF)
        return info.looping && info.frameCount >= 2;
    return (info.kind == TMultiImageKind::mikTIFF || info.kind == TMultiImageKind::mikDCX ||
            info.kind == TMultiImageKind::mikFrames) &&
           info.frameCount > 1;
}

TDecodedImage LoadFirstImage(TImageReaderPort& reader, const std::filesystem::path& file,
                             bool autoRotate, const TNeededSize& needed, bool jpegsAsIs) {
    // A fax page keeps its own pixels in every mode.
    if (auto fax = reader.LoadCcittAsIs(file, autoRotate))
        return std::move(*fax);
    // Each step returns nothing when the file does not qualify, so the next one is tried; Load is
    // the fallback.
    if (jpegsAsIs) {
        if (auto asIs = reader.LoadAsIs(file, autoRotate))
            return std::move(*asIs);
        if (auto streamed = reader.LoadStreamed(file, autoRotate))
            return std::move(*streamed);
    }
    return reader.Load(file, -1, autoRotate, needed);
}

TImagePrefetcher::TImagePrefetcher(const std::vector<std::filesystem::path>& images,
                                   TImageReaderPort& reader, bool splitFrames, bool autoRotate,
                                   TNeededSize needed, int workers, bool jpegsAsIs)
    : images_(images), reader_(reader), splitFrames_(splitFrames), autoRotate_(autoRotate),
      needed_(std::move(needed)), jpegsAsIs_(jpegsAsIs) {
    workers = std::max(workers, 1);
    // A read finishing early does not leave its thread idle while an earlier one still runs:
    // two finished reads may wait to be taken, each reduced to its cell already.
    ahead_ = workers + 2;
    for (int i = 0; i < workers; ++i)
        workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
}

// workers_ is the last member, so its jthreads are destroyed first; each one requests stop, which
// ends its wait, and is then joined.
TImagePrefetcher::~TImagePrefetcher() = default;

TRowImage ReadRowImage(TImageReaderPort& reader, const std::filesystem::path& file,
                       bool splitFrames, bool autoRotate, const TNeededSize& needed,
                       bool jpegsAsIs) {
    TRowImage r;
    r.info = reader.Inspect(file);
    r.split = ReadsFrames(r.info, splitFrames);
    if (!r.split)
        r.image = LoadFirstImage(reader, file, autoRotate, needed, jpegsAsIs);
    return r;
}

TRowImage TImagePrefetcher::Read(int row) const {
    return ReadRowImage(reader_, images_[std::size_t(row)], splitFrames_, autoRotate_, needed_,
                        jpegsAsIs_);
}

int TImagePrefetcher::Limit() const {
    return std::min<int>(wantedFrom_ + ahead_, int(images_.size()));
}

void TImagePrefetcher::Work(std::stop_token stop) {
    std::unique_lock lock(lock_);
    while (wanted_.wait(lock, stop, [this] { return next_ < Limit(); })) {
        const int row = next_++;
        lock.unlock();
        TResult result;
        try {
            result.row = Read(row);
        } catch (...) {
            result.failure = std::current_exception();
        }
        lock.lock();
        // A row passed over while it was being read is dropped.
        if (row >= wantedFrom_)
            results_[row] = std::move(result);
        done_.notify_all();
    }
}

TRowImage TImagePrefetcher::Take(int row) {
    if (row < 0 || row >= int(images_.size()))
        throw std::out_of_range("no such row in the image list");
    std::unique_lock lock(lock_);
    if (row < wantedFrom_) {
        // Taken or passed over already: read again, here.
        lock.unlock();
        return Read(row);
    }
    // Results of skipped rows are discarded, and next_ jumps past them so no worker starts them.
    results_.erase(results_.begin(), results_.lower_bound(row));
    wantedFrom_ = row;
    next_ = std::max(next_, row);
    wanted_.notify_all();
    done_.wait(lock, [&] { return results_.count(row) > 0; });
    TResult result = std::move(results_[row]);
    results_.erase(row);
    // Rows before the next wanted one now count as passed over, and the window moves on by one.
    wantedFrom_ = row + 1;
    wanted_.notify_all();
    lock.unlock();
    // The exception is rethrown only after the lock is released.
    if (result.failure)
        std::rethrow_exception(result.failure);
    return std::move(*result.row);
}

} // namespace zembrask::conversion
