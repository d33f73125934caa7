#pragma once
// Helpers shared by the tests: temporary folders, whole-file I/O and running the
// independent PDF and image tools (qpdf, poppler, mutool, ImageMagick) the tests check against.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zembrask::test {

// The folder of checked-in test files (tests/data).
std::filesystem::path DataPath(const std::filesystem::path& relative = {});

// A fresh folder under the system temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
std::string ReadText(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const void* data, std::size_t size);
inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    WriteBytes(file, text.data(), text.size());
}

struct CommandResult {
    int exitCode = -1;  // the process's exit status; -1 when it did not exit normally
    std::string output; // standard output and standard error, interleaved
};

// Runs a shell command line; quote arguments with Quote().
CommandResult Run(const std::string& commandLine);
std::string Quote(const std::string& argument);
inline std::string Quote(const std::filesystem::path& p) {
    return Quote(p.string());
}

// True when the named program is on PATH (tests that need it skip otherwise). With
// ZEMBRASK_REQUIRE_TOOLS set, a missing program also fails the test.
bool HaveTool(const std::string& program);

// A rendered or decoded raster: 8-bit RGB, rows top to bottom.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 3
    const std::uint8_t* at(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 3]; }
};

// Reads a binary PPM (P6, maxval 255), as pdftoppm and ImageMagick write them.
RgbImage ReadPPM(const std::filesystem::path& file);

// JPEG bytes decoded by libjpeg's own command-line decoder, djpeg, with its options (such as
// "-scale 1/2"); throws when it fails.
RgbImage DecodeWithDjpeg(const std::vector<std::uint8_t>& jpeg, const std::string& options = "");

// Renders one page of a PDF with poppler's pdftoppm at the given resolution.
RgbImage RenderPage(const std::filesystem::path& pdf, int page, int dpi);

// The "cm" operator lines of every page's content, which place the images, as qpdf writes
// the PDF out uncompressed into `scratch`.
std::vector<std::string> PlacementLines(const std::filesystem::path& pdf,
                                        const std::filesystem::path& scratch);

} // namespace zembrask::test
