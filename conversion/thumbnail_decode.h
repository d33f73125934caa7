#pragma once
// Small pictures of image files for the image list, from the cheapest decode that gives them.

#include "conversion/page_geometry.h"
#include "imageinput/image_bitmap.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace zembrask::conversion {

// Images held whole over this many pixels get no thumbnail: decoding them in full for a picture
// of a hundred pixels would cost far more memory than the whole list. Those read as a stream of
// rows (TIFF, PNG, BMP, PNM, PSD, the reduce levels of JPEG 2000) are shrunk on the way and get
// one at any size.
inline constexpr std::uint64_t kThumbnailMaxPixels = 64'000'000;

// The file's first image turned by its orientation tag, its transparent areas on white,
// scaled to fit `maxSide` x `maxSide` (never enlarged), in pf24RGB. JPEGs are decoded at the
// smallest DCT scale that still covers that size, streamed formats shrunk to it as they are
// read. Nothing when the file cannot be read, or when `cancelled` (asked now and then from this
// thread while a large image is read) says stop.
std::optional<image::TImageBitmap> DecodeThumbnail(const std::filesystem::path& file, int maxSide,
                                                   const std::function<bool()>& cancelled = {});

// The width and height of the file's first image from its headers alone.
std::optional<TPixelSize> HeaderPixelSize(const std::filesystem::path& file);

} // namespace zembrask::conversion
