// zembrask-decode: one codec module's reader in a process of its own, for the program
// (imageinput/decoder_process.h). Arguments: the module's number, the file type's number and
// the program's process id. The file's bytes are on descriptor 3; questions come on standard
// input and answers go to standard output until the program closes the socket.
#include "imageinput/codec_modules.h"
#include "imageinput/decoder_protocol.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zembrask::image;

namespace {

constexpr int kInput = 3;

#if defined(__SANITIZE_ADDRESS__)
// Chooses whether LimitAddressSpace applies a cap.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Memory a damaged file can make the library ask for, within reason for the largest images
// allowed (sanitizers reserve far more address space, so their builds go without).
void LimitAddressSpace() {
    // Caps address space at 16 GiB; the setrlimit result is not checked, so if it fails the
    // process runs uncapped.
    if constexpr (!kSanitized) {
        const rlim_t limit = rlim_t{16} << 30;
        rlimit r{limit, limit};
        setrlimit(RLIMIT_AS, &r);
    }
}

// Owns the mapping and unmaps it on exit; an empty file keeps MAP_FAILED and yields an empty span.
struct TInput {
    void* map = MAP_FAILED;
    std::size_t size = 0;
    ~TInput() {
        if (map != MAP_FAILED)
            munmap(map, size);
    }
    std::span<const std::uint8_t> Bytes() const {
        return map == MAP_FAILED ? std::span<const std::uint8_t>()
                                 : std::span(static_cast<const std::uint8_t*>(map), size);
    }
};

// A zero-size file succeeds without mapping, because mmap refuses a zero length.
bool MapInput(TInput& input) {
    struct stat s {};
    if (fstat(kInput, &s) != 0 || s.st_size < 0)
        return false;
    input.size = std::size_t(s.st_size);
    if (input.size == 0)
        return true;
    input.map = mmap(nullptr, input.size, PROT_READ, MAP_PRIVATE, kInput, 0);
    return input.map != MAP_FAILED;
}

// Retries on EINTR and loops over short reads; end of input or an error gives false, which ends
// the serve loop once the program closes the socket, even partway through a request.
bool ReadAll(int fd, void* out, std::size_t size) {
    auto* p = static_cast<std::uint8_t*>(out);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// Keeps state across requests: the sequence is opened on the first Read and reused, so a
// multi-image reader decodes the file once for every index asked.
struct TServer {
    std::span<const std::uint8_t> data;
    const TImageReader* reader = nullptr;
    std::string why; // when there is no reader
    std::unique_ptr<TImageSequence> sequence;

    // With no reader the result stays default and the reason is why; only bad_alloc is caught, so
    // any other exception ends the process.
    std::vector<std::uint8_t> Read(const TDecodeRequest& request) {
        TImageBitmap bitmap;
        TImageParams params;
        params.MaxPixels = request.maxPixels;
        params.SetImageIndex(request.index);
        TReadResult result;
        try {
            if (!reader)
                params.FailureReason = why;
            else if (reader->OpenSequence) {
                if (!sequence)
                    sequence = reader->OpenSequence(data);
                result = sequence->Read(bitmap, params);
            } else
                result = reader->Read(data, bitmap, params);
        } catch (const std::bad_alloc&) {
            result = false;
            params.FailureReason = "not enough memory to read the image";
        }
        return EncodeReadReply(result, bitmap, params);
    }

    // Count falls back to 1 for readers without CountImages; a count of zero or less is sent as a
    // failure with "no images".
    std::vector<std::uint8_t> Answer(const TDecodeRequest& request) {
        if (request.operation == TDecodeOperation::Read)
            return Read(request);
        if (!reader)
            return EncodeAnswerReply(false, 0, 0, 0, why);
        if (request.operation == TDecodeOperation::Count) {
            const int count = reader->CountImages ? reader->CountImages(data) : 1;
            return EncodeAnswerReply(count > 0, 0, 0, count, "no images");
        }
        // Any operation other than Read or Count is answered as a size request.
        int width = 0, height = 0;
        const bool ok = reader->ReadSize(data, width, height);
        return EncodeAnswerReply(ok, width, height, 0, "no size");
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return EXIT_FAILURE;
    // Gone with the program, even when it is killed; it may have gone before this line.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the program died before prctl took effect, the parent id no longer matches the argument,
    // so the process exits instead of running orphaned.
    if (getppid() != std::atol(argv[3]))
        return EXIT_FAILURE;
    LimitAddressSpace();
    TInput input;
    if (!MapInput(input))
        return EXIT_FAILURE;
    TServer server;
    server.data = input.Bytes();
    const int moduleNumber = std::atoi(argv[1]);
    // The module number must lie within the enum up to HdPhoto; the type number is not checked,
    // but an unknown type finds no reader.
    if (moduleNumber < 0 || moduleNumber > static_cast<int>(TCodecModuleId::HdPhoto))
        return EXIT_FAILURE;
    const auto module = static_cast<TCodecModuleId>(moduleNumber);
    const auto type = static_cast<ImageFileType>(std::atoi(argv[2]));
    std::error_code ec;
    // Modules are looked for beside this executable; if read_symlink fails the folder is empty.
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    // The last reader of the matching type wins; if the module does not open, reader stays null
    // and every request is answered with why.
    if (const TCodecModule* m = OpenCodecModule(folder / CodecModuleFileName(module), server.why)) {
        for (const TImageReader* reader : m->readers)
            if (reader && reader->FileType == type)
                server.reader = reader;
        if (!server.reader)
            server.why = "the codec module has no reader for this format";
    }
    // Requests are read as the raw bytes of TDecodeRequest, one after another; a write failure or
    // end of input ends the loop with success.
    TDecodeRequest request;
    while (ReadAll(STDIN_FILENO, &request, sizeof request))
        if (!WriteAll(STDOUT_FILENO, server.Answer(request)))
            break;
    return EXIT_SUCCESS;
}
