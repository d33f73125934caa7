#pragma once
// Reading ahead: worker threads inspect and decode the next rows of the image list while the
// current page is resampled and encoded. Results are taken in row order, failures included,
// so a conversion behaves as if every image were read when its turn comes.

#include "conversion/conversion_ports.h"

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace zembrask::conversion {

struct TRowImage {
    TImageFileInfo info;
    bool split = false;                 // its frames are read one by one, when taken
    std::optional<TDecodedImage> image; // the file's first image, when not split
};

class TImagePrefetcher {
public:
    // `workers` reads run at once; up to two more finished ones wait to be taken.
    TImagePrefetcher(const std::vector<std::filesystem::path>& images, TImageReaderPort& reader,
                     bool splitFrames, bool autoRotate, TNeededSize needed, int workers,
                     bool jpegsAsIs = false);
    ~TImagePrefetcher();
    TImagePrefetcher(const TImagePrefetcher&) = delete;
    TImagePrefetcher& operator=(const TImagePrefetcher&) = delete;

    // The row's result; throws what reading it threw. Rows are meant to be taken in
    // increasing order; one taken again is read again, on the calling thread.
    TRowImage Take(int row);

private:
    struct TResult {
        std::optional<TRowImage> row;
        std::exception_ptr failure;
    };

    TRowImage Read(int row) const;
    void Work(std::stop_token stop);
    int Limit() const;

    const std::vector<std::filesystem::path>& images_;
    TImageReaderPort& reader_;
    bool splitFrames_;
    bool autoRotate_;
    TNeededSize needed_;
    int ahead_;
    bool jpegsAsIs_;

    std::mutex lock_;
    std::condition_variable_any wanted_; // a worker may start another row
    std::condition_variable done_;       // a row was read
    int next_ = 0;                       // the next row a worker starts
    int wantedFrom_ = 0;                 // rows before it are taken or passed over
    std::map<int, TResult> results_;
    std::vector<std::jthread> workers_; // last: they stop and join before the rest goes
};

// Whether a file is read frame by frame.
bool ReadsFrames(const TImageFileInfo& info, bool splitFrames);

// A file's first image: a TIFF's fax data as it is when possible, its JPEG bytes as they are
// when asked for and possible, else decoded.
TDecodedImage LoadFirstImage(TImageReaderPort& reader, const std::filesystem::path& file,
                             bool autoRotate, const TNeededSize& needed, bool jpegsAsIs);

// A row's file inspected, and its first image unless it is read frame by frame.
TRowImage ReadRowImage(TImageReaderPort& reader, const std::filesystem::path& file,
                       bool splitFrames, bool autoRotate, const TNeededSize& needed,
                       bool jpegsAsIs);

} // namespace zembrask::conversion
