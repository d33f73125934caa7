/*
 * Release subtracts and wakes all waiters, each rechecking whether it now fits.
 */
#include "imageinput/decode_memory_gate.h"

namespace zembrask::image {

void TDecodeMemoryGate::Acquire(std::uint64_t bytes) {
    std::unique_lock lock(lock_);
    // A request over the whole budget proceeds only when no one else holds.
    freed_.wait(lock, [&] { return holders_ == 0 || held_ + bytes <= budget_; });
    held_ += bytes;
    ++holders_;
}

void TDecodeMemoryGate::Release(std::uint64_t bytes) {
    {
        std::lock_guard lock(lock_);
        held_ -= bytes;
        --holders_;
    }
    freed_.notify_all();
}

} // namespace zembrask::image
