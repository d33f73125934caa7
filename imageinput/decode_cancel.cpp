#include "imageinput/decode_cancel.h"

#include <utility>

namespace zembrask::image {
namespace {

// Per thread, so that reads on other threads keep their own caller's query.
std::function<bool()>& Current() {
    thread_local std::function<bool()> query;
    return query;
}

} // namespace

TDecodeCancelScope::TDecodeCancelScope(std::function<bool()> cancelled)
    : outer_(std::exchange(Current(), std::move(cancelled))) {}

TDecodeCancelScope::~TDecodeCancelScope() {
    Current() = std::move(outer_);
}

bool DecodeCancelled() {
    const std::function<bool()>& query = Current();
    return query && query();
}

} // namespace zembrask::image
