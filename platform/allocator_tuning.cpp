#include "platform/allocator_tuning.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace zembrask::platform {

void TuneAllocatorForImageBuffers() {
#if defined(M_ARENA_MAX) && defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // One arena, warm for every thread that decodes, resamples or encodes.
    mallopt(M_ARENA_MAX, 1);
    // The largest threshold glibc accepts; bigger blocks are still mapped on demand.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
#endif
}

} // namespace zembrask::platform
