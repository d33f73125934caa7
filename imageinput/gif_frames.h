#pragma once
// Counting the images of a GIF file and telling a looping animation, without decoding.

#include "imageinput/byte_source.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace zembrask::image {

// Image descriptors up to the trailer or the end of the data; an image cut short still counts.
// 0 when not a GIF or unreadable.
int CountGIFFrames(const std::filesystem::path& fileName);
int CountGIFFrames(ByteSource& source);
int CountGIFFrames(std::span<const std::uint8_t> data);

// True when a NETSCAPE2.0 application extension is among the extension blocks before the
// first image.
bool IsLoopingGIF(const std::filesystem::path& fileName);
bool IsLoopingGIF(ByteSource& source);
bool IsLoopingGIF(std::span<const std::uint8_t> data);

} // namespace zembrask::image
