/*
 * Runs the size estimate on a one-thread pool and posts the result back to the object's thread.
 * There a generation count drops the answers to requests that a newer one replaced.
 */
#include "app/size_estimator.h"

#include "app/thread_handoff.h"

#include <algorithm>

namespace zembrask::app {

TSizeEstimator::TSizeEstimator(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
}

TSizeEstimator::~TSizeEstimator() {
    // Queued work is dropped and running work waited for, so no task outlives the object it
    // captures.
    pool_.clear();
    WaitForPool(pool_);
}

void TSizeEstimator::Request(std::vector<conversion::TEstimateImage> images,
                             const conversion::TConversionSettings& settings) {
    const quint64 generation = ++generation_;
    // Requests not started yet are outdated by this one.
    pool_.clear();
    StartInPool(pool_, [this, generation, images = std::move(images), settings] {
        const quint64 bytes = conversion::EstimatePdfBytes(images, settings);
        // An image counts only with both sides above zero.
        const int counted = int(std::count_if(images.begin(), images.end(), [](const auto& i) {
            return i.width > 0 && i.height > 0;
        }));
        const int listed = int(images.size());
        PostTo(this, [this, generation, bytes, counted, listed] {
            if (generation == generation_)
                emit Estimated(bytes, counted, listed);
        });
    });
}

} // namespace zembrask::app
