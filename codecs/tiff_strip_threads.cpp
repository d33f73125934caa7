/*
 * Decodes one TIFF page's strips on worker threads, each with its own libtiff handle. Thread t
 * takes strips t, t + threads, and so on, while the calling thread takes the strips strictly in
 * order through a ring of slots. A worker may fill a slot only after the taker has emptied the
 * strip that used it before, which bounds what is held. Every hand-off goes through Ring's mutex
 * and condition variable. Crew's destructor stops and joins the workers on every exit path.
 */
#include "codecs/tiff_strip_threads.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace zembrask::codecs {
namespace {

// Decoded strips a thread may have waiting: one being taken, one ready behind it.
constexpr std::uint32_t kSlotsPerThread = 2;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

struct Handle {
    // Each handle has its own file because the read position lives in the file; threads sharing
    // one would move each other's seeks.
    std::unique_ptr<TiffMemoryFile> file;
    TiffPtr tif;
};

// Strip s is decoded into slot s % slots by thread s % threads; as the slots are a multiple
// of the threads, each slot has one thread only.
struct Ring {
    explicit Ring(std::uint32_t count) : slots(count), held(count, kNone) {}
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::vector<std::uint8_t>> slots;
    std::vector<std::uint32_t> held; // the strip each slot holds, kNone while empty
    std::uint32_t next = 0;          // the strip the taker waits for
    std::uint32_t failedAt = kNone;  // the first strip that could not be decoded
    bool noMemory = false;
    bool stop = false;
};

// Ends the threads however the taker leaves.
struct Crew {
    explicit Crew(Ring& r) : ring(r) {}
    ~Crew() {
        {
            std::lock_guard guard(ring.lock);
            ring.stop = true;
        }
        ring.changed.notify_all();
        for (std::thread& t : threads)
            t.join();
    }
    Ring& ring;
    std::vector<std::thread> threads;
};

void Work(Ring& ring, TIFF* tif, const TiffStripDecoder& decode, std::uint32_t first,
          std::uint32_t step, std::uint32_t strips) {
    const std::uint32_t count = std::uint32_t(ring.slots.size());
    for (std::uint32_t s = first; s < strips; s += step) {
        const std::uint32_t slot = s % count;
        {
            std::unique_lock guard(ring.lock);
            // Strip s reuses the slot of strip s - count, so it waits until that one has been
            // taken (next > s - count); with 2 threads and 4 slots, strip 5 waits for strip 1.
            ring.changed.wait(guard, [&] { return ring.stop || ring.next + count > s; });
            if (ring.stop)
                return;
        }
        bool ok = false, noMemory = false;
        try {
            // The decode runs outside the lock so workers run in parallel; the slot is this
            // thread's alone until held marks it ready.
            ok = decode(tif, s, ring.slots[slot]);
        } catch (const std::bad_alloc&) {
            noMemory = true;
        }
        {
            std::lock_guard guard(ring.lock);
            if (ok) {
                ring.held[slot] = s;
            } else {
                // Keeps the lowest failed strip, as workers may fail out of order.
                ring.failedAt = std::min(ring.failedAt, s);
                ring.noMemory = ring.noMemory || noMemory;
            }
        }
        ring.changed.notify_all();
        if (!ok)
            return;
    }
}

bool OpenHandles(const TiffStripPlan& plan, const std::function<bool(TIFF*)>& prepare,
                 std::vector<Handle>& handles) {
    for (unsigned t = 0; t < plan.threads; ++t) {
        Handle h{std::make_unique<TiffMemoryFile>(plan.data), nullptr};
        h.tif = OpenTiffInMemory(*h.file, plan.maxPixels);
        // Each handle must reach the page and pass prepare; at the first that does not, the
        // handles opened so far are dropped with the caller's vector.
        if (!h.tif || TIFFSetDirectory(h.tif.get(), tdir_t(plan.page)) != 1 ||
            !prepare(h.tif.get()))
            return false;
        // What the directory said is known from the first handle.
        h.file->messages.clear();
        h.file->messagesDropped = 0;
        h.file->firstError.clear();
        handles.push_back(std::move(h));
    }
    return true;
}

void GatherMessages(const std::vector<Handle>& handles, std::uint32_t failedAt,
                    TiffMemoryFile& file) {
    for (const Handle& h : handles) {
        for (const TiffMemoryFile::Message& m : h.file->messages) {
            if (file.messages.size() < TiffMemoryFile::kMaxMessages)
                file.messages.push_back(m);
            else
                ++file.messagesDropped;
        }
        file.messagesDropped += h.file->messagesDropped;
    }
    // Strip failedAt was decoded by thread failedAt % threads; with 3 threads, a failure at strip
    // 7 reports handle 1's error.
    if (failedAt != kNone && file.firstError.empty())
        file.firstError = handles[failedAt % handles.size()].file->firstError;
}

TiffStripsResult Take(Ring& ring, std::uint32_t strips, const TiffStripTaker& take) {
    const std::uint32_t count = std::uint32_t(ring.slots.size());
    for (std::uint32_t s = 0; s < strips; ++s) {
        const std::uint32_t slot = s % count;
        {
            std::unique_lock guard(ring.lock);
            ring.changed.wait(guard, [&] { return ring.held[slot] == s || ring.failedAt <= s; });
            // The failed strip's slot never holds it, so the taker returns here having taken every
            // strip before it.
            if (ring.held[slot] != s)
                return TiffStripsResult::Failed;
        }
        const bool go = take(ring.slots[slot]);
        {
            std::lock_guard guard(ring.lock);
            // Emptying the slot and advancing next under the lock is what releases the worker
            // waiting on this slot.
            ring.held[slot] = kNone;
            ++ring.next;
        }
        ring.changed.notify_all();
        if (!go)
            return TiffStripsResult::Stopped;
    }
    return TiffStripsResult::Done;
}

} // namespace

TiffStripsResult DecodeStripsOnThreads(const TiffStripPlan& plan,
                                       const std::function<bool(TIFF*)>& prepare,
                                       const TiffStripDecoder& decode, const TiffStripTaker& take,
                                       TiffMemoryFile& file, std::string& reason) {
    // With fewer than two threads, or fewer strips than threads, the caller decodes on its own
    // handle.
    if (plan.threads < 2 || plan.strips < plan.threads)
        return TiffStripsResult::Unavailable;
    std::vector<Handle> handles;
    if (!OpenHandles(plan, prepare, handles))
        return TiffStripsResult::Unavailable;
    // Twice the threads keeps the slot count a multiple of the thread count, so no slot is shared
    // between workers.
    Ring ring(plan.threads * kSlotsPerThread);
    TiffStripsResult result = TiffStripsResult::Unavailable;
    {
        // Crew is declared after ring and handles, so its destructor joins every worker before the
        // ring or the handles go away, the early return below included.
        Crew crew(ring);
        try {
            for (unsigned t = 0; t < plan.threads; ++t)
                crew.threads.emplace_back(Work, std::ref(ring), handles[t].tif.get(),
                                          std::cref(decode), t, plan.threads, plan.strips);
        } catch (const std::system_error&) {
            return TiffStripsResult::Unavailable;
        }
        result = Take(ring, plan.strips, take);
    }
    // Messages are gathered only after the join, when no worker can still add to its file.
    GatherMessages(handles, ring.failedAt, file);
    if (result == TiffStripsResult::Failed && ring.noMemory)
        reason = "not enough memory to read the image";
    return result;
}

} // namespace zembrask::codecs
