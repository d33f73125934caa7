#pragma once
// The image and tile sizes of a JPEG 2000 code stream, read from its SIZ marker segment
// before OpenJPEG reads the header: OpenJPEG sets up every tile while reading it, so a few
// bytes naming millions of tiles or pixels cost seconds and gigabytes before any limit
// could be checked.

#include <cstdint>
#include <optional>
#include <span>

namespace zembrask::image {

struct TJpeg2000Siz {
    std::uint64_t width = 0, height = 0;
    std::uint64_t tiles = 0;
    std::uint64_t components = 0;
};

// The sizes of a bare code stream (J2K) or of the code stream box of a JP2 file; none when
// they cannot be read, which is left to OpenJPEG to report.
std::optional<TJpeg2000Siz> ReadJpeg2000Siz(std::span<const std::uint8_t> data, bool jp2);

// The most tiles an image of that many pixels may be cut into: each costs OpenJPEG some
// kilobytes whatever its size, so they are bounded by what the pixels themselves cost.
std::uint64_t MaxJpeg2000Tiles(std::uint64_t pixels);

// Whether a JP2 file's header has a palette or channel definition box, which OpenJPEG applies
// to the first tile it is asked for and then forgets.
bool Jp2HasChannelBoxes(std::span<const std::uint8_t> data);

// What OpenJPEG allocates while reading the header, whatever the pixels: some kilobytes a
// tile and one more a component in each tile (measured on OpenJPEG 2.5: 65535 tiles of 16
// components cost 1.7 GB). Headers over kMaxJpeg2000HeaderBytes are refused.
std::uint64_t Jpeg2000HeaderBytes(const TJpeg2000Siz& siz);
inline constexpr std::uint64_t kMaxJpeg2000HeaderBytes = std::uint64_t{160} << 20;

} // namespace zembrask::image
