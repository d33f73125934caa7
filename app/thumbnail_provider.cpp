#include "app/thumbnail_provider.h"

#include "app/thread_handoff.h"
#include "conversion/thumbnail_decode.h"

#include <QThread>
#include <algorithm>
#include <cstring>
#include <sys/resource.h>

namespace zembrask::app {

namespace {

QImage ToQImage(const zembrask::image::TImageBitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_BGR888);
    if (image.isNull())
        return {};
    const auto rowBytes = static_cast<std::size_t>(bitmap.Width()) * 3;
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memcpy(image.scanLine(y), bitmap.Scanline(y), rowBytes);
    return image;
}

// Linux gives every thread its own nice value, and threads started from it inherit it: the
// decoding threads, and those they start for a large image, yield to the window's thread.
// (QThread::LowPriority changes nothing under the usual scheduling policy.)
void YieldToTheWindow() {
    constexpr int kBackgroundNice = 10;
    setpriority(PRIO_PROCESS, 0, kBackgroundNice);
}

} // namespace

TThumbnailProvider::TThumbnailProvider(int side, QObject* parent) : QObject(parent), side_(side) {
    // One core stays free for the window, so scrolling never waits for decoding.
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
    pool_.setThreadPriority(QThread::LowPriority);
}

TThumbnailProvider::~TThumbnailProvider() {
    for (const TToken& token : std::as_const(pending_))
        token->store(true);
    pool_.clear();
    WaitForPool(pool_);
}

void TThumbnailProvider::Request(const QString& file) {
    if (cache_.contains(file) || failed_.contains(file) || pending_.contains(file))
        return;
    auto token = std::make_shared<std::atomic_bool>(false);
    pending_.insert(file, token);
    const int side = side_;
    StartInPool(pool_, [this, file, token, side] {
        if (token->load())
            return;
        YieldToTheWindow();
        QImage image;
        // Withdrawn while a large image is read, the read stops within a few dozen rows.
        if (auto bitmap = conversion::DecodeThumbnail(file.toStdString(), side,
                                                      [&token] { return token->load(); }))
            image = ToQImage(*bitmap);
        PostTo(this, [this, file, token, image] { Deliver(file, token, image); });
    });
}

void TThumbnailProvider::Deliver(const QString& file, const TToken& token, const QImage& image) {
    if (token->load())
        return; // withdrawn; a newer request may be on its way
    pending_.remove(file);
    if (image.isNull())
        failed_.insert(file);
    else
        cache_.insert(file, image);
    emit Ready(file);
}

void TThumbnailProvider::Forget(const QString& file) {
    if (const auto it = pending_.find(file); it != pending_.end()) {
        it.value()->store(true);
        pending_.erase(it);
    }
    cache_.remove(file);
    failed_.remove(file);
}

void TThumbnailProvider::ForgetAll() {
    for (const TToken& token : std::as_const(pending_))
        token->store(true);
    pending_.clear();
    pool_.clear();
    cache_.clear();
    failed_.clear();
}

} // namespace zembrask::app
