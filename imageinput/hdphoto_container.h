#pragma once
// The HD Photo container's directory, checked for what jxrlib cannot be given: it checks
// some entries only by assertions, which stop the whole process.

#include <cstdint>
#include <span>
#include <string>

namespace zembrask::image {

// Why jxrlib must not be given these bytes, or empty when it may: an orientation past the
// eight there are, or descriptive metadata of another type or count than jxrlib expects, or
// text without its terminating zero. Bytes that are no HD Photo container are left to jxrlib
// to refuse.
std::string HdPhotoContainerFault(std::span<const std::uint8_t> data);

} // namespace zembrask::image
