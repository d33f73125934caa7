#pragma once
// A whole conversion: images into one PDF, or one PDF per page, on a snapshot of the
// settings. Nothing global is touched, so conversions may run side by side.

#include "conversion/conversion_host.h"
#include "conversion/conversion_ports.h"
#include "conversion/settings.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zembrask::conversion {

struct TConversionJob {
    TConversionSettings settings;
    std::vector<std::filesystem::path> images;
    // An image that cannot be read is left out (and reported) instead of ending everything.
    bool skipUnreadable = false;
    // The watermark picture as made when it was chosen (MakeWatermarkPicture).
    std::vector<std::uint8_t> watermarkPicture{};
};

struct TConversionServices {
    TImageReaderPort& reader;
    TJpegEncoderPort& encoder;
    TPdfWriterPort& pdf;
    unsigned threads = 1;                                 // per page, for resampling and encoding
    std::function<std::tm()> clock;                       // local time; LocalTimeNow when empty
    std::function<std::filesystem::path()> defaultFolder; // GetDefaultOutputFolder when empty
};

enum class TConversionOutcome { coCompleted, coFailed, coCancelled };

struct TConversionResult {
    TConversionOutcome outcome = TConversionOutcome::coCompleted;
    std::vector<std::filesystem::path> written; // complete PDFs, in order
    int declined = 0;                           // documents not written by the user's answer
    std::vector<std::filesystem::path> skipped; // unreadable images left out, in order
    std::vector<std::string> pageTexts;         // with recognition: each page's text, in order
    std::filesystem::path errorFile;
    std::string error;
    bool writeProtected = false; // the failure was a PDF this user may not replace (errorFile)
};

// Runs the conversion on the calling thread. A failure is reported to the host (naming
// the file) and in the result; a PDF is either written completely or not at all.
TConversionResult RunConversion(const TConversionJob& job, TConversionServices& services,
                                TConversionHost& host);

} // namespace zembrask::conversion
