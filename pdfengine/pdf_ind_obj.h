#pragma once
// One entry of a document's list of indirect objects: the object and its numbers.

#include "pdfengine/pdf_objects.h"

#include <cstdint>
#include <string>

namespace zembrask::pdf {

class TPDFDocument;

struct TPDFIndObj {
    TPDFDocument* FParent = nullptr;
    std::int32_t FObjNum = 0;
    std::int32_t FGenNum = 0;
    bool FDecoded = false; // the object tree exists in memory
    TPDFObject* FObj = nullptr;
    std::int64_t FPosition = 0; // where its text lies in a loaded file
    std::int64_t FLength = 0;
    bool FDecrypted = false; // the tree holds plain strings and streams
    bool FRecoded = false;
    std::string FNewSource;
    bool FSpooled = false;
    bool FCompact = false;
    std::int32_t FObjStrNum = 0; // object stream holding it in a loaded file (0: none)
    std::int32_t FObjStrIndex = 0;
    bool FDecodeError = false;

    // "N G obj", the object's text, "endobj"; empty when there is no object.
    std::string Output() const;
};

} // namespace zembrask::pdf
