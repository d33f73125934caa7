/*
 * Reads type-0 wireless bitmaps. ReadWbmpHeader parses the type, a fixed zero byte, then the width
 * and height as multi-byte integers. ReadWbmp copies the packed 1-bit rows straight into a 1-bit
 * grey bitmap and warns when the data runs short. WbmpSize reports the header's size.
 * LooksLikeWbmp accepts a file only when its body is exactly height times the row bytes.
 */
#include "imageinput/image_reader.h"
#include "imageinput/raster_fill.h"
#include "imageinput/wbmp_decode.h"

namespace zembrask::image {
namespace {

// A multi-byte integer: 7 bits per byte, high bit set on all but the last; at most 31 bits.
bool MultiByte(std::span<const std::uint8_t> data, std::size_t& pos, std::uint32_t& value) {
    // Bytes 0x81 0x00 give (1 << 7) | 0 = 128. The result is false when the data ends before a
    // byte without the high bit, or after five bytes. pos stays advanced even on failure.
    value = 0;
    for (int i = 0; i < 5 && pos < data.size(); ++i) {
        const std::uint8_t b = data[pos++];
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return value <= 0x7FFFFFFF;
    }
    return false;
}

// Rounded up to whole bytes: a width of 10 gives 2.
std::size_t RowBytes(const TWbmpHeader& h) {
    return (std::size_t(h.width) + 7) / 8;
}

TReadResult ReadWbmp(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                     TImageParams& params) {
    TWbmpHeader h;
    if (!ReadWbmpHeader(data, h))
        return ReadFailed(params, "not a WBMP file");
    TImageBitmap decoded;
    if (!AllocateChecked(decoded, h.width, h.height, pf1g, params))
        return false;
    // Rows are packed like ours: 1 is white, the first pixel in the high bit.
    const std::span<const std::uint8_t> body = data.subspan(h.dataOffset);
    const std::size_t row = RowBytes(h);
    bool complete = true;
    for (int y = 0; y < h.height && complete; ++y) {
        const std::size_t start = std::size_t(y) * row;
        // A row that starts past the end of the data copies nothing. The loop stops after the
        // first short row, so later rows of the bitmap are not written.
        const std::size_t have = start < body.size() ? std::min(row, body.size() - start) : 0;
        std::copy_n(body.begin() + std::ptrdiff_t(start), have, decoded.Scanline(y));
        complete = have == row;
    }
    FinishRead(decoded, {1, 1, 1}, params, bitmap);
    TReadResult result(true);
    if (!complete)
        result.warnings.push_back("truncated WBMP data");
    return result;
}

bool WbmpSize(std::span<const std::uint8_t> data, int& width, int& height) {
    TWbmpHeader h;
    if (!ReadWbmpHeader(data, h))
        return false;
    width = h.width;
    height = h.height;
    return true;
}

} // namespace

bool ReadWbmpHeader(std::span<const std::uint8_t> data, TWbmpHeader& header) {
    std::size_t pos = 0;
    std::uint32_t type = 0, width = 0, height = 0;
    // The type must be 0, and at least one byte must follow it for the fixed header byte.
    if (!MultiByte(data, pos, type) || type != 0 || pos >= data.size())
        return false;
    // The fixed header byte; extension headers (its high bit) are not used by type 0.
    if (data[pos++] != 0)
        return false;
    // Each side is at most 0x7FFFFFFF after MultiByte, so the int conversion below keeps its
    // value. Zero sides are refused.
    if (!MultiByte(data, pos, width) || !MultiByte(data, pos, height) || width == 0 || height == 0)
        return false;
    // The rows start right after the height.
    header = {int(width), int(height), pos};
    return true;
}

bool LooksLikeWbmp(std::span<const std::uint8_t> prefix, std::uint64_t size) {
    TWbmpHeader h;
    // Only the prefix is parsed. A file shorter than its own header is refused.
    if (!ReadWbmpHeader(prefix, h) || size < h.dataOffset)
        return false;
    const std::uint64_t row = RowBytes(h);
    const std::uint64_t body = size - h.dataOffset;
    // Width 10, height 3 and offset 4 give a row of 2 bytes, so the file must be exactly 10 bytes.
    // Dividing rather than multiplying keeps height times row from overflowing, and row is at
    // least 1 because the width is not 0.
    return body % row == 0 && body / row == std::uint64_t(h.height);
}

const TImageReader kWbmpReader{ImageFileType::iftWBMP, ReadWbmp, WbmpSize};

} // namespace zembrask::image
