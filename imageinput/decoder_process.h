#pragma once
// A decoder process: codec libraries that assert, crash or loop on damaged input end one read
// with a reason instead of the program. The program starts its own helper (zembrask-decode
// in lib/zembrask/, beside the modules, never one from a user's path), hands it the file's
// bytes as an anonymous memory file on descriptor 3 and talks to it over a socket on its
// standard input and output. The process dies with the program (parent-death signal), is
// ended when a reply is late or the read is cancelled (decode_cancel.h), and is always reaped.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zembrask::image {

enum class TWaitEnd { Done, Closed, Late, Cancelled };

class TDecoderProcess {
public:
    TDecoderProcess() = default;
    ~TDecoderProcess();
    TDecoderProcess(const TDecoderProcess&) = delete;
    TDecoderProcess& operator=(const TDecoderProcess&) = delete;

    // Starts `program` with `arguments` (the parent's process id is added last); false with
    // why when it cannot be started.
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               std::span<const std::uint8_t> input, std::string& why);
    bool Running() const { return pid_ > 0; }

    // False when the process no longer listens.
    bool Send(std::span<const std::uint8_t> bytes);
    // Fills `out` from the process by the deadline; asks DecodeCancelled every 50 ms.
    TWaitEnd Receive(std::span<std::uint8_t> out, std::chrono::steady_clock::time_point deadline);

    // Ends the process unless it has ended, reaps it, and says what ended it ("Aborted",
    // "Killed", "exit status 3").
    std::string Stop();

private:
    pid_t pid_ = -1;
    int socket_ = -1;
};

// The helper program of this installation.
std::filesystem::path DecoderProgram();

} // namespace zembrask::image
