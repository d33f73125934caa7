#pragma once

namespace zembrask::platform {

// Keeps the large buffers of image decoding (tens of megabytes each, one set per image) in
// the process once touched, instead of mapping and faulting them in afresh for every
// image, which costs more than the decoding itself on virtual machines. Process-wide; call
// once at start-up, before any thread.
void TuneAllocatorForImageBuffers();

} // namespace zembrask::platform
