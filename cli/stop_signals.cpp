#include "cli/stop_signals.h"

#include <atomic>

namespace zembrask::cli {

namespace {

// The one state a signal handler may touch; lock-free, so setting it is async-signal-safe.
std::atomic<int> gReceived{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) {
    int none = 0;
    gReceived.compare_exchange_strong(none, signal);
}

void Install(int signal, struct sigaction& old) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Back to the default after the first one, so a second Ctrl-C still ends a stuck run.
    // No SA_RESTART: a read of the overwrite answer returns instead of waiting on.
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, &old);
}

} // namespace

TStopSignals::TStopSignals() {
    gReceived = 0;
    Install(SIGINT, oldInt_);
    Install(SIGTERM, oldTerm_);
}

TStopSignals::~TStopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
}

int TStopSignals::Received() {
    return gReceived.load();
}

} // namespace zembrask::cli
