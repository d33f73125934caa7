#include "app/size_estimator.h"

#include <algorithm>

namespace zembrask::app {

TSizeEstimator::TSizeEstimator(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
}

TSizeEstimator::~TSizeEstimator() {
    pool_.clear();
    pool_.waitForDone();
}

void TSizeEstimator::Request(std::vector<conversion::TEstimateImage> images,
                             const conversion::TConversionSettings& settings) {
    const quint64 generation = ++generation_;
    // Requests not started yet are outdated by this one.
    pool_.clear();
    pool_.start([this, generation, images = std::move(images), settings] {
        const quint64 bytes = conversion::EstimatePdfBytes(images, settings);
        const int counted = int(std::count_if(images.begin(), images.end(), [](const auto& i) {
            return i.width > 0 && i.height > 0;
        }));
        const int listed = int(images.size());
        QMetaObject::invokeMethod(
            this,
            [this, generation, bytes, counted, listed] {
                if (generation == generation_)
                    emit Estimated(bytes, counted, listed);
            },
            Qt::QueuedConnection);
    });
}

} // namespace zembrask::app
