#pragma once
// Stream data that stays in its file until the document is written, so a document of many
// photographs holds none of their bytes in memory. The file is read again when written and
// must still be what it was when added: same size, and whatever else `check` asks.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zembrask::platform {
class TSpooledBytes;
}

namespace zembrask::pdf {

struct TPDFFileData {
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::string tail; // the file's last bytes, which must not change either
    // Why bytes read when writing cannot stand for those added; empty when they can.
    std::function<std::string(std::span<const std::uint8_t>)> check;
    // Instead of a file of the user's: data of our own, which may wait in a temporary file
    // (a huge image's). Written a piece at a time where nothing needs them whole.
    std::shared_ptr<const platform::TSpooledBytes> spooled;
};

// Data of our own, to be written from where they wait.
std::shared_ptr<const TPDFFileData>
SpooledFileData(std::shared_ptr<const platform::TSpooledBytes> data);
// Hands spooled data to `out` a piece at a time; throws TPDFInputChanged when they cannot be
// read back.
void ForEachSpooledPiece(const platform::TSpooledBytes& data,
                         const std::function<void(std::string_view)>& out);

// Writing cannot go on: an input file is gone or changed, or data kept in a temporary file
// cannot be read back. The text names the file or folder and says why, in the user's words.
class TPDFInputChanged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes as they are now; throws TPDFInputChanged when it cannot be read, its
// size differs or the check refuses them, or when spooled data cannot be read back.
std::string ReadFileData(const TPDFFileData& data);

// What adding a file's data reads of it: its size, up to `headLimit` bytes from its start and
// up to `tailSize` from its end.
struct TPDFFileProbe {
    std::uint64_t size = 0;
    std::string head;
    std::string tail;
};
// Nothing when the file cannot be read.
std::optional<TPDFFileProbe> ProbeFile(const std::filesystem::path& path, std::size_t headLimit,
                                       std::size_t tailSize);

} // namespace zembrask::pdf
