#pragma once
// Cancelling reads that wait on a decoder process (decoder_process.h). The reader interface
// carries no cancel flag, so the caller that can be cancelled (the conversion) opens a scope
// on the thread that reads; a decoder process that thread waits on is ended as soon as the
// query answers true, and the read fails.

#include <functional>

namespace zembrask::image {

class TDecodeCancelScope {
public:
    // `cancelled` must be safe to ask from this thread; an empty query cancels nothing.
    explicit TDecodeCancelScope(std::function<bool()> cancelled);
    ~TDecodeCancelScope();
    TDecodeCancelScope(const TDecodeCancelScope&) = delete;
    TDecodeCancelScope& operator=(const TDecodeCancelScope&) = delete;

private:
    std::function<bool()> outer_;
};

// Whether the innermost scope of this thread asks to stop.
bool DecodeCancelled();

} // namespace zembrask::image
