#pragma once
// Images read for a conversion by the image input's readers.

#include "conversion/conversion_ports.h"
#include "imageinput/decode_memory_gate.h"
#include "imageinput/image_io.h"

#include <memory>
#include <mutex>

namespace zembrask::conversion {

class TImageInputReader : public TImageReaderPort {
public:
    TImageFileInfo Inspect(const std::filesystem::path& file) override;
    TDecodedImage Load(const std::filesystem::path& file, int index, bool autoRotate,
                       const TNeededSize& needed) override;
    std::optional<TDecodedImage> LoadAsIs(const std::filesystem::path& file,
                                          bool autoRotate) override;
    // Set while no read runs (before reading ahead starts, after it ends).
    void SetCancelQuery(std::function<bool()> cancelled) override {
        cancelled_ = std::move(cancelled);
    }
    std::optional<TDecodedImage> LoadCcittAsIs(const std::filesystem::path& file,
                                               bool autoRotate) override;
    std::optional<TDecodedImage> LoadStreamed(const std::filesystem::path& file,
                                              bool autoRotate) override;
    // Pages of at least this many pixels are streamed (LoadStreamed).
    void SetStreamedFrom(std::uint64_t pixels) { streamedFrom_ = pixels; }
    // Coded data of a streamed page beyond this many bytes waits in a temporary file.
    void SetSpoolFrom(std::uint64_t bytes) { spoolFrom_ = bytes; }

private:
    std::function<bool()> cancelled_;
    // Below, a whole bitmap costs little and keeps the smaller forms (grey, palette).
    std::uint64_t streamedFrom_ = std::uint64_t{16} << 20;
    std::uint64_t spoolFrom_ = platform::kSpoolMemoryLimit;
    // Reads ahead run side by side; together they keep within this.
    image::TDecodeMemoryGate decodeMemory_{std::uint64_t{64} << 20};
    // Frames and pages of one file are read through one reader, which keeps its place in
    // the file: splitting costs one pass, not one pass per frame.
    std::mutex framesLock_;
    image::TImageIO frames_;
};

} // namespace zembrask::conversion
