#pragma once
// PDF/A-2b: what a document needs on saving to be kept as an archive copy, beyond what its
// pages hold: version 1.7, an ID, the PDF/A identification in its XMP, an sRGB output intent,
// and a colour profile for CMYK images (an RGB output intent leaves DeviceCMYK undefined).

#include <string>

namespace zembrask::pdf {

class TPDFDocument;

// The document's FPDFAMode for PDF/A-2b; encryption is refused in it.
inline constexpr int kPDFA2b = 2;

// ICC profiles as file bytes: the output intent's RGB one and the one CMYK images get.
struct TPDFArchivalProfiles {
    std::string rgb;
    std::string cmyk;
};

// Adds what the document lacks; runs again harmlessly on a second save.
void PrepareArchival(TPDFDocument& doc);

} // namespace zembrask::pdf
