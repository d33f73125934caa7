#pragma once
// Replacing a file the way careful editors do: the bytes go to a temporary file beside the
// file being replaced, which takes its place only when complete. A symbolic link is written
// through to its target; the new file keeps the old one's permission bits (and group where
// allowed); a file the user may not write is refused, not replaced.

#include <filesystem>
#include <string>
#include <string_view>

namespace zembrask::platform {

enum class TReplaceOutcome {
    roWritten,
    roWriteProtected, // the existing file may not be written by this user: left as it was
    roFailed,
};

struct TReplaceResult {
    TReplaceOutcome outcome = TReplaceOutcome::roWritten;
    std::string reason; // names the file and says why; empty when written

    bool Written() const { return outcome == TReplaceOutcome::roWritten; }
};

// A temporary file created empty beside the file `target` stands for (the end of its
// symbolic links); removed on destruction unless committed.
class TReplacingFile {
public:
    explicit TReplacingFile(std::filesystem::path target);
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    // Empty when the target cannot be replaced (see Result()).
    const std::filesystem::path& TempPath() const { return temp_; }
    const TReplaceResult& Result() const { return result_; }

    // Records a failure of the caller's writing; the commit then does nothing.
    void Fail(const std::string& why);
    void FailWithError(int error);

    // Flushes the temporary file to disk, gives it the old file's permissions and renames it
    // over the target; false (with Result()) on failure.
    bool Commit();

private:
    void Create();

    std::filesystem::path target_;      // as the caller named it, for messages
    std::filesystem::path destination_; // the file actually replaced
    std::filesystem::path temp_;
    int fd_ = -1;
    bool existed_ = false;
    unsigned mode_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
    bool committed_ = false;
    TReplaceResult result_;
};

// Writes the bytes through a TReplacingFile.
TReplaceResult WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes);

} // namespace zembrask::platform
