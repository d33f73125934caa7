/*
 * Builds a test fixture folder once across processes and hands back its path. The folder's name
 * carries a hash of the sizes and write times of the inputs and the test program. An exclusive
 * file lock lets one process at a time check, clear and build. The build happens in a side folder
 * that is renamed into place only after make succeeds.
 */
#include "support/shared_fixture.h"

#include <chrono>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace zembrask::test {

namespace fs = std::filesystem;

namespace {

// The test program and the inputs as they are now.
std::string Stamp(const std::vector<fs::path>& inputs) {
    std::error_code ec;
    std::vector<fs::path> all = inputs;
    // /proc/self/exe links to the running test program, so rebuilding it also changes the stamp.
    all.push_back(fs::read_symlink("/proc/self/exe", ec));
    std::string stamp;
    for (const fs::path& p : all) {
        const auto size = fs::file_size(p, ec);
        const auto time = fs::last_write_time(p, ec).time_since_epoch().count();
        stamp +=
            p.string() + ":" + std::to_string(ec ? 0 : size) + ":" + std::to_string(time) + ";";
    }
    return stamp;
}

class FileLock {
public:
    // O_CREAT lets whichever process comes first make the lock file; flock waits until no other
    // process holds it.
    explicit FileLock(const fs::path& file) : fd_(open(file.c_str(), O_RDWR | O_CREAT, 0600)) {
        if (fd_ >= 0)
            flock(fd_, LOCK_EX);
    }
    ~FileLock() {
        if (fd_ >= 0)
            close(fd_); // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

} // namespace

fs::path SharedFixture(const std::string& name, const std::vector<fs::path>& inputs,
                       const std::function<bool(const fs::path&)>& make) {
    std::error_code ec;
    const fs::path root = fs::read_symlink("/proc/self/exe", ec).parent_path() / "test-fixtures";
    fs::create_directories(root, ec);
    const fs::path folder =
        root / (name + "-" + std::to_string(std::hash<std::string>{}(Stamp(inputs))));
    // Held until return, covering the check, the removal of older folders and the rename.
    FileLock lock(root / (name + ".lock"));
    if (fs::is_directory(folder, ec))
        return folder;
    // Older versions go; the new one appears whole, or not at all.
    for (const auto& entry : fs::directory_iterator(root, ec))
        if (entry.path().filename().string().rfind(name + "-", 0) == 0)
            fs::remove_all(entry.path(), ec);
    const fs::path making = root / (name + ".making");
    fs::remove_all(making, ec);
    fs::create_directories(making, ec);
    if (!make(making)) {
        fs::remove_all(making, ec);
        return {};
    }
    fs::rename(making, folder, ec);
    return ec ? fs::path() : folder;
}

} // namespace zembrask::test
