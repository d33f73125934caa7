// Decode of arbitrary bytes: must never crash, and what it builds must write out again.
#include "pdfengine/pdf_structure.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zembrask::pdf::TPDFStructure store;
    zembrask::pdf::TPDFObject* obj = store.Decode(std::span<const std::uint8_t>(data, size));
    std::string text = obj->Output();
    // Writing and reading again must reach the same text (the output form is canonical).
    zembrask::pdf::TPDFStructure again;
    std::string second = again.Decode(text)->Output();
    if (obj->SpyType() != 'S' && second != text)
        __builtin_trap();
    if (auto* st = dynamic_cast<zembrask::pdf::TPDFStream*>(obj)) {
        std::string decoded;
        st->TryGetDecodedStream(decoded, 1 << 20);
    }
    return 0;
}
