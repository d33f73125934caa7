/*
 * Implements the shared test helpers: fresh temporary folders, whole-file reads and writes, shell
 * commands run through popen with their output captured, and a P6 PPM reader. DecodeWithDjpeg and
 * RenderPage write into a TempDir and run the external tool through Run, with Quote around each
 * path. They read the PPM it leaves with ReadPPM before the folder is removed.
 */
#include "support/test_support.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace zembrask::test {

namespace fs = std::filesystem;

fs::path DataPath(const fs::path& relative) {
    return fs::path(ZEMBRASK_TEST_DATA) / relative;
}

TempDir::TempDir() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // create_directory returns false when the name is taken, so another random name is tried;
        // after 100 taken names the constructor throws.
        auto candidate = fs::temp_directory_path() / ("zembrask-test-" + std::to_string(rd()));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& file) {
    auto bytes = ReadBytes(file);
    return {bytes.begin(), bytes.end()};
}

void WriteBytes(const fs::path& file, const void* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Checked after the write, so a file that would not open and a short write both throw.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

CommandResult Run(const std::string& commandLine) {
    CommandResult result;
    // The parentheses make 2>&1 apply to the whole command line, so the output of every command in
    // it is captured.
    std::string full = "(" + commandLine + ") 2>&1";
    FILE* pipe = popen(full.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Read to end of file before pclose, which waits for the command to exit.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    int status = pclose(pipe);
    // A command ended by a signal, or a failed pclose, leaves exitCode at -1.
    if (status != -1 && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

std::string Quote(const std::string& argument) {
    std::string quoted = "'";
    // Wraps the argument in single quotes, inside which the shell expands nothing. An embedded
    // quote closes the quoting, adds an escaped quote and reopens: it's becomes 'it'\''s'.
    for (char c : argument) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

bool HaveTool(const std::string& program) {
    const bool found = Run("command -v " + Quote(program) + " >/dev/null").exitCode == 0;
    // ./test.sh installs every checker, so there a missing one is a fault, not a reason to skip.
    if (!found && std::getenv("ZEMBRASK_REQUIRE_TOOLS"))
        ADD_FAILURE() << program << " is not installed, and ZEMBRASK_REQUIRE_TOOLS is set";
    return found;
}

RgbImage ReadPPM(const fs::path& file) {
    auto bytes = ReadBytes(file);
    std::string header;
    std::size_t pos = 0;
    int fields[3] = {0, 0, 0};
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6')
        throw std::runtime_error("not a binary PPM: " + file.string());
    pos = 2;
    // Reads width, height and maxval in turn, skipping white space and # comments to the end of
    // their line before each number.
    for (int i = 0; i < 3; ++i) {
        while (pos < bytes.size() && (std::isspace(bytes[pos]) || bytes[pos] == '#')) {
            if (bytes[pos] == '#')
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
            else
                ++pos;
        }
        while (pos < bytes.size() && std::isdigit(bytes[pos]))
            fields[i] = fields[i] * 10 + (bytes[pos++] - '0');
    }
    // Exactly one byte is skipped, since pixel data may start with a byte that looks like white
    // space.
    ++pos; // the single white-space byte after maxval
    if (fields[2] != 255)
        throw std::runtime_error("PPM maxval is not 255: " + file.string());
    RgbImage image;
    image.width = fields[0];
    image.height = fields[1];
    // Three bytes a pixel: a 2 by 3 image needs 18 bytes after the header, and anything beyond
    // that is left out.
    std::size_t size = std::size_t(image.width) * image.height * 3;
    if (bytes.size() < pos + size)
        throw std::runtime_error("PPM cut short: " + file.string());
    image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                        bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
    return image;
}

RgbImage DecodeWithDjpeg(const std::vector<std::uint8_t>& jpeg, const std::string& options) {
    TempDir dir;
    WriteBytes(dir / "in.jpg", jpeg.data(), jpeg.size());
    auto result = Run("djpeg " + options + " -pnm -outfile " + Quote(dir / "out.ppm") + " " +
                      Quote(dir / "in.jpg"));
    if (result.exitCode != 0)
        throw std::runtime_error("djpeg failed: " + result.output);
    return ReadPPM(dir / "out.ppm");
}

RgbImage RenderPage(const fs::path& pdf, int page, int dpi) {
    TempDir dir;
    auto prefix = dir / "page";
    // -singlefile drops the page number from the output name, so the file is the prefix plus .ppm.
    auto result =
        Run("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
            std::to_string(page) + " -singlefile " + Quote(pdf) + " " + Quote(prefix));
    if (result.exitCode != 0)
        throw std::runtime_error("pdftoppm failed: " + result.output);
    return ReadPPM(dir / "page.ppm");
}

std::vector<std::string> PlacementLines(const fs::path& pdf, const fs::path& scratch) {
    const fs::path qdf = scratch / "placements.qdf";
    // --qdf writes content streams uncompressed so their operators can be read as text lines; if
    // qpdf writes no file, ReadText throws.
    Run("qpdf --qdf --object-streams=disable " + Quote(pdf) + " " + Quote(qdf));
    std::istringstream lines(ReadText(qdf));
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 3 && line.compare(line.size() - 3, 3, " cm") == 0)
            found.push_back(line);
    return found;
}

} // namespace zembrask::test
