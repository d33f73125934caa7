#pragma once
// What the image list shows of one file.

#include <QString>
#include <cstdint>
#include <filesystem>

namespace zembrask::app {

struct TImageEntry {
    std::filesystem::path path;
    QString typeName;       // the desktop's name for the file's type, e.g. "JPEG image"
    std::uint64_t size = 0; // bytes
    int width = 0;          // pixels of the first image; 0 when the headers do not tell
    int height = 0;
};

// Reads the headers only, so it is cheap enough for thousands of files; safe on any thread.
TImageEntry ReadImageEntry(const std::filesystem::path& file);

} // namespace zembrask::app
