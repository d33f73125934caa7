/*
 * Reads input files back when the document is written and refuses them if they have changed.
 * ReadFileData compares the size, the saved tail bytes and an optional check with what was
 * recorded when the data were added, and ProbeFile reads the size, head and tail at that time.
 * Spooled data of the engine's own skip those checks, and spool read errors are turned into
 * TPDFInputChanged. TReadOnlyFile and ReadFull give both readers descriptor cleanup and complete
 * reads.
 */
#include "pdfengine/pdf_file_data.h"

#include "platform/spooled_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zembrask::pdf {
namespace {

// Closes the descriptor however reading ends.
class TReadOnlyFile {
public:
    // O_CLOEXEC keeps the descriptor out of child processes. A failed open leaves fd_ negative,
    // which every caller tests.
    explicit TReadOnlyFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~TReadOnlyFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Reads until `out` is full or the file ends; the count read, or -1 with errno.
long long ReadFull(int fd, char* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        // A read interrupted by a signal is retried and a short read continues where it stopped;
        // end of file stops early, so callers compare the count with what they asked for.
        const ssize_t n = ::read(fd, out + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return static_cast<long long>(done);
}

bool SizeOf(int fd, std::uint64_t& size) {
    struct stat st {};
    // Only regular files pass, so st_size is a real byte count.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = std::uint64_t(st.st_size);
    return true;
}

[[noreturn]] void Changed(const TPDFFileData& data, const std::string& why) {
    throw TPDFInputChanged("\"" + data.path.string() + "\" " + why);
}

} // namespace

std::shared_ptr<const TPDFFileData>
SpooledFileData(std::shared_ptr<const platform::TSpooledBytes> data) {
    auto file = std::make_shared<TPDFFileData>();
    file->size = data ? data->Size() : 0;
    file->spooled = std::move(data);
    return file;
}

void ForEachSpooledPiece(const platform::TSpooledBytes& data,
                         const std::function<void(std::string_view)>& out) {
    try {
        // Translating the spool's error lets writers handle one exception type for both files and
        // spooled data.
        data.ForEachPiece(out);
    } catch (const platform::TSpoolError& e) {
        throw TPDFInputChanged(e.what());
    }
}

std::string ReadFileData(const TPDFFileData& data) {
    if (data.spooled) {
        std::string bytes;
        // Spooled data are taken as they are; size, tail and check apply only to files.
        bytes.reserve(std::size_t(data.spooled->Size()));
        ForEachSpooledPiece(*data.spooled, [&bytes](std::string_view p) { bytes.append(p); });
        return bytes;
    }
    TReadOnlyFile file(data.path);
    std::uint64_t size = 0;
    if (file.fd() < 0 || !SizeOf(file.fd(), size))
        Changed(data, std::string("can no longer be read: ") + std::strerror(errno));
    // The size is compared before reading, so a grown or shrunk file fails without being read in
    // full.
    if (size != data.size)
        Changed(data, "changed while the PDF was made: it now has " + std::to_string(size) +
                          " bytes instead of " + std::to_string(data.size));
    std::string bytes(data.size, '\0');
    const long long n = ReadFull(file.fd(), bytes.data(), bytes.size());
    if (n < 0)
        Changed(data, std::string("can no longer be read: ") + std::strerror(errno));
    if (std::uint64_t(n) != data.size)
        Changed(data, "changed while the PDF was made: it was cut short");
    // Example: a tail holding the last 64 bytes of a 1000-byte file is compared with bytes 936 to
    // 999.
    if (bytes.size() < data.tail.size() ||
        bytes.compare(bytes.size() - data.tail.size(), data.tail.size(), data.tail) != 0)
        Changed(data, "changed while the PDF was made: its last bytes differ");
    if (data.check) {
        // The callback sees the whole file, and any nonempty answer becomes the reason given.
        const std::string why = data.check(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        if (!why.empty())
            Changed(data, "changed while the PDF was made: " + why);
    }
    return bytes;
}

std::optional<TPDFFileProbe> ProbeFile(const std::filesystem::path& path, std::size_t headLimit,
                                       std::size_t tailSize) {
    TReadOnlyFile file(path);
    TPDFFileProbe probe;
    if (file.fd() < 0 || !SizeOf(file.fd(), probe.size))
        return std::nullopt;
    probe.head.assign(std::size_t(std::min<std::uint64_t>(probe.size, headLimit)), '\0');
    long long n = ReadFull(file.fd(), probe.head.data(), probe.head.size());
    // A short read means the file shrank after fstat, so nothing is returned.
    if (n < 0 || std::uint64_t(n) != probe.head.size())
        return std::nullopt;
    const std::uint64_t tail = std::min<std::uint64_t>(probe.size, tailSize);
    probe.tail.assign(std::size_t(tail), '\0');
    // Example: size 1000 and tailSize 64 seek to 936 and read 64 bytes. A file smaller than
    // tailSize gives a tail equal to the whole file, overlapping the head.
    if (::lseek(file.fd(), off_t(probe.size - tail), SEEK_SET) < 0)
        return std::nullopt;
    n = ReadFull(file.fd(), probe.tail.data(), probe.tail.size());
    if (n < 0 || std::uint64_t(n) != tail)
        return std::nullopt;
    return probe;
}

} // namespace zembrask::pdf
