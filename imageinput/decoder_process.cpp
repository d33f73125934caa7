/*
 * Runs a decoder program as a child process and exchanges bytes with it over one socket. Start
 * writes the input into an anonymous memory file and makes a socket pair. It then spawns the
 * program with the socket on descriptors 0 and 1, the memory file on descriptor 3 and the parent's
 * process id as the last argument, and keeps the other socket end and the child's pid. Send and
 * Receive move bytes over that socket; Receive waits in short slices so that a deadline or a
 * cancellation ends the wait. Stop closes the socket, kills and reaps the child and reports how it
 * ended, and the destructor and Start both call it first, so each object has at most one child
 * alive.
 */
#include "imageinput/decoder_process.h"

#include "imageinput/codec_modules.h"
#include "imageinput/decode_cancel.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// Passed to posix_spawn so the decoder gets the program's own environment.
extern char** environ;

namespace zembrask::image {
namespace {

// The child finds the input file on this descriptor; closefrom starts one above it, so it is the
// highest descriptor the child keeps.
constexpr int kInputDescriptor = 3;
// Longest single poll in Receive, and so the longest a cancellation or a passed deadline can go
// unnoticed.
constexpr int kPollMilliseconds = 50;

// Owns one descriptor and closes it when destroyed. It cannot be copied, so no descriptor is
// closed twice.
struct TDescriptor {
    int fd = -1;
    TDescriptor() = default;
    explicit TDescriptor(int d) : fd(d) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (fd >= 0)
            close(fd);
    }
    // Hands the descriptor away and leaves -1, so the destructor no longer closes it.
    int Release() { return std::exchange(fd, -1); }
};

// Joins a description with the text of an errno value.
std::string SystemError(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

// The bytes as an anonymous file the decoder reads from the start.
bool InputFile(std::span<const std::uint8_t> input, TDescriptor& file, std::string& why) {
    // Close-on-exec keeps this file out of every other child; the dup2 onto descriptor 3 in the
    // spawn makes a copy without that flag, so the decoder still inherits it.
    file.fd = memfd_create("zembrask-decode-input", MFD_CLOEXEC);
    if (file.fd < 0) {
        why = SystemError("the decoder's input cannot be made", errno);
        return false;
    }
    // Partial writes advance the offset and EINTR retries. A write of zero bytes counts as failure
    // so the loop cannot spin. Empty input writes nothing and succeeds, and on failure the
    // caller's TDescriptor closes the file.
    for (std::size_t done = 0; done < input.size();) {
        const ssize_t n = write(file.fd, input.data() + done, input.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = SystemError("the decoder's input cannot be written", errno);
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// Descriptors 0 and 1 the socket, 3 the input, 2 nowhere (the libraries' own complaints are
// not the user's; sanitizer builds keep them for their reports), nothing else inherited.
struct TSpawnSetup {
    // Built in the constructor and destroyed in the destructor; copying is deleted so each is
    // destroyed once.
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    TSpawnSetup(int socket, int input) {
        posix_spawn_file_actions_init(&actions);
        // The same socket serves as the child's input and output, so one stream carries both
        // directions.
        posix_spawn_file_actions_adddup2(&actions, socket, 0);
        posix_spawn_file_actions_adddup2(&actions, socket, 1);
        posix_spawn_file_actions_adddup2(&actions, input, kInputDescriptor);
#ifndef ZEMBRASK_DECODER_KEEPS_STDERR
        // Built without ZEMBRASK_DECODER_KEEPS_STDERR, the child's standard error goes to
        // /dev/null.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
#endif
        // Runs after the dup2 actions, so the original socket and file descriptors above 3 are
        // closed in the child once their copies exist.
        posix_spawn_file_actions_addclosefrom_np(&actions, kInputDescriptor + 1);
        posix_spawnattr_init(&attributes);
        // An empty mask and every signal reset to default, so the child inherits neither the
        // program's blocked signals nor its ignored ones.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        // Its own group: a terminal's Ctrl-C reaches the program, which ends the decoder.
        posix_spawnattr_setpgroup(&attributes, 0);
        // Without these flags the mask, the defaults and the group set above are not applied.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                  POSIX_SPAWN_SETPGROUP);
    }
    ~TSpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;
};

// A signalled child gives strsignal's name, or "signal N" when there is none; a normal exit gives
// "exit status N"; any other status gives "unknown status".
std::string Ending(int status) {
    if (WIFSIGNALED(status)) {
        const char* name = strsignal(WTERMSIG(status));
        return name ? name : "signal " + std::to_string(WTERMSIG(status));
    }
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    return "unknown status";
}

} // namespace

TDecoderProcess::~TDecoderProcess() {
    Stop();
}

bool TDecoderProcess::Start(const std::filesystem::path& program,
                            const std::vector<std::string>& arguments,
                            std::span<const std::uint8_t> input, std::string& why) {
    // Any earlier child is killed and reaped first; its ending reason is dropped.
    Stop();
    // Closed when Start returns in every case; the child keeps its own copy on descriptor 3.
    TDescriptor inputFile;
    if (!InputFile(input, inputFile, why))
        return false;
    int pair[2];
    // Close-on-exec on both ends: the child receives its end only through the dup2 onto 0 and 1.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        why = SystemError("the decoder cannot be reached", errno);
        return false;
    }
    // Both ends close on any early return, and theirs always closes, so once the child exits the
    // program's recv sees end of file.
    TDescriptor ours(pair[0]), theirs(pair[1]);
    // All words are added before argv is built, because growing the vector afterwards could move
    // the strings and leave argv's pointers dangling.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    words.push_back(std::to_string(getpid()));
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const TSpawnSetup setup(theirs.fd, inputFile.fd);
    pid_t pid = -1;
    // posix_spawn reports failure by its return value, not errno; the path is used as given, with
    // no search of PATH.
    const int error =
        posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    // On failure nothing is kept, and pid_ and socket_ stay -1 from the Stop above.
    if (error != 0) {
        why =
            SystemError(("the decoder " + program.string() + " cannot be started").c_str(), error);
        return false;
    }
    pid_ = pid;
    // Released so ours's destructor does not close the end that is kept.
    socket_ = ours.Release();
    return true;
}

// Loops until every byte is sent, retrying on EINTR. MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE for the program. An empty span sends nothing and returns true.
bool TDecoderProcess::Send(std::span<const std::uint8_t> bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = send(socket_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

TWaitEnd TDecoderProcess::Receive(std::span<std::uint8_t> out,
                                  std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    std::size_t done = 0;
    // Each round checks cancellation, then the deadline, then polls for at most 50 ms. With 120 ms
    // left the polls last 50, 50 and 20 ms. Bytes from several recv calls accumulate; any result
    // but Done leaves out partly filled.
    while (done < out.size()) {
        if (DecodeCancelled())
            return TWaitEnd::Cancelled;
        // duration_cast truncates, so less than one millisecond left already counts as Late.
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            return TWaitEnd::Late;
        pollfd p{socket_, POLLIN, 0};
        // The min also keeps the value within int for far deadlines.
        const int ready = poll(&p, 1, int(std::min<long long>(left, kPollMilliseconds)));
        if (ready < 0 && errno != EINTR)
            return TWaitEnd::Closed;
        // A timeout or an interrupted poll goes back to the cancellation and deadline checks.
        if (ready <= 0)
            continue;
        const ssize_t n = recv(socket_, out.data() + done, out.size() - done, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // recv returning zero means the child closed its end.
        if (n <= 0)
            return TWaitEnd::Closed;
        done += std::size_t(n);
    }
    return TWaitEnd::Done;
}

std::string TDecoderProcess::Stop() {
    // The socket is closed first, so a child blocked writing to it gets an error.
    if (socket_ >= 0)
        close(std::exchange(socket_, -1));
    if (pid_ <= 0)
        return {};
    // A process that has ended already keeps its own status; one still running is killed.
    kill(pid_, SIGKILL);
    int status = 0;
    pid_t reaped;
    // Retried on EINTR, so the child is always reaped unless waitpid fails otherwise, which gives
    // "lost".
    do
        reaped = waitpid(pid_, &status, 0);
    while (reaped < 0 && errno == EINTR);
    // After this Running() is false and a second Stop returns an empty string.
    pid_ = -1;
    return reaped > 0 ? Ending(status) : std::string("lost");
}

std::filesystem::path DecoderProgram() {
    return CodecModuleFolder() / "zembrask-decode";
}

} // namespace zembrask::image
