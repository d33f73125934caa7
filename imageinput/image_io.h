#pragma once
// The reader bound to one bitmap: the general loader chosen by extension, and the GIF and TIFF
// loaders that read the frame or page Params.ImageIndex names.

#include "imageinput/image_bitmap.h"
#include "imageinput/image_file_type.h"
#include "imageinput/image_params.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace zembrask::image {

// A file that cannot be opened: "Cannot open file \"<name>\". <system error text>".
class TImageIOError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TImageIO {
public:
    TImageIO();                                // with a bitmap of its own
    explicit TImageIO(TImageBitmap* attached); // bound to a bitmap owned elsewhere
    ~TImageIO();
    TImageIO(const TImageIO&) = delete;
    TImageIO& operator=(const TImageIO&) = delete;

    TImageBitmap* Bitmap() const { return FBitmap; }
    // Binds the reader to another bitmap (null: to its own).
    void SetAttachedBitmap(TImageBitmap* bitmap);

    TImageParams Params;
    // Set when the last read failed; Params.FailureReason says why.
    bool Aborting = false;
    bool StreamHeaders = false;

    // The general loader: the reader is chosen by the extension (fileType > 0 forces one).
    // Throws TImageIOError when the file cannot be opened.
    void LoadFromFile(const std::filesystem::path& fileName, int fileType = -1);
    // These keep the file open after a read, so that reading its frames or pages in order
    // costs one pass over it in all; the file is opened again when it has changed.
    void LoadFromFileGIF(const std::filesystem::path& fileName);
    void LoadFromFileTIFF(const std::filesystem::path& fileName);
    // The page Params.ImageIndex names of a multipage PCX file.
    void LoadFromFileDCX(const std::filesystem::path& fileName);
    // The same for the images of any other multi-image format, by its reader's sequence.
    void LoadFromFileInSequence(const std::filesystem::path& fileName, ImageFileType fileType);
    // Reads bytes already in memory with the reader of `fileType`.
    void LoadFromBuffer(std::span<const std::uint8_t> data, int fileType);

private:
    struct TSequenceSession;
    void Read(const std::filesystem::path& fileName, int fileType);
    void ReadInSequence(const std::filesystem::path& fileName, int fileType);
    void ReadBytes(std::span<const std::uint8_t> data, int fileType,
                   TSequenceSession* session = nullptr);

    std::unique_ptr<TSequenceSession> FSession;

    std::unique_ptr<TImageBitmap> FOwnBitmap;
    TImageBitmap* FBitmap = nullptr;
};

// The width and height of a file's first image from its headers alone, chosen by extension
// (what the image list shows); false when the file cannot be read.
bool ReadImageSize(const std::filesystem::path& fileName, int& width, int& height);

} // namespace zembrask::image
