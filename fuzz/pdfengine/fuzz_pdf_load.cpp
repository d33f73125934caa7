// The file loader on arbitrary bytes: must never crash; what loads must save again.
#include "pdfengine/pdf_loader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zembrask::pdf::TPDFDocument doc;
    zembrask::pdf::TPDFLoadOptions options;
    options.MaxObjectNumber = 100000; // keeps the cross-reference table of a save small
    options.MaxStreamSize = 16 << 20;
    auto status = zembrask::pdf::LoadPDFDocument({data, size}, doc, options);
    if (status == zembrask::pdf::TPDFLoadStatus::lsOk)
        (void)doc.SaveToString();
    return 0;
}
