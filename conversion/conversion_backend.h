#pragma once
// Everything a front end needs to run conversions: the image-list check and the ports.

#include "conversion/conversion_ports.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zembrask::conversion {

class TConversionBackend {
public:
    virtual ~TConversionBackend() = default;
    // As the image list adds files: the content is a known image format that agrees with
    // the extension.
    virtual bool IsImageFile(const std::filesystem::path& file) = 0;
    // Why IsImageFile says no, in the user's words; empty when it says yes.
    virtual std::string WhyNotImageFile(const std::filesystem::path& file) {
        return IsImageFile(file) ? std::string()
                                 : "not an image, or its content does not match its extension";
    }
    virtual TImageReaderPort& Reader() = 0;
    virtual TJpegEncoderPort& Encoder() = 0;
    // A facade of its own for each conversion, so conversions never share one.
    virtual std::unique_ptr<TPdfWriterPort> NewPdf() = 0;
};

// The backend over the project's image input and PDF facade; none when this build lacks
// one of them.
std::unique_ptr<TConversionBackend> MakeProductionBackend();

} // namespace zembrask::conversion
