#pragma once
// Readers running at once (a conversion reading ahead) share one budget for their largest
// working buffers, such as the whole-image coefficients of a progressive JPEG, so a run of
// large files is decoded one after another instead of all at once.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zembrask::image {

class TDecodeMemoryGate {
public:
    explicit TDecodeMemoryGate(std::uint64_t budget) : budget_(budget) {}

    // Waits until `bytes` fit beside what the others hold; a reader alone always goes on.
    void Acquire(std::uint64_t bytes);
    void Release(std::uint64_t bytes);

private:
    std::mutex lock_;
    std::condition_variable freed_;
    std::uint64_t budget_;
    std::uint64_t held_ = 0;
    int holders_ = 0;
};

// Holds bytes of a gate (when there is one) for its lifetime.
class TDecodeMemoryHold {
public:
    TDecodeMemoryHold(TDecodeMemoryGate* gate, std::uint64_t bytes) : gate_(gate), bytes_(bytes) {
        if (gate_)
            gate_->Acquire(bytes_);
    }
    ~TDecodeMemoryHold() {
        if (gate_)
            gate_->Release(bytes_);
    }
    TDecodeMemoryHold(const TDecodeMemoryHold&) = delete;
    TDecodeMemoryHold& operator=(const TDecodeMemoryHold&) = delete;

private:
    TDecodeMemoryGate* gate_;
    std::uint64_t bytes_;
};

} // namespace zembrask::image
