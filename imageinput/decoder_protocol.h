#pragma once
// What the program and its decoder process (zembrask-decode, see decoder_process.h) say to
// each other over their socket: fixed-size requests, and replies of a fixed header followed
// by the reason, the warnings, the palette, the pixels and the alpha channel. The program
// checks every size in a reply against what it asked for before it reads the bytes.

#include "imageinput/image_bitmap.h"
#include "imageinput/image_params.h"
#include "imageinput/image_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zembrask::image {

enum class TDecodeOperation : std::uint32_t { Read = 1, Size = 2, Count = 3 };

struct TDecodeRequest {
    TDecodeOperation operation = TDecodeOperation::Read;
    std::int32_t index = 0;
    std::uint64_t maxPixels = kDefaultMaxPixels;
};

inline constexpr std::uint32_t kDecodeReplyMagic = 0x5A445231; // "ZDR1"
// Reasons and warnings longer than this are not ours.
inline constexpr std::uint32_t kMaxReplyText = 64 * 1024;

struct TDecodeReplyHeader {
    std::uint32_t magic = kDecodeReplyMagic;
    std::uint32_t ok = 0;
    std::int32_t width = 0; // of the bitmap, or the size asked for
    std::int32_t height = 0;
    std::int32_t pixelFormat = 0;
    std::int32_t dpiX = kDefaultDpi;
    std::int32_t dpiY = kDefaultDpi;
    std::int32_t bitsPerSample = 8;
    std::int32_t samplesPerPixel = 3;
    std::int32_t imageCount = 0; // of a read, or the count asked for
    std::uint32_t paletteColors = 0;
    std::uint32_t hasAlpha = 0;
    std::uint32_t reasonBytes = 0;
    std::uint32_t warningBytes = 0; // the warnings, each ended by a newline
    std::uint64_t pixelBytes = 0;
};

// The reply to a read, as the decoder sends it: header, then the bytes in order.
std::vector<std::uint8_t> EncodeReadReply(const TReadResult& result, const TImageBitmap& bitmap,
                                          const TImageParams& params);
// The reply to a size or count question (failure: ok false, the reason set).
std::vector<std::uint8_t> EncodeAnswerReply(bool ok, int width, int height, int count,
                                            const std::string& reason);

// Whether a read reply's header fits what was asked; the bitmap then gets its size, format
// and resolution (pixels zeroed), ready for the pixel bytes. False with why when it does not.
bool PrepareReadReply(const TDecodeReplyHeader& header, std::uint64_t maxPixels,
                      TImageBitmap& bitmap, std::string& why);

} // namespace zembrask::image
