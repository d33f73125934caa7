#pragma once
// The page-level steps of a conversion: reading the next images into the pending queue
// (splitting animations and multi-page TIFFs) and placing them in the page's grid.

#include "conversion/conversion_host.h"
#include "conversion/conversion_ports.h"
#include "conversion/image_prefetch.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zembrask::conversion {

// A decoded image waiting for its cell, with the file it came from (for messages).
struct TPendingImage {
    image::TImageBitmap bitmap;
    std::filesystem::path file;
    int fullWidth = 0; // the image's own size in square pixels: the bitmap may be a reduced
                       // decoding of it, or have pixels of another shape
    int fullHeight = 0;
    bool fromJpeg = false;
    bool jpegAsIs = false; // the file's own bytes placed unchanged instead of the bitmap
    int orientation = 1;   // how the drawing turns them
    std::vector<std::uint8_t> pngAsIs; // its rows placed as they are, when the PDF takes them
    std::optional<image::TCcittImage> ccittAsIs; // a TIFF's fax data placed as it is
    std::optional<image::TFlateImage> flateAsIs; // a page deflated as it was read
    int dpi = 0;                                 // pixels per inch of the square pixels
    std::optional<TImageText> text;              // recognised, laid over it invisibly
};
using TPendingQueue = std::deque<TPendingImage>;

// A failure tied to one file (an image, or the PDF being written).
class TFileError : public TConversionError {
public:
    TFileError(std::filesystem::path file, const std::string& message)
        : TConversionError(message), file_(std::move(file)) {}
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

// The PDF to be replaced may not be written by this user; it is left as it was.
class TWriteProtectedError : public TFileError {
public:
    using TFileError::TFileError;
};

// Thrown when the host asks to stop.
struct TConversionCancelled {};

struct TPageWork {
    const TConversionSettings& settings;
    const std::vector<std::filesystem::path>& images;
    TImageReaderPort& reader;
    TJpegEncoderPort& encoder;
    TPdfWriterPort& pdf;
    TConversionHost& host;
    unsigned threads = 1;                 // for resampling and encoding the images of one page
    TImagePrefetcher* prefetch = nullptr; // reads ahead when set
    TNeededSize needed;                   // what a cell needs of an image: NeededSizeFor
    // Set: an unreadable image is left out, reported to the host and listed here.
    std::vector<std::filesystem::path>* skipped = nullptr;
    const TLabelPlan* labels = nullptr; // captions drawn when it asks for them
    std::size_t placedBefore = 0;       // images of the document before this page
    // Set: the recognised text of the page's images is appended here.
    std::string* pageText = nullptr;
};

// The size an image needs in a cell of the page: what the layout makes of its full size.
// Nothing (the full size) when images keep their full resolution.
TNeededSize NeededSizeFor(const TConversionSettings& settings);

// Reads up to rowCount images from firstRow on into the queue; a split image that leaves the
// queue holding more than rowCount entries stops the step. lastRow is the last row read
// (unchanged when none was).
void CollectPageImages(const TPageWork& work, TPendingQueue& queue, int firstRow, int rowCount,
                       int& lastRow);

// Places queue entries from the front into the cells of the current page, row by row, and
// removes the placed ones. A page that follows its images is sized and turned first.
// Gives the page it laid out.
TPageSettings LayoutPageImages(const TPageWork& work, TPendingQueue& queue);

} // namespace zembrask::conversion
