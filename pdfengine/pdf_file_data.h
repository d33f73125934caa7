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

namespace zembrask::pdf {

struct TPDFFileData {
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::string tail; // the file's last bytes, which must not change either
    // Why bytes read when writing cannot stand for those added; empty when they can.
    std::function<std::string(std::span<const std::uint8_t>)> check;
};

// Writing cannot go on: an input file is gone or changed. The text names the file and says
// why, in the user's words.
class TPDFInputChanged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes as they are now; throws TPDFInputChanged when it cannot be read, its
// size differs or the check refuses them.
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
