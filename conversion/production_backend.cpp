/*
 * Builds the backend used in production. Image checks go to the image inspection functions,
 * reading and JPEG encoding go to one reader and one encoder owned by the backend, and each NewPdf
 * call returns a new TPdfLibraryWriter with its own facade.
 */
#include "conversion/conversion_backend.h"
#include "conversion/image_input_reader.h"
#include "conversion/image_inspect.h"
#include "conversion/jpeg_encoder.h"
#include "conversion/pdf_library_writer.h"

namespace zembrask::conversion {

namespace {

class TProductionBackend : public TConversionBackend {
public:
    bool IsImageFile(const std::filesystem::path& file) override {
        return IsConvertibleImage(file);
    }
    std::string WhyNotImageFile(const std::filesystem::path& file) override {
        return WhyNotConvertible(file);
    }
    TImageReaderPort& Reader() override { return reader_; }
    TJpegEncoderPort& Encoder() override { return encoder_; }
    // A new writer per call, so separate conversions never share a document.
    std::unique_ptr<TPdfWriterPort> NewPdf() override {
        return std::make_unique<TPdfLibraryWriter>();
    }

private:
    TImageInputReader reader_;
    TJpegEncoder encoder_;
};

} // namespace

std::unique_ptr<TConversionBackend> MakeProductionBackend() {
    return std::make_unique<TProductionBackend>();
}

} // namespace zembrask::conversion
