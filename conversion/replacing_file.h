#pragma once
// Writing a file so that readers never see it half written: the bytes go to a temporary
// file beside the target, which replaces the target only when complete.

#include <filesystem>
#include <string>
#include <string_view>

namespace zembrask::conversion {

// A temporary file created empty beside `target`; removed on destruction unless committed.
class TReplacingFile {
public:
    explicit TReplacingFile(std::filesystem::path target);
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    // Empty when the temporary file could not be created (see Error()).
    const std::filesystem::path& TempPath() const { return temp_; }
    const std::string& Error() const { return error_; }

    // Renames the temporary file over the target; false (with Error()) on failure.
    bool Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::string error_;
    bool committed_ = false;
};

// Writes the bytes through a TReplacingFile; returns an empty text or the reason it failed.
std::string WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes);

} // namespace zembrask::conversion
