/*
 * Gives AddJpegFile its default behaviour: the whole file is read into memory and passed to
 * AddJpegImage, with 0 when it cannot be opened or read.
 */
#include "conversion/conversion_ports.h"

#include <fstream>
#include <iterator>

namespace zembrask::conversion {

int TPdfWriterPort::AddJpegFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return 0;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return in.bad() ? 0 : AddJpegImage(bytes);
}

} // namespace zembrask::conversion
