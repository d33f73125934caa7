#include "imageinput/image_io.h"

#include "imageinput/image_format_registry.h"
#include "imageinput/image_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace zembrask::image {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowCannotOpen(const fs::path& fileName, int error) {
    std::error_code ec;
    fs::path full = fs::absolute(fileName, ec);
    if (ec)
        full = fileName;
    throw TImageIOError("Cannot open file \"" + full.string() + "\". " + std::strerror(error));
}

// The file's bytes, at most maxBytes of them.
std::vector<std::uint8_t> ReadWholeFile(const fs::path& fileName,
                                        std::uint64_t maxBytes = UINT64_MAX) {
    std::error_code ec;
    if (fs::is_directory(fileName, ec))
        ThrowCannotOpen(fileName, EISDIR);
    errno = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        ThrowCannotOpen(fileName, errno ? errno : ENOENT);
    std::vector<std::uint8_t> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size =
        std::streamoff(std::min<std::uint64_t>(std::uint64_t(in.tellg()), maxBytes));
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(std::size_t(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        bytes.resize(std::size_t(in.gcount()));
    }
    if (in.bad())
        ThrowCannotOpen(fileName, EIO);
    return bytes;
}

bool IsUrl(const fs::path& fileName) {
    const std::string s = fileName.string();
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0 || s.rfind("ftp://", 0) == 0;
}

// The format whose reader the general loader calls; iftUnknown with a reason when none.
ImageFileType ChooseFormat(const fs::path& fileName, int fileType, std::string& reason) {
    if (fileType > 0)
        return static_cast<ImageFileType>(fileType);
    const std::string ext = FileNameExtension(fileName);
    if (ext == ".avi" || ext == ".wmv" || ext == ".mpg" || ext == ".mpeg") {
        reason = "video files are not read";
        return ImageFileType::iftUnknown;
    }
    const TImageFormatInfo* record = FindFormatByExtension(ext);
    if (!record) {
        reason = "unknown file extension \"" + ext + "\"";
        return ImageFileType::iftUnknown;
    }
    return record->FileType;
}

} // namespace

TImageIO::TImageIO() : FOwnBitmap(std::make_unique<TImageBitmap>()), FBitmap(FOwnBitmap.get()) {}

TImageIO::TImageIO(TImageBitmap* attached) : FBitmap(attached) {}

void TImageIO::SetAttachedBitmap(TImageBitmap* bitmap) {
    if (bitmap) {
        FBitmap = bitmap;
        return;
    }
    if (!FOwnBitmap)
        FOwnBitmap = std::make_unique<TImageBitmap>();
    FBitmap = FOwnBitmap.get();
}

void TImageIO::LoadFromFile(const fs::path& fileName, int fileType) {
    if (!FBitmap)
        return;
    Aborting = false;
    Params.FailureReason.clear();
    if (fileName.empty()) {
        Aborting = true;
        Params.FailureReason = "no file name";
        return;
    }
    if (IsUrl(fileName)) {
        Aborting = true;
        Params.FailureReason = "files are not downloaded";
        return;
    }
    std::string reason;
    const ImageFileType type = ChooseFormat(fileName, fileType, reason);
    if (type == ImageFileType::iftUnknown) {
        Aborting = true;
        Params.FailureReason = reason;
        return;
    }
    // PostScript and PDF have a do-nothing reader: nothing is loaded, and that is no failure.
    if (type == ImageFileType::iftPS || type == ImageFileType::iftPDF)
        return;
    Read(fileName, ToInt(type));
}

void TImageIO::LoadFromFileGIF(const fs::path& fileName) {
    if (!FBitmap)
        return;
    Read(fileName, ToInt(ImageFileType::iftGIF));
}

void TImageIO::LoadFromFileTIFF(const fs::path& fileName) {
    if (!FBitmap)
        return;
    Read(fileName, ToInt(ImageFileType::iftTIFF));
}

void TImageIO::LoadFromBuffer(std::span<const std::uint8_t> data, int fileType) {
    if (!FBitmap)
        return;
    ReadBytes(data, fileType);
}

void TImageIO::Read(const fs::path& fileName, int fileType) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
    ReadBytes(bytes, fileType);
}

void TImageIO::ReadBytes(std::span<const std::uint8_t> data, int fileType) {
    Aborting = false;
    Params.FailureReason.clear();
    Params.Warnings.clear();
    Params.JPEG_WarningTotal = 0;
    Params.JPEG_WarningCode = 0;
    const auto type = static_cast<ImageFileType>(fileType);
    const TImageReader* reader = FindImageReader(type);
    if (!reader) {
        Aborting = true;
        Params.FailureReason = "no reader for this image format";
        return;
    }
    Params.JPEG_Scale = 1;
    Params.OriginalWidth = Params.OriginalHeight = 0;
    if (!reader->Read(data, *FBitmap, Params))
        Aborting = true;
    Params.FileType = type;
    Params.Width = FBitmap->Width();
    Params.Height = FBitmap->Height();
    // A reader that decoded at a reduced scale has set the full size.
    if (Params.OriginalWidth <= 0 || Params.OriginalHeight <= 0) {
        Params.OriginalWidth = Params.Width;
        Params.OriginalHeight = Params.Height;
    }
}

bool ReadImageSize(const fs::path& fileName, int& width, int& height) {
    width = height = 0;
    std::string reason;
    const ImageFileType type = ChooseFormat(fileName, -1, reason);
    const TImageReader* reader = FindImageReader(type);
    if (!reader)
        return false;
    // The headers are near the start, except in TIFF files, whose directory can sit anywhere.
    const std::uint64_t prefix = type == ImageFileType::iftTIFF ? UINT64_MAX : 1u << 20;
    try {
        std::vector<std::uint8_t> bytes = ReadWholeFile(fileName, prefix);
        if (reader->ReadSize(bytes, width, height))
            return true;
        if (bytes.size() == prefix && reader->ReadSize(ReadWholeFile(fileName), width, height))
            return true;
    } catch (const TImageIOError&) {
    }
    width = height = 0;
    return false;
}

} // namespace zembrask::image
