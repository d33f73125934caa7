#pragma once
// How a conversion talks to its front end (GUI or command line). Every call comes from the
// thread that runs the conversion; a GUI forwards them to its own thread.

#include <cstddef>
#include <filesystem>
#include <string>

namespace zembrask::conversion {

class TConversionHost {
public:
    virtual ~TConversionHost() = default;

    // "File \"%s\" already exists. Do you want to overwrite this file?"
    virtual bool AskOverwrite(const std::filesystem::path& file) = 0;

    // Image `index` (0-based) of `count` is being read.
    virtual void ImageProgress(std::size_t index, std::size_t count,
                               const std::filesystem::path& file) {
        (void)index, (void)count, (void)file;
    }
    // With text recognition on, after ImageProgress: the conversion waits for the text of
    // image `index` (0-based) of `count` to be recognised.
    virtual void RecognitionProgress(std::size_t index, std::size_t count) {
        (void)index, (void)count;
    }
    // Page `page` (1-based) of document `document` (1-based) is being laid out.
    virtual void PageProgress(int document, int page) { (void)document, (void)page; }

    // Asked between images and pages; true ends the conversion without writing more. Also
    // asked from reading threads while a read waits on a decoder process.
    virtual bool CancelRequested() { return false; }

    // Something the user should know about one file; the conversion goes on.
    virtual void Warning(const std::filesystem::path& file, const std::string& message) {
        (void)file, (void)message;
    }
    // A file left out because it could not be read (when asked to go on without it).
    virtual void Skipped(const std::filesystem::path& file, const std::string& reason) {
        Warning(file, "skipped: " + reason);
    }
    // What ended the conversion; `file` is the image or PDF concerned (may be empty).
    virtual void Error(const std::filesystem::path& file, const std::string& message) {
        (void)file, (void)message;
    }
    // A PDF was written completely.
    virtual void DocumentWritten(const std::filesystem::path& pdf) { (void)pdf; }
};

} // namespace zembrask::conversion
