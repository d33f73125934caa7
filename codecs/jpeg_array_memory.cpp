/*
 * Replaces libjpeg's virtual block-array handling with arrays held whole in anonymous memory
 * mappings; every other memory call goes to the library's own manager. InstallArrayMemory saves
 * the library manager, copies its table into pub with these functions put in, and points
 * cinfo->mem at pub. Block arrays are requested into a linked list, mapped at realize time against
 * the memory limit, and released by pool, or all at once at self-destruct. Calls forwarded through
 * AsLibrary briefly point cinfo->mem back at the library manager, because its functions find their
 * state there.
 */
#include "codecs/jpeg_array_memory.h"

// clang-format off
#include <jerror.h>
// clang-format on

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <type_traits>
#include <unistd.h>

// The block array libjpeg knows only by pointer; each memory manager defines its own. A plain
// struct, made with calloc: all zero is its empty state.
struct jvirt_barray_control {
    // Null until Realize runs, and it stays null for an array of zero bytes.
    JBLOCKARRAY rows; // row pointers into mapped, once realized
    void* mapped;
    // Length of the mapping that starts at mapped, as munmap needs it.
    std::size_t mappedBytes;
    JDIMENSION blocksPerRow;
    JDIMENSION rowCount;
    // Largest row count a single access may ask for; AccessBlockArray holds requests to it.
    JDIMENSION maxAccess;
    int pool;
    // Next array in JpegArrayMemory's list, newest first.
    jvirt_barray_ptr next;
};

namespace zembrask::codecs {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

JpegArrayMemory& Self(j_common_ptr cinfo) {
    return *reinterpret_cast<JpegArrayMemory*>(cinfo->mem);
}

// Calls libjpeg's manager as itself: its functions find their state through cinfo->mem.
template <typename F>
auto AsLibrary(j_common_ptr cinfo, F call) {
    JpegArrayMemory& self = Self(cinfo);
    // A call that exits through the library's error handler never returns here and leaves
    // cinfo->mem on the library manager. RestoreArrayMemory points it back while installed.
    cinfo->mem = self.library;
    if constexpr (std::is_void_v<decltype(call(self.library))>) {
        call(self.library);
        cinfo->mem = &self.pub;
    } else {
        auto result = call(self.library);
        cinfo->mem = &self.pub;
        return result;
    }
}

// Zeroed pages; from a huge page boundary when there is room for one, so that all of them
// but the last can be huge. Null on failure.
void* MapZeroed(std::size_t bytes, std::size_t& mappedBytes) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Rounded up to whole pages; for example, 5,000,000 bytes with 4096-byte pages keeps
    // 5,001,216.
    const std::size_t keep = (bytes + page - 1) / page * page;
    const bool huge = keep >= kHugePage;
    // One extra huge page is mapped, so an aligned start with keep bytes after it always fits
    // inside the mapping.
    const std::size_t span = huge ? keep + kHugePage : keep;
    void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    mappedBytes = keep;
    if (!huge)
        return p;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    // The head before the aligned start and the tail past aligned + keep are unmapped. Together
    // they make up one huge page, so exactly keep bytes stay mapped, matching mappedBytes.
    const std::size_t head = aligned - start;
    if (head > 0)
        munmap(p, head);
    munmap(reinterpret_cast<void*>(aligned + keep), kHugePage - head);
    // This is only advice; the kernel may still back the range with normal pages.
    madvise(reinterpret_cast<void*>(aligned), keep, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void Release(jvirt_barray_ptr array) {
    if (array->mapped)
        munmap(array->mapped, array->mappedBytes);
    std::free(array->rows);
    std::free(array);
}

// Releases the arrays of pool, or all of them when pool is negative.
void ReleaseArrays(JpegArrayMemory& self, int pool) {
    // link points at the pointer that holds the current array. Removing an array just rewrites
    // that pointer, and the walk continues from the same place.
    jvirt_barray_ptr* link = &self.arrays;
    while (*link) {
        jvirt_barray_ptr array = *link;
        if (pool >= 0 && array->pool != pool) {
            link = &array->next;
            continue;
        }
        *link = array->next;
        Release(array);
    }
}

jvirt_barray_ptr RequestBlockArray(j_common_ptr cinfo, int pool, boolean /*preZero*/,
                                   JDIMENSION blocksPerRow, JDIMENSION rowCount,
                                   JDIMENSION maxAccess) {
    if (pool != JPOOL_IMAGE && pool != JPOOL_PERMANENT)
        ERREXIT1(cinfo, JERR_BAD_POOL_ID, pool);
    // The zeroed struct has rows and mapped null, which marks it unrealized. preZero is ignored
    // because mapped pages start out zero.
    auto* array = static_cast<jvirt_barray_ptr>(std::calloc(1, sizeof(jvirt_barray_control)));
    if (!array)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 7);
    array->blocksPerRow = blocksPerRow;
    array->rowCount = rowCount;
    array->maxAccess = maxAccess;
    array->pool = pool;
    JpegArrayMemory& self = Self(cinfo);
    // Only the shape is recorded here; the memory comes later in RealizeArrays.
    array->next = self.arrays;
    self.arrays = array;
    return array;
}

std::uint64_t ArrayBytes(const jvirt_barray_control& array) {
    // Computed in 64 bits, so the product cannot wrap before RealizeArrays compares it to the
    // limit.
    return std::uint64_t(array.blocksPerRow) * sizeof(JBLOCK) * array.rowCount;
}

// Arrays are kept whole in memory. Pre-zeroed ones need nothing more: mapped pages start out
// zero.
void Realize(j_common_ptr cinfo, jvirt_barray_ptr array) {
    if (ArrayBytes(*array) == 0)
        return;
    array->rows =
        static_cast<JBLOCKARRAY>(std::malloc(std::size_t(array->rowCount) * sizeof(JBLOCKROW)));
    // The mapping is tried only when the row table was allocated; either failure raises
    // out-of-memory.
    if (array->rows)
        array->mapped = MapZeroed(std::size_t(ArrayBytes(*array)), array->mappedBytes);
    if (!array->rows || !array->mapped)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 8);
    auto* base = static_cast<JBLOCK*>(array->mapped);
    // Row r starts r * blocksPerRow blocks into the mapping, so the rows lie back to back.
    for (JDIMENSION r = 0; r < array->rowCount; ++r)
        array->rows[r] = reinterpret_cast<JBLOCKROW>(base + std::size_t(r) * array->blocksPerRow);
}

void RealizeArrays(j_common_ptr cinfo) {
    // The library realizes its own sample arrays first; block arrays never reach it.
    AsLibrary(cinfo, [&](jpeg_memory_mgr* m) { m->realize_virt_arrays(cinfo); });
    std::uint64_t total = 0;
    for (jvirt_barray_ptr array = Self(cinfo).arrays; array; array = array->next)
        total += ArrayBytes(*array);
    // cinfo->mem is pub again here, whose limit was copied at install. The total of all block
    // arrays, realized or not, must stay within that limit when it is positive, and below half the
    // address range in any case.
    const long limit = cinfo->mem->max_memory_to_use;
    if ((limit > 0 && total > std::uint64_t(limit)) || total > SIZE_MAX / 2)
        ERREXIT(cinfo, JERR_NO_BACKING_STORE);
    // Only unrealized arrays are mapped, so a later call leaves earlier arrays in place.
    for (jvirt_barray_ptr array = Self(cinfo).arrays; array; array = array->next)
        if (!array->rows)
            Realize(cinfo, array);
}

JBLOCKARRAY AccessBlockArray(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION startRow,
                             JDIMENSION rowCount, boolean /*writable*/) {
    if (!array->rows)
        ERREXIT(cinfo, JERR_VIRTUAL_BUG);
    // Requests for rows past the array, or for more than maxAccess rows at once, are refused, and
    // the 64-bit sum cannot wrap. writable is ignored because the whole array is always in memory.
    if (std::uint64_t(startRow) + rowCount > array->rowCount || rowCount > array->maxAccess)
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    return array->rows + startRow;
}

void FreePool(j_common_ptr cinfo, int pool) {
    // The pool's block arrays are released before the library frees the rest of the pool.
    ReleaseArrays(Self(cinfo), pool);
    AsLibrary(cinfo, [&](jpeg_memory_mgr* m) { m->free_pool(cinfo, pool); });
}

void SelfDestruct(j_common_ptr cinfo) {
    JpegArrayMemory& self = Self(cinfo);
    ReleaseArrays(self, -1);
    // Cleared so that RestoreArrayMemory no longer points cinfo->mem at pub.
    self.installed = false;
    // Handed back so the library destroys its own manager using its own state.
    cinfo->mem = self.library;
    self.library->self_destruct(cinfo);
}

void* AllocSmall(j_common_ptr cinfo, int pool, size_t size) {
    return AsLibrary(cinfo, [&](jpeg_memory_mgr* m) { return m->alloc_small(cinfo, pool, size); });
}

void* AllocLarge(j_common_ptr cinfo, int pool, size_t size) {
    return AsLibrary(cinfo, [&](jpeg_memory_mgr* m) { return m->alloc_large(cinfo, pool, size); });
}

JSAMPARRAY AllocSampleRows(j_common_ptr cinfo, int pool, JDIMENSION perRow, JDIMENSION rows) {
    return AsLibrary(
        cinfo, [&](jpeg_memory_mgr* m) { return m->alloc_sarray(cinfo, pool, perRow, rows); });
}

JBLOCKARRAY AllocBlockRows(j_common_ptr cinfo, int pool, JDIMENSION perRow, JDIMENSION rows) {
    return AsLibrary(
        cinfo, [&](jpeg_memory_mgr* m) { return m->alloc_barray(cinfo, pool, perRow, rows); });
}

jvirt_sarray_ptr RequestSampleArray(j_common_ptr cinfo, int pool, boolean preZero,
                                    JDIMENSION perRow, JDIMENSION rows, JDIMENSION maxAccess) {
    return AsLibrary(cinfo, [&](jpeg_memory_mgr* m) {
        return m->request_virt_sarray(cinfo, pool, preZero, perRow, rows, maxAccess);
    });
}

JSAMPARRAY AccessSampleArray(j_common_ptr cinfo, jvirt_sarray_ptr array, JDIMENSION startRow,
                             JDIMENSION rows, boolean writable) {
    return AsLibrary(cinfo, [&](jpeg_memory_mgr* m) {
        return m->access_virt_sarray(cinfo, array, startRow, rows, writable);
    });
}

} // namespace

void InstallArrayMemory(j_common_ptr cinfo, JpegArrayMemory& memory, long limit) {
    memory.library = cinfo->mem;
    // The limit is set on the library before the copy, so pub carries the same max_memory_to_use.
    memory.library->max_memory_to_use = limit;
    // The copy keeps every other field of the library's manager.
    memory.pub = *memory.library;
    memory.pub.alloc_small = AllocSmall;
    memory.pub.alloc_large = AllocLarge;
    memory.pub.alloc_sarray = AllocSampleRows;
    memory.pub.alloc_barray = AllocBlockRows;
    memory.pub.request_virt_sarray = RequestSampleArray;
    memory.pub.request_virt_barray = RequestBlockArray;
    memory.pub.realize_virt_arrays = RealizeArrays;
    memory.pub.access_virt_sarray = AccessSampleArray;
    memory.pub.access_virt_barray = AccessBlockArray;
    memory.pub.free_pool = FreePool;
    memory.pub.self_destruct = SelfDestruct;
    memory.installed = true;
    cinfo->mem = &memory.pub;
}

void RestoreArrayMemory(j_common_ptr cinfo, JpegArrayMemory& memory) {
    // Puts pub back after a call that left cinfo->mem on the library manager. It does nothing once
    // SelfDestruct has run.
    if (memory.installed)
        cinfo->mem = &memory.pub;
}

} // namespace zembrask::codecs
