#pragma once
// PCX pictures: 1, 2, 4 and 8 bits per plane, 1 to 4 planes, RLE or stored rows. Shared by
// the PCX reader and the DCX reader, whose pages are PCX pictures.

#include "imageinput/image_reader.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace zembrask::image {

// Decodes the PCX picture in data into bitmap (pf1g, or pf24RGB with an alpha channel for
// four 8-bit planes). False with params.FailureReason set when it cannot be read.
TReadResult DecodePcxPicture(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                             TImageParams& params);

// Width and height from the 128-byte header alone.
bool PcxPictureSize(std::span<const std::uint8_t> data, int& width, int& height);

// The number of pages of a DCX file; 0 when it is none or cannot be read.
int CountDcxPages(std::span<const std::uint8_t> data);
int CountDCXPages(const std::filesystem::path& fileName);

} // namespace zembrask::image
