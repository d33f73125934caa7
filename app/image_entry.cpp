/*
 * Fills one list entry from the file alone: its size when it can be read (otherwise 0), the
 * desktop's description of its MIME type, and the pixel size only when the headers give one.
 */
#include "app/image_entry.h"

#include "conversion/thumbnail_decode.h"

#include <QMimeDatabase>
#include <system_error>

namespace zembrask::app {

TImageEntry ReadImageEntry(const std::filesystem::path& file) {
    TImageEntry entry;
    entry.path = file;
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(file, ec); !ec)
        entry.size = size;
    entry.typeName =
        QMimeDatabase().mimeTypeForFile(QString::fromStdString(file.string())).comment();
    if (const auto pixels = conversion::HeaderPixelSize(file)) {
        entry.width = pixels->width;
        entry.height = pixels->height;
    }
    return entry;
}

} // namespace zembrask::app
