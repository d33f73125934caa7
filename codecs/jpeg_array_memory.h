#pragma once
// Where a decompressor keeps its whole-image coefficient arrays. A progressive (or other
// multi-scan) JPEG holds every coefficient until its last scan: tens of megabytes for a
// photograph. These arrays come from fresh anonymous mappings instead of libjpeg's heap
// allocations: they arrive zeroed, so libjpeg's own clearing is skipped, and on transparent
// huge pages where the system allows them, so filling them takes one page fault where it
// took 512. Everything else a decompressor allocates stays with libjpeg's manager.

// clang-format off
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

namespace zembrask::codecs {

struct JpegArrayMemory {
    jpeg_memory_mgr pub;                // what cinfo->mem points at while installed
    jpeg_memory_mgr* library = nullptr; // libjpeg's own manager, which does the rest
    jvirt_barray_ptr arrays = nullptr;  // requested ones, realized or not
    bool installed = false;
};

// Installs memory on a decompressor just created; limit bounds the arrays together (0: none).
// jpeg_destroy_decompress releases everything and puts libjpeg's manager back.
void InstallArrayMemory(j_common_ptr cinfo, JpegArrayMemory& memory, long limit);

// After an error left libjpeg's manager in place mid-call: installs ours again.
void RestoreArrayMemory(j_common_ptr cinfo, JpegArrayMemory& memory);

} // namespace zembrask::codecs
