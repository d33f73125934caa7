#include "conversion/detached_work.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zembrask::conversion::DetachedWorkRunning;
using zembrask::conversion::RunDetached;

// Work that ignores `stop` until released, as Tesseract's layout analysis does, and holds
// `owned` as its own state.
struct Stuck {
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> sawStop{false};
};

zembrask::conversion::TDetachedWork StuckWork(const std::shared_ptr<Stuck>& stuck,
                                              const std::shared_ptr<int>& owned) {
    return [stuck, owned](const std::function<bool()>& stop) {
        stuck->started.set_value();
        stuck->released.wait();
        stuck->sawStop = stop();
        ++*owned;
    };
}

// Cancelled once the work has started.
std::function<bool()> CancelledOnceStarted(const std::shared_ptr<Stuck>& stuck) {
    auto started = std::make_shared<std::shared_future<void>>(stuck->started.get_future());
    return [started] { return started->wait_for(0s) == std::future_status::ready; };
}

void WaitUntilNoneRuns() {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (DetachedWorkRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(DetachedWorkRunning());
}

TEST(DetachedWork, FinishedWorkIsWaitedFor) {
    auto result = std::make_shared<int>(0);
    EXPECT_TRUE(RunDetached(
        [result](const std::function<bool()>& stop) {
            std::this_thread::sleep_for(50ms);
            *result = stop() ? -1 : 42;
        },
        [] { return false; }));
    EXPECT_EQ(*result, 42);
    EXPECT_EQ(result.use_count(), 1);
}

// A cancel is answered while the work cannot stop; the work then ends on its own, told to
// stop, with what it holds kept alive until it does.
TEST(DetachedWork, CancelledCallerStopsWaitingForStuckWork) {
    auto stuck = std::make_shared<Stuck>();
    auto owned = std::make_shared<int>(0);
    std::weak_ptr<int> watch = owned;
    EXPECT_FALSE(RunDetached(StuckWork(stuck, owned), CancelledOnceStarted(stuck)));
    owned.reset();
    EXPECT_TRUE(DetachedWorkRunning());
    EXPECT_FALSE(watch.expired());
    stuck->release.set_value();
    WaitUntilNoneRuns();
    EXPECT_TRUE(stuck->sawStop);
    EXPECT_TRUE(watch.expired());
}

// Abandoned work keeps its core: the next work waits for one, can be cancelled while it
// waits (and then never runs), and runs once a core is free.
TEST(DetachedWork, AbandonedWorkHoldsItsCoreUntilItEnds) {
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    std::vector<std::shared_ptr<Stuck>> stuck;
    for (int i = 0; i < cores; ++i) {
        stuck.push_back(std::make_shared<Stuck>());
        ASSERT_FALSE(RunDetached(StuckWork(stuck.back(), std::make_shared<int>(0)),
                                 CancelledOnceStarted(stuck.back())));
    }
    std::atomic<bool> ran{false};
    int asked = 0;
    EXPECT_FALSE(RunDetached([&ran](const std::function<bool()>&) { ran = true; },
                             [&asked] { return ++asked > 3; }));
    auto later = std::async(std::launch::async, [] {
        auto done = std::make_shared<bool>(false);
        const bool finished =
            RunDetached([done](const std::function<bool()>&) { *done = true; }, {});
        return finished && *done;
    });
    EXPECT_EQ(later.wait_for(100ms), std::future_status::timeout);
    for (auto& s : stuck)
        s->release.set_value();
    EXPECT_TRUE(later.get());
    WaitUntilNoneRuns();
    EXPECT_FALSE(ran);
}

} // namespace
