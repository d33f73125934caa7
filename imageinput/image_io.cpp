/*
 * Loads images from files or memory into a bitmap that TImageIO either owns or borrows, choosing
 * the reader by a forced type or by the file's extension. The general loader maps the file for a
 * single read. The sequence loaders keep the mapping and the reader's sequence in a session, so
 * later frames or pages of the same unchanged file reuse them. Every path ends in ReadBytes, which
 * resets Params, runs the reader and copies the size and type back; a file that cannot be opened
 * throws, while other failures set Aborting and Params.FailureReason.
 */
#include "imageinput/image_io.h"

#include "imageinput/image_format_registry.h"
#include "imageinput/image_reader.h"
#include "imageinput/mapped_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace zembrask::image {
namespace {

namespace fs = std::filesystem;

// The path is made absolute for the message when possible; EFBIG gets its own text instead of the
// system's.
[[noreturn]] void ThrowCannotOpen(const fs::path& fileName, int error) {
    std::error_code ec;
    fs::path full = fs::absolute(fileName, ec);
    if (ec)
        full = fileName;
    const std::string why = error == EFBIG ? "The file is larger than any image that can be read."
                                           : std::strerror(error);
    throw TImageIOError("Cannot open file \"" + full.string() + "\". " + why);
}

// Identifies the file a path names now, so a kept mapping is not used after the file changed.
struct TFileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const TFileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<TFileStamp> StampOf(const fs::path& fileName) {
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        return std::nullopt;
    // st_mtim carries nanoseconds, so a rewrite within the same second still counts as a change
    // where the file system records them.
    return TFileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

bool IsUrl(const fs::path& fileName) {
    const std::string s = fileName.string();
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0 || s.rfind("ftp://", 0) == 0;
}

// The format whose reader the general loader calls; iftUnknown with a reason when none.
ImageFileType ChooseFormat(const fs::path& fileName, int fileType, std::string& reason) {
    // A forced type is used as given; zero and negative values fall through to the extension.
    if (fileType > 0)
        return static_cast<ImageFileType>(fileType);
    const std::string ext = FileNameExtension(fileName);
    // These are rejected before the registry lookup so that the reason names video files rather
    // than an unknown extension.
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

// FOwnBitmap is declared before FBitmap, so it is already constructed when FBitmap takes its
// address here.
TImageIO::TImageIO() : FOwnBitmap(std::make_unique<TImageBitmap>()), FBitmap(FOwnBitmap.get()) {}

TImageIO::TImageIO(TImageBitmap* attached) : FBitmap(attached) {}

// The file of the last frame or page read, mapped, with the reader's place in it.
struct TImageIO::TSequenceSession {
    fs::path fileName;
    int fileType = 0;
    TFileStamp stamp;
    std::unique_ptr<TMappedFile> file;
    // Members are destroyed in reverse order, so the sequence goes before the mapping it was
    // opened on.
    std::unique_ptr<TImageSequence> sequence;
};

// Defined here, where TSequenceSession is complete, because the unique_ptr to it cannot be
// destroyed where the type is only declared.
TImageIO::~TImageIO() = default;

void TImageIO::SetAttachedBitmap(TImageBitmap* bitmap) {
    if (bitmap) {
        FBitmap = bitmap;
        return;
    }
    // A reader built attached has no bitmap of its own until it is first unbound; the one made
    // here is kept for later unbinding.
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
    // Read drops any sequence session, so a later sequence load maps its file again.
    Read(fileName, ToInt(type));
}

void TImageIO::LoadFromFileGIF(const fs::path& fileName) {
    if (!FBitmap)
        return;
    ReadInSequence(fileName, ToInt(ImageFileType::iftGIF));
}

void TImageIO::LoadFromFileTIFF(const fs::path& fileName) {
    if (!FBitmap)
        return;
    ReadInSequence(fileName, ToInt(ImageFileType::iftTIFF));
}

void TImageIO::LoadFromFileDCX(const fs::path& fileName) {
    if (!FBitmap)
        return;
    ReadInSequence(fileName, ToInt(ImageFileType::iftDCX));
}

void TImageIO::LoadFromFileInSequence(const fs::path& fileName, ImageFileType fileType) {
    if (!FBitmap)
        return;
    ReadInSequence(fileName, ToInt(fileType));
}

void TImageIO::LoadFromBuffer(std::span<const std::uint8_t> data, int fileType) {
    if (!FBitmap)
        return;
    // No session is passed, so a kept sequence mapping survives for the next sequence load.
    ReadBytes(data, fileType);
}

void TImageIO::Read(const fs::path& fileName, int fileType) {
    // The session is dropped before the open, so a failed open leaves no stale mapping behind.
    FSession.reset();
    const TMappedFile file(fileName);
    if (!file.IsOpen())
        ThrowCannotOpen(fileName, file.error());
    ReadBytes(file.bytes(), fileType);
}

void TImageIO::ReadInSequence(const fs::path& fileName, int fileType) {
    const std::optional<TFileStamp> stamp = StampOf(fileName);
    // Paths compare lexically, so "./a.gif" and "a.gif" get separate sessions; when stat fails the
    // stamp is empty and the file is mapped anew on every call.
    const bool reuse = FSession && stamp && FSession->fileName == fileName &&
                       FSession->fileType == fileType && FSession->stamp == *stamp;
    if (!reuse) {
        FSession.reset();
        auto file = std::make_unique<TMappedFile>(fileName);
        if (!file->IsOpen())
            ThrowCannotOpen(fileName, file->error());
        auto session = std::make_unique<TSequenceSession>();
        session->fileName = fileName;
        session->fileType = fileType;
        session->stamp = stamp.value_or(TFileStamp{});
        const TImageReader* reader = FindImageReader(static_cast<ImageFileType>(fileType));
        // Without OpenSequence the session holds only the mapping, and ReadBytes falls back to the
        // reader's whole-file Read on it.
        if (reader && reader->OpenSequence)
            session->sequence = reader->OpenSequence(file->bytes());
        session->file = std::move(file);
        FSession = std::move(session);
    }
    ReadBytes(FSession->file->bytes(), fileType, FSession.get());
}

void TImageIO::ReadBytes(std::span<const std::uint8_t> data, int fileType,
                         TSequenceSession* session) {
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
    // Reset on every read; the original size is cleared so that a reader which leaves it alone
    // gets the decoded size below.
    Params.JPEG_Scale = 8;
    Params.OriginalWidth = Params.OriginalHeight = 0;
    TReadResult result = session && session->sequence ? session->sequence->Read(*FBitmap, Params)
                                                      : reader->Read(data, *FBitmap, Params);
    // Size and file type are still copied on failure, from whatever the bitmap holds.
    if (!result.ok)
        Aborting = true;
    Params.Warnings = std::move(result.warnings);
    Params.FileType = type;
    Params.Width = FBitmap->Width();
    Params.Height = FBitmap->Height();
    // A reader that decoded at a reduced scale has set the full size.
    if (Params.OriginalWidth <= 0 || Params.OriginalHeight <= 0) {
        // A reader that set OriginalWidth 4000 while decoding 500 pixels wide keeps 4000; one that
        // set nothing gets OriginalWidth equal to Width.
        Params.OriginalWidth = Params.Width;
        Params.OriginalHeight = Params.Height;
    }
}

bool ReadImageSize(const fs::path& fileName, int& width, int& height) {
    width = height = 0;
    std::string reason;
    // -1 makes ChooseFormat go by the extension alone.
    const ImageFileType type = ChooseFormat(fileName, -1, reason);
    const TImageReader* reader = FindImageReader(type);
    if (!reader)
        return false;
    // Mapped, so only the headers the reader looks at are read from the disk.
    const TMappedFile file(fileName);
    if (file.IsOpen() && reader->ReadSize(file.bytes(), width, height))
        return true;
    // Reset again because a reader that failed may have written part of the size.
    width = height = 0;
    return false;
}

} // namespace zembrask::image
