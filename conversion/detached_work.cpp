#include "conversion/detached_work.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace zembrask::conversion {
namespace {

using namespace std::chrono_literals;

// How often a waiting caller asks whether it is cancelled.
constexpr auto kCancelPoll = 20ms;

// The threads of the whole process, as cores are.
struct TThreads {
    std::mutex lock;
    std::condition_variable changed;
    int running = 0; // started and not ended, waiting for a core or working
    int working = 0;
    int cores = std::max(1, int(std::thread::hardware_concurrency()));
};

void WaitForAll();

TThreads& Threads() {
    static TThreads threads;
    // Registered after `threads` is made, so it runs before `threads` is destroyed: nothing
    // abandoned outlives what it reports to, nor the libraries' own statics.
    static const bool waitsAtExit = std::atexit(WaitForAll) == 0;
    (void)waitsAtExit;
    return threads;
}

void WaitForAll() {
    TThreads& t = Threads();
    std::unique_lock hold(t.lock);
    t.changed.wait(hold, [&] { return t.running == 0; });
}

// What the caller and the work's thread share.
struct TShared {
    TDetachedWork work;
    std::atomic<bool> stop{false};
    bool done = false; // under Threads().lock
};

void RunOnItsThread(const std::shared_ptr<TShared>& shared) {
    TThreads& t = Threads();
    {
        std::unique_lock hold(t.lock);
        t.changed.wait(hold, [&] { return t.working < t.cores || shared->stop; });
        ++t.working;
    }
    const std::function<bool()> stop = [&] { return shared->stop.load(); };
    if (!shared->stop) {
        try {
            shared->work(stop);
        } catch (...) {
            // The work reports its own failures; one escaping it has nobody to reach.
        }
    }
    // What the work holds goes before the caller hears it is done.
    shared->work = nullptr;
    std::lock_guard hold(t.lock);
    --t.working;
    --t.running;
    shared->done = true;
    t.changed.notify_all();
}

} // namespace

bool RunDetached(TDetachedWork work, const std::function<bool()>& cancelled) {
    TThreads& t = Threads();
    auto shared = std::make_shared<TShared>();
    shared->work = std::move(work);
    {
        std::lock_guard hold(t.lock);
        ++t.running;
    }
    try {
        std::thread(RunOnItsThread, shared).detach();
    } catch (...) {
        std::lock_guard hold(t.lock);
        --t.running;
        throw;
    }
    std::unique_lock hold(t.lock);
    while (!shared->done) {
        hold.unlock();
        const bool stop = cancelled && cancelled();
        hold.lock();
        if (stop && !shared->done) {
            shared->stop = true;
            t.changed.notify_all(); // it may be waiting for a core
            return false;
        }
        t.changed.wait_for(hold, kCancelPoll, [&] { return shared->done; });
    }
    return true;
}

bool DetachedWorkRunning() {
    TThreads& t = Threads();
    std::lock_guard hold(t.lock);
    return t.running > 0;
}

} // namespace zembrask::conversion
