#pragma once
// The known image formats, in the order that decides extension lookups and dialog filters.

#include "imageinput/image_file_type.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::image {

struct TImageFormatInfo {
    ImageFileType FileType = ImageFileType::iftUnknown;
    std::string FullName;
    std::string Extensions; // upper case, no dots, ";"-separated; may be empty
    bool InternalFormat = true;
    // Whether the read and write hooks are set: it decides which dialog filters list the format.
    bool ReadFunction = true;
    bool WriteFunction = true;
    // Whether a reader for the format is built in. Files of formats that detection knows but
    // nothing reads are kept out of the image list, folder scans and open dialogs.
    bool Readable = false;
};

// True when HD Photo files can be read: a reader for them is registered.
bool HDPhotoAvailable();

// The registry's records in order; HD Photo last, and only when asked for.
std::vector<TImageFormatInfo> BuildImageFormatRegistry(bool withHDPhoto);

// The formats newer than the classic list (WebP, HEIF, AVIF, JPEG XL) that have a reader,
// read but not written; the process-wide registry lists them after the classic ones.
std::vector<TImageFormatInfo> NewerFormatRecords();

// The process-wide registry, built on first use (HD Photo when HDPhotoAvailable()), followed
// by NewerFormatRecords().
const std::vector<TImageFormatInfo>& ImageFormatRegistry();

// The first record listing the extension (any case, one leading "." ignored); null when none.
const TImageFormatInfo* FindFormatByExtension(std::span<const TImageFormatInfo> registry,
                                              std::string_view extension);
const TImageFormatInfo* FindFormatByExtension(std::string_view extension);

// The process-wide registry's record of a format; null when it has none.
const TImageFormatInfo* FindFormatByType(ImageFileType type);

// Whether the file's extension is one of a format that has a reader: the files a folder adds.
bool HasReadableImageExtension(const std::filesystem::path& fileName);

// The part of the file name from its last ".", lower case; empty when it has none.
std::string FileNameExtension(const std::filesystem::path& fileName);

} // namespace zembrask::image
