#include "imageinput/mapped_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zembrask::image {

TMappedFile::TMappedFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
    // Non-blocking so that a FIFO put in the file's place cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error_ = errno ? errno : ENOENT;
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error_ = errno ? errno : EIO;
    } else if (S_ISDIR(info.st_mode)) {
        error_ = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        error_ = EINVAL;
    } else if (std::uint64_t(info.st_size) > maxBytes) {
        error_ = EFBIG;
    } else if (info.st_size > 0) {
        void* p = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            error_ = errno ? errno : ENOMEM;
        } else {
            data_ = static_cast<const std::uint8_t*>(p);
            size_ = std::size_t(info.st_size);
        }
    }
    ::close(fd);
}

TMappedFile::~TMappedFile() {
    if (data_)
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

void ReleaseReadBytes(std::span<const std::uint8_t> bytes) {
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (std::uintptr_t(bytes.data()) + page - 1) / page * page;
    const std::uintptr_t end = (std::uintptr_t(bytes.data()) + bytes.size()) / page * page;
    // Paging out is not destructive, unlike MADV_DONTNEED, so a span over memory of our own
    // is safe too.
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT);
}

void TMappedFile::ReleaseRead() const {
    // The mapping is the file's and never written, so dropping it loses nothing and, unlike a
    // page-out, leaves the page cache (and its read-ahead) in place.
    if (data_ && size_ > 0)
        ::madvise(const_cast<std::uint8_t*>(data_), size_, MADV_DONTNEED);
}

} // namespace zembrask::image
