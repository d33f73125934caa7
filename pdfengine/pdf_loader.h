#pragma once
// Reading an existing PDF file into a document: cross-reference tables and streams (with
// their Prev chains), object streams, and a scan of the whole file when the cross-reference
// data is broken. Offsets, counts and lengths read from the file are never trusted; the work
// done, the bytes decoded and the objects made are held to multiples of the file's size, and
// a file that needs more fails as damaged.

#include "pdfengine/pdf_document.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace zembrask::pdf {

enum class TPDFLoadStatus {
    lsOk,
    lsDamaged,         // not a PDF file, or too broken to read
    lsPasswordRefused, // encrypted, and the password opens it neither as user nor as owner
    lsUnsupported,     // encrypted in a way not read here, or with a malformed Encrypt entry
};

struct TPDFLoadOptions {
    // Installs doc.FEncryption for an encrypted file: lsOk when the password opens it,
    // lsPasswordRefused or lsUnsupported otherwise. Without it, encrypted files are refused
    // as damaged.
    std::function<TPDFLoadStatus(TPDFDocument& doc, std::string_view password)> OpenEncrypted;
    std::string_view Password;
    // Objects with higher numbers are ignored (the cross-reference table is sized by them).
    std::int32_t MaxObjectNumber = 8388607;
    // Largest decoded size of a cross-reference or object stream.
    std::size_t MaxStreamSize = std::size_t(256) << 20;
};

// Fills a new, empty document (no CreateBlank) from the bytes; on success its page tree exists
// and page 1 is selected.
TPDFLoadStatus LoadPDFDocument(std::span<const std::uint8_t> bytes, TPDFDocument& doc,
                               const TPDFLoadOptions& options);

} // namespace zembrask::pdf
