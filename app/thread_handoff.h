#pragma once
// Qt hands work between threads (its thread pool, queued calls) under locks of its own that
// ThreadSanitizer cannot see unless Qt itself is built with it. Work started and calls posted
// through these functions mark each hand-over for the sanitizer, so it judges our own data by
// the order Qt gives it; in other builds the marks cost nothing.

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <utility>

namespace zembrask::app {

// What this thread wrote so far is seen by the thread that next takes over.
void MarkHandOver();
// What threads handing over wrote is seen from here on.
void MarkTakeOver();

// Marks a hand-over each time it is made or moved, and a take-over when it is destroyed: as
// the last capture of a posted call it marks once the call is in place, before Qt queues it.
struct THandOverMark {
    THandOverMark() { MarkHandOver(); }
    THandOverMark(const THandOverMark&) { MarkHandOver(); }
    THandOverMark(THandOverMark&&) noexcept { MarkHandOver(); }
    THandOverMark& operator=(const THandOverMark&) = delete;
    ~THandOverMark() { MarkTakeOver(); }
};

// Runs `work` on one of the pool's threads.
void StartInPool(QThreadPool& pool, std::function<void()> work);

// Waits for the pool's work; what it wrote is seen from here on.
void WaitForPool(QThreadPool& pool);

// Calls `call` on `context`'s thread, queued (or, with Qt::BlockingQueuedConnection, waiting
// until it has run).
template <typename Call>
void PostTo(QObject* context, Call call, Qt::ConnectionType type = Qt::QueuedConnection) {
    QMetaObject::invokeMethod(
        context,
        [call = std::move(call), mark = THandOverMark()]() mutable {
            MarkTakeOver();
            call();
            MarkHandOver();
        },
        type);
    if (type == Qt::BlockingQueuedConnection)
        MarkTakeOver();
}

} // namespace zembrask::app
