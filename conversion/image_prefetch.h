#pragma once
// Reading ahead: the next rows of the image list are inspected and decoded on other threads
// while the current page is resampled and encoded. Results are taken in row order, failures
// included, so a conversion behaves as if every image were read when its turn comes.

#include "conversion/conversion_ports.h"

#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <vector>

namespace zembrask::conversion {

struct TRowImage {
    TImageFileInfo info;
    bool split = false;                 // its frames are read one by one, when taken
    std::optional<TDecodedImage> image; // the file's first image, when not split
};

class TImagePrefetcher {
public:
    TImagePrefetcher(const std::vector<std::filesystem::path>& images, TImageReaderPort& reader,
                     bool splitFrames, bool autoRotate, TNeededSize needed, int window,
                     bool jpegsAsIs = false);
    ~TImagePrefetcher();
    TImagePrefetcher(const TImagePrefetcher&) = delete;
    TImagePrefetcher& operator=(const TImagePrefetcher&) = delete;

    // The row's result; throws what reading it threw. Rows are taken in increasing order.
    TRowImage Take(int row);

private:
    TRowImage Read(int row) const;

    const std::vector<std::filesystem::path>& images_;
    TImageReaderPort& reader_;
    bool splitFrames_;
    bool autoRotate_;
    TNeededSize needed_;
    int window_;
    bool jpegsAsIs_;
    std::map<int, std::future<TRowImage>> inflight_;
};

// Whether a file is read frame by frame.
bool ReadsFrames(const TImageFileInfo& info, bool splitFrames);

// A file's first image: its JPEG bytes as they are when asked for and possible, else decoded.
TDecodedImage LoadFirstImage(TImageReaderPort& reader, const std::filesystem::path& file,
                             bool autoRotate, const TNeededSize& needed, bool jpegsAsIs);

} // namespace zembrask::conversion
