#pragma once
// The interface every format reader offers: decode a whole file held in memory into a
// bitmap, and tell the size of its first image from the headers alone. One reader per file
// (jpeg_reader.cpp, png_reader.cpp, ...), listed once in image_readers.cpp.

#include "imageinput/image_bitmap.h"
#include "imageinput/image_file_type.h"
#include "imageinput/image_params.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zembrask::image {

// What a read gives besides the bitmap. Failures are plain `false` (params.FailureReason says
// why); warnings travel with the result so that the caller reports them with the file.
struct TReadResult {
    TReadResult(bool succeeded = false) : ok(succeeded) {}
    bool ok;
    // The image was read but may show damage (data cut short, recovered decoding errors).
    std::vector<std::string> warnings;
};

// The images of one multi-image file handed out one after another from a single pass: the
// next image costs the same whatever its index.
class TImageSequence {
public:
    virtual ~TImageSequence() = default;
    // Reads the image params.ImageIndex() names, exactly as the reader's Read would. Going
    // forward costs only the images in between; going back starts over.
    virtual TReadResult Read(TImageBitmap& bitmap, TImageParams& params) = 0;
};

struct TImageReader {
    ImageFileType FileType;
    // Reads the image params asks for into bitmap. On failure the result is false with
    // params.FailureReason set; the bitmap is untouched when the failure came before the
    // image was allocated, otherwise it holds what was decoded.
    TReadResult (*Read)(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                        TImageParams& params);
    // Width and height of the first image from its headers, without decoding pixels.
    bool (*ReadSize)(std::span<const std::uint8_t> data, int& width, int& height);
    // For formats of several images: a sequence over data, which must outlive it.
    std::unique_ptr<TImageSequence> (*OpenSequence)(std::span<const std::uint8_t> data) = nullptr;
    // For formats of several images other than GIF and TIFF: how many images data holds
    // (0 when unreadable), so the conversion can split them.
    int (*CountImages)(std::span<const std::uint8_t> data) = nullptr;
};

// ReadSize for readers whose header reader fills a struct with the width and height.
template <class Header, bool (*ReadHeader)(std::span<const std::uint8_t>, Header&, std::string&)>
bool SizeFromHeader(std::span<const std::uint8_t> data, int& width, int& height) {
    Header h;
    std::string reason;
    if (!ReadHeader(data, h, reason))
        return false;
    width = h.width;
    height = h.height;
    return true;
}

// The reader of a format; null when the format has none.
const TImageReader* FindImageReader(ImageFileType type);

// The readers, each defined in its own file.
extern const TImageReader kJpegReader;
extern const TImageReader kPngReader;
extern const TImageReader kBmpReader;
extern const TImageReader kGifReader;
extern const TImageReader kTiffReader;
// Own readers of the rarer formats.
extern const TImageReader kPcxReader;
extern const TImageReader kDcxReader;
extern const TImageReader kTgaReader;
extern const TImageReader kPnmReader;
extern const TImageReader kIcoReader;
extern const TImageReader kCurReader;
extern const TImageReader kWbmpReader;
extern const TImageReader kPsdReader;

// Readers over codec libraries.
extern const TImageReader kWebpReader;
extern const TImageReader kHeifReader;
extern const TImageReader kAvifReader;
extern const TImageReader kJpeg2000Reader;
extern const TImageReader kJpeg2000CodestreamReader;
extern const TImageReader kCameraRawReader;
extern const TImageReader kJxlReader;
extern const TImageReader kDicomReader;
extern const TImageReader kHdPhotoReader;
extern const TImageReader kWmfReader;
extern const TImageReader kEmfReader;

} // namespace zembrask::image
