#pragma once
// What kind of image a file or a block of bytes holds, from its content and its name.

#include "imageinput/byte_source.h"
#include "imageinput/image_file_type.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace zembrask::image {

// The content tests in their fixed order; the first that matches decides. Never throws:
// iftUnknown when nothing matches or anything fails.
ImageFileType DetectStreamFormat(ByteSource& source);
ImageFileType DetectStreamFormat(std::span<const std::uint8_t> data);

// The content type, reconciled with the extension's registry record. With verifyExtension a
// file is accepted only when content and extension agree (icon-like content takes the
// extension's type). Never throws.
ImageFileType DetectFileFormat(const std::filesystem::path& fileName, bool verifyExtension);

} // namespace zembrask::image
