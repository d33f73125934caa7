#include "app/thread_handoff.h"

#include <QRunnable>
#include <memory>

#if defined(__SANITIZE_THREAD__)
#define ZEMBRASK_MARK_HANDOVER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZEMBRASK_MARK_HANDOVER 1
#endif
#endif

#ifdef ZEMBRASK_MARK_HANDOVER
#include <sanitizer/tsan_interface.h>
#endif

namespace zembrask::app {
namespace {

#ifdef ZEMBRASK_MARK_HANDOVER
// Qt's queues are taken as one lock: coarser than Qt's own, which only hides races between
// threads that hand work over at all.
char handOverLock;
#endif

class TPoolTask final : public QRunnable {
public:
    explicit TPoolTask(std::function<void()> work) : work_(std::move(work)) {}
    void run() override {
        MarkTakeOver();
        work_();
        MarkHandOver();
    }

private:
    std::function<void()> work_;
};

} // namespace

void MarkHandOver() {
#ifdef ZEMBRASK_MARK_HANDOVER
    __tsan_release(&handOverLock);
#endif
}

void MarkTakeOver() {
#ifdef ZEMBRASK_MARK_HANDOVER
    __tsan_acquire(&handOverLock);
#endif
}

void StartInPool(QThreadPool& pool, std::function<void()> work) {
    auto task = std::make_unique<TPoolTask>(std::move(work));
    MarkHandOver();
    pool.start(task.release()); // the pool deletes it once run
}

void WaitForPool(QThreadPool& pool) {
    pool.waitForDone();
    MarkTakeOver();
}

} // namespace zembrask::app
