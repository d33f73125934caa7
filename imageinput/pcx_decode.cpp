/*
 * Decodes PCX pictures into a bitmap. ReadHeader checks the 128-byte header and its layout,
 * ColourTable builds the palette from the header's 16 colours or the 256-colour trailer, and
 * LineSource unpacks the RLE or stored body one scan line of all planes at a time.
 * DecodePcxPicture writes each line as 1-bit black and white, palette colours, or planar RGB with
 * alpha from a fourth plane, and reports a short body as a warning rather than a failure.
 * PcxPictureSize reads only the header.
 */
#include "imageinput/pcx_decode.h"

#include "codecs/byte_reader.h"
#include "imageinput/raster_fill.h"

#include <array>
#include <vector>

namespace zembrask::image {
namespace {

constexpr std::size_t kHeaderSize = 128;

struct PcxHeader {
    int version = 0;
    bool rle = false;
    int bitsPerPlane = 0;
    int planes = 0;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    std::array<TPaletteColor, 16> egaPalette{};
};

// The ByteReader reads up to offset 16, after skipping four bytes. The palette at 16 to 63 is read
// directly, planes from offset 65 and line length from 66. Once the size is known to be at least
// 128 bytes, those later reads need no checks.
bool ReadHeader(std::span<const std::uint8_t> data, PcxHeader& h, std::string& reason) {
    codecs::ByteReader in(data);
    std::uint8_t maker = 0, version = 0, encoding = 0, bits = 0, planes = 0;
    std::uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0, line = 0;
    if (!in.U8(maker) || !in.U8(version) || !in.U8(encoding) || !in.U8(bits) || !in.U16LE(xmin) ||
        !in.U16LE(ymin) || !in.U16LE(xmax) || !in.U16LE(ymax) || !in.Skip(4) ||
        data.size() < kHeaderSize) {
        reason = "truncated PCX header";
        return false;
    }
    // Encoding 0 means the bytes are stored, 1 means RLE.
    if (maker != 0x0A || encoding > 1) {
        reason = "not a PCX file";
        return false;
    }
    for (int i = 0; i < 16; ++i)
        h.egaPalette[i] = TPaletteColor{data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]};
    in.Seek(65);
    in.U8(planes);
    in.U16LE(line);
    if (xmax < xmin || ymax < ymin) {
        reason = "invalid PCX size";
        return false;
    }
    h.version = version;
    h.rle = encoding == 1;
    h.bitsPerPlane = bits;
    h.planes = planes;
    // The window is inclusive, so xmin 0 and xmax 639 give a width of 640; at most 65536 fits an
    // int.
    h.width = xmax - xmin + 1;
    h.height = ymax - ymin + 1;
    h.bytesPerLine = line;
    // Up to 16 colours come from the header, 256 from the trailer: nothing in between.
    const bool packed = (bits == 1 || bits == 2 || bits == 4 || bits == 8) && planes >= 1 &&
                        planes <= 4 && (bits * planes <= 4 || bits * planes == 8);
    const bool rgb = bits == 8 && (planes == 3 || planes == 4);
    if (!packed && !rgb) {
        reason = "unsupported PCX layout (" + std::to_string(bits) + " bits, " +
                 std::to_string(planes) + " planes)";
        return false;
    }
    // Each plane's line must hold width times bits bits, so width 100 at 1 bit needs 13 bytes.
    // PackedIndex relies on this to stay inside each plane. 64-bit arithmetic avoids overflow.
    if (std::int64_t(line) * 8 < std::int64_t(h.width) * bits) {
        reason = "invalid PCX line length";
        return false;
    }
    return true;
}

// The RLE or stored bytes, one scan line (all planes) at a time; runs may cross lines.
class LineSource {
public:
    LineSource(std::span<const std::uint8_t> body, bool rle) : body_(body), rle_(rle) {}
    // Fills line; false when the data ended first (the rest of line is zero).
    bool Next(std::vector<std::uint8_t>& line) {
        std::size_t n = 0;
        while (n < line.size()) {
            if (run_ > 0) {
                const std::size_t take = std::min<std::size_t>(run_, line.size() - n);
                std::fill_n(line.begin() + std::ptrdiff_t(n), take, value_);
                n += take;
                run_ -= take;
                continue;
            }
            if (pos_ >= body_.size())
                break;
            const std::uint8_t b = body_[pos_++];
            if (rle_ && b >= 0xC0) {
                if (pos_ >= body_.size())
                    break;
                run_ = b & 0x3F;
                value_ = body_[pos_++];
            } else {
                line[n++] = b;
            }
        }
        // The same vector is reused for every line, so this keeps a short line from showing the
        // previous line's bytes.
        std::fill(line.begin() + std::ptrdiff_t(n), line.end(), std::uint8_t(0));
        return n == line.size();
    }

private:
    std::span<const std::uint8_t> body_;
    bool rle_;
    std::size_t pos_ = 0;
    std::size_t run_ = 0;
    std::uint8_t value_ = 0;
};

// The colours of a picture of at most 8 bits per pixel.
std::vector<TPaletteColor> ColourTable(std::span<const std::uint8_t> data, const PcxHeader& h,
                                       bool& hasTable) {
    // The table has 1 << depth entries: 2, 4, 16 or 256.
    hasTable = true;
    const int depth = h.bitsPerPlane * h.planes;
    std::vector<TPaletteColor> table(std::size_t(1) << depth);
    if (depth == 8) {
        // 256 colours follow the picture behind a 0x0C byte; without them it is gray.
        const bool trailer = data.size() >= kHeaderSize + 769 && data[data.size() - 769] == 0x0C;
        hasTable = trailer;
        const std::size_t at = data.size() - (trailer ? 768 : 0);
        for (std::size_t i = 0; i < 256; ++i) {
            const auto v = std::uint8_t(i);
            table[i] = trailer ? TPaletteColor{data[at + 3 * i], data[at + 3 * i + 1],
                                               data[at + 3 * i + 2]}
                               : TPaletteColor{v, v, v};
        }
        return table;
    }
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = h.egaPalette[i];
    // Depth 1 therefore always yields a black-then-white table.
    if (depth == 1) {
        // Monochrome pictures are black and white whatever the header palette holds (often
        // nothing, or left-overs of the writer).
        table[0] = {0, 0, 0};
        table[1] = {255, 255, 255};
    }
    return table;
}

// Index of pixel x: bit k*bits.. of the pixel come from plane k.
std::uint8_t PackedIndex(const std::vector<std::uint8_t>& line, const PcxHeader& h, int x) {
    // Example with 1 bit: pixel 10 is at bit 10, in byte 1 of each plane, with shift 5. With 4
    // bits, pixel 3 is at bit 12, in byte 1, with shift 0, which takes the low nibble. Plane p
    // supplies bits p*bits and up, so four 1-bit planes give indices 0 to 15.
    const int bits = h.bitsPerPlane;
    const std::size_t bit = std::size_t(x) * bits;
    const int shift = 8 - bits - int(bit % 8);
    const std::uint8_t mask = std::uint8_t((1u << bits) - 1);
    int index = 0;
    for (int p = 0; p < h.planes; ++p) {
        const std::uint8_t byte = line[std::size_t(p) * h.bytesPerLine + bit / 8];
        index |= ((byte >> shift) & mask) << (p * bits);
    }
    return std::uint8_t(index);
}

void PutIndexedLine(const std::vector<std::uint8_t>& line, const PcxHeader& h,
                    const std::vector<TPaletteColor>& table, int blackWhite, TImageBitmap& out,
                    int y) {
    for (int x = 0; x < h.width; ++x) {
        const std::uint8_t index = PackedIndex(line, h, x);
        // The bit is set for whichever index the table makes white.
        if (blackWhite >= 0) {
            out.SetBitPixel(x, y, (index != 0) != (blackWhite == 1));
        } else {
            const TPaletteColor& c = table[index];
            PutRgb(out.Scanline(y) + 3 * x, c.R, c.G, c.B);
        }
    }
}

void PutRgbLine(const std::vector<std::uint8_t>& line, const PcxHeader& h, TImageBitmap& out,
                int y) {
    // The planes follow one another, each bytesPerLine long: red, green, blue, then alpha when
    // there are four.
    const std::size_t stride = std::size_t(h.bytesPerLine);
    std::uint8_t* dst = out.Scanline(y);
    std::uint8_t* alpha = h.planes == 4 ? out.AlphaChannel()->Scanline(y) : nullptr;
    for (int x = 0; x < h.width; ++x) {
        PutRgb(dst + 3 * x, line[std::size_t(x)], line[stride + std::size_t(x)],
               line[2 * stride + std::size_t(x)]);
        if (alpha)
            alpha[x] = line[3 * stride + std::size_t(x)];
    }
}

// 0 when the two colours are black then white, 1 when white then black, else -1.
int BlackWhiteOrder(const std::vector<TPaletteColor>& table) {
    const TPaletteColor black{0, 0, 0}, white{255, 255, 255};
    if (table.size() != 2)
        return -1;
    if (table[0] == black && table[1] == white)
        return 0;
    if (table[0] == white && table[1] == black)
        return 1;
    return -1;
}

// The 12-byte "PCX2" prefix some image writers put before the data.
std::span<const std::uint8_t> SkipStreamHeader(std::span<const std::uint8_t> data) {
    // The prefix is recognised by 'P', 'C', 'X', '2' and a zero byte, and only when more than 12
    // bytes are present.
    if (data.size() > 12 && data[0] == 'P' && data[1] == 'C' && data[2] == 'X' && data[3] == '2' &&
        data[4] == 0)
        return data.subspan(12);
    return data;
}

} // namespace

TReadResult DecodePcxPicture(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                             TImageParams& params) {
    data = SkipStreamHeader(data);
    PcxHeader h;
    std::string reason;
    if (!ReadHeader(data, h, reason))
        return ReadFailed(params, reason);
    const bool rgb = h.bitsPerPlane == 8 && h.planes >= 3;
    bool hasTable = true;
    const std::vector<TPaletteColor> table =
        rgb ? std::vector<TPaletteColor>{} : ColourTable(data, h, hasTable);
    // Only a two-entry table can match, so only depth-1 pictures become 1-bit bitmaps.
    const int blackWhite = BlackWhiteOrder(table);
    TImageBitmap decoded;
    if (!AllocateChecked(decoded, h.width, h.height, blackWhite >= 0 ? pf1g : pf24RGB, params))
        return false;
    // The alpha channel must exist before PutRgbLine writes the fourth plane into it.
    if (h.planes == 4 && rgb)
        decoded.EnsureAlphaChannel();
    std::span<const std::uint8_t> body = data.subspan(kHeaderSize);
    // The trailer is cut off so it is not read as picture data; without a trailer the body runs to
    // the end.
    if (h.bitsPerPlane * h.planes == 8 && hasTable && !rgb)
        body = body.first(body.size() - 769);
    LineSource lines(body, h.rle);
    std::vector<std::uint8_t> line(std::size_t(h.bytesPerLine) * h.planes);
    bool complete = true;
    for (int y = 0; y < h.height; ++y) {
        // Next is called first, so every line is still read, and zero-filled, after the data has
        // ended. complete stays false once a line came up short.
        complete = lines.Next(line) && complete;
        if (rgb)
            PutRgbLine(line, h, decoded, y);
        else
            PutIndexedLine(line, h, table, blackWhite, decoded, y);
    }
    DropUninformativeAlpha(decoded);
    FinishRead(decoded, {rgb ? 8 : h.bitsPerPlane, rgb ? h.planes : 1, 1}, params, bitmap);
    TReadResult result(true);
    if (!complete)
        result.warnings.push_back("truncated PCX data");
    return result;
}

// Applies the same prefix skip and header checks as decoding, without reading the palette or the
// body.
bool PcxPictureSize(std::span<const std::uint8_t> data, int& width, int& height) {
    PcxHeader h;
    std::string reason;
    if (!ReadHeader(SkipStreamHeader(data), h, reason))
        return false;
    width = h.width;
    height = h.height;
    return true;
}

} // namespace zembrask::image
