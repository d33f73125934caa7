#pragma once
// Shared tail of the embedding fuzz targets: turn a decoded source into an image XObject and
// write the whole object, so the sanitizers see every byte of it.

#include "pdfengine/pdf_image.h"
#include "pdfengine/pdf_image_source.h"
#include "pdfengine/pdf_structure.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zembrask::pdf::fuzz {

inline int EmbedAndWrite(std::optional<TPDFImageSource> source) {
    if (!source)
        return 0;
    TPDFStructure store;
    auto* stream = MakeImageXObject(store, std::move(*source), "OrvenPDFIm00000000");
    const std::string text = stream->Output();
    volatile std::size_t sink = 0;
    for (char c : text)
        sink = sink + static_cast<unsigned char>(c);
    return 0;
}

} // namespace zembrask::pdf::fuzz
