/*
 * Decodes Windows and OS/2 bitmaps held in a byte span. ParseLayout reads the file header, one of
 * several info-header sizes, the bit masks and the palette into a Layout, and refuses depth and
 * compression pairs it cannot read. ReadBmpInfo stops there. BmpRowDecoder::Open keeps the layout
 * and a view of the pixel bytes, and for RLE data it walks the commands once to record where each
 * stored row begins. DecodeRow then turns any row, counted from the top, into index, RGB or RGBA
 * bytes, with zeros where the data holds nothing. DecodeBmp checks the pixel limit and then
 * decodes every row into one buffer.
 */
#include "codecs/bmp_decode.h"

#include "codecs/byte_reader.h"

#include <algorithm>
#include <limits>

namespace zembrask::codecs {
namespace {

// Values of the header's compression field.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// Everything the headers say about where and how the pixels are stored.
struct Layout {
    BmpInfo info;
    // All four stay zero unless a header supplies them or ParseLayout sets defaults.
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    std::vector<PaletteEntry> palette;
    // Byte offset of the first stored row within the whole file.
    std::size_t pixelOffset = 0;
};

// Returns false so that callers can write return Fail(...).
bool Fail(std::string& reason, std::string text) {
    reason = std::move(text);
    return false;
}

bool ReadMasks(ByteReader& in, std::uint32_t* masks, int count) {
    for (int i = 0; i < count; ++i)
        if (!in.U32LE(masks[i]))
            return false;
    return true;
}

// The 12-byte OS/2 1.x header has unsigned 16-bit sizes and no compression field, so compression
// stays 0 and rows are bottom-up. planes is read but not checked.
bool ReadCoreHeader(ByteReader& in, BmpInfo& info) {
    std::uint16_t w = 0, h = 0, planes = 0, bpp = 0;
    if (!in.U16LE(w) || !in.U16LE(h) || !in.U16LE(planes) || !in.U16LE(bpp))
        return false;
    info.width = w;
    info.height = h;
    info.bitsPerPixel = bpp;
    return true;
}

// The 16- to 124-byte headers share their first fields; shorter OS/2 2.x headers stop early.
bool ReadInfoHeader(ByteReader& in, Layout& l, std::string& reason) {
    BmpInfo& info = l.info;
    std::int32_t w = 0, h = 0;
    std::uint16_t planes = 0, bpp = 0;
    if (!in.I32LE(w) || !in.I32LE(h) || !in.U16LE(planes) || !in.U16LE(bpp))
        return Fail(reason, "truncated BMP header");
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (h == std::numeric_limits<std::int32_t>::min())
        return Fail(reason, "invalid BMP height");
    info.width = w;
    info.topDown = h < 0;
    // A negative height marks rows stored top-down, for example -100 means 100 rows, first row on
    // top.
    info.height = h < 0 ? -h : h;
    info.bitsPerPixel = bpp;
    // A 16-byte OS/2 2.x header ends after the bit count, leaving compression 0.
    if (info.headerSize < 20)
        return true;
    std::uint32_t compression = 0, imageSize = 0;
    if (!in.U32LE(compression) || !in.U32LE(imageSize) || !in.I32LE(info.xPelsPerMeter) ||
        !in.I32LE(info.yPelsPerMeter))
        return Fail(reason, "truncated BMP header");
    info.compression = compression;
    // Header sizes 16 and 64 are the OS/2 2.x ones. Codes 3 and 4 are refused for them rather than
    // read as Windows bit fields.
    bool os2 = info.headerSize == 16 || info.headerSize == 64;
    if (os2 && (compression == 3 || compression == 4))
        return Fail(reason, "unsupported OS/2 BMP compression " + std::to_string(compression));
    // The colour counts are read here only to step over them; PaletteSize reads the count again.
    // Masks follow: three for a 52-byte header, four (with alpha) from 56 bytes on.
    if (info.headerSize >= 52 && !os2) {
        std::uint32_t clrUsed = 0, clrImportant = 0;
        if (!in.U32LE(clrUsed) || !in.U32LE(clrImportant) ||
            !ReadMasks(in, l.masks, info.headerSize >= 56 ? 4 : 3))
            return Fail(reason, "truncated BMP header");
    }
    return true;
}

// The reader is taken by value, so this Seek does not move the caller's position.
std::uint32_t PaletteSize(ByteReader in, const BmpInfo& info, bool headerHasClrUsed) {
    // Only called for 8 bits or fewer, so the shift is at most 8.
    std::uint32_t max = 1u << info.bitsPerPixel;
    std::uint32_t used = 0;
    if (headerHasClrUsed) {
        // biClrUsed sits at byte 32 of the info header, 14 + 32 into the file.
        if (!in.Seek(14 + 32) || !in.U32LE(used))
            used = 0;
    }
    // A zero or too-large count means the full palette. For example, at 8 bits a count of 16 gives
    // 16 entries, while 0 or 300 gives 256.
    return used == 0 || used > max ? max : used;
}

bool ParseLayout(std::span<const std::uint8_t> data, Layout& l, std::string& reason) {
    ByteReader in(data);
    std::uint8_t b = 0, m = 0;
    std::uint32_t fileSize = 0, offBits = 0;
    if (!in.U8(b) || !in.U8(m) || b != 'B' || m != 'M')
        return Fail(reason, "not a BMP file");
    if (!in.U32LE(fileSize) || !in.Skip(4) || !in.U32LE(offBits) || !in.U32LE(l.info.headerSize))
        return Fail(reason, "truncated BMP header");
    const std::uint32_t hs = l.info.headerSize;
    // Only the 12-byte core header uses 3-byte palette entries.
    const bool core = hs == 12;
    if (core) {
        if (!ReadCoreHeader(in, l.info))
            return Fail(reason, "truncated BMP header");
    } else if (hs >= 16 && hs <= 124) {
        if (!ReadInfoHeader(in, l, reason))
            return false;
    } else {
        return Fail(reason, "unsupported BMP header size " + std::to_string(hs));
    }
    BmpInfo& info = l.info;
    // An info header's width can be zero or negative, and a core or positive height can be zero.
    if (info.width <= 0 || info.height <= 0)
        return Fail(reason, "invalid BMP size");
    if (info.compression == 4 || info.compression == 5) // embedded JPEG or PNG
        return Fail(reason, "unsupported BMP compression " + std::to_string(info.compression));
    switch (info.bitsPerPixel) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return Fail(reason, "unsupported BMP bit depth " + std::to_string(info.bitsPerPixel));
    }
    const std::uint32_t c = info.compression;
    // Accepted: uncompressed at every depth, RLE8 only at 8 bits, RLE4 only at 4, and bit fields
    // only at 16 or 32 bits.
    bool ok = c == kRgb || (c == kRle8 && info.bitsPerPixel == 8) ||
              (c == kRle4 && info.bitsPerPixel == 4) ||
              ((c == kBitFields || c == kAlphaBitFields) &&
               (info.bitsPerPixel == 16 || info.bitsPerPixel == 32));
    if (!ok)
        return Fail(reason, "unsupported BMP compression " + std::to_string(c));
    // Moves past the 14-byte file header and the info header, whose size counts from byte 14.
    if (!in.Seek(14 + std::size_t(hs)))
        return Fail(reason, "truncated BMP header");
    // A 40-byte header keeps its masks right after it.
    if (hs == 40 && (c == kBitFields || c == kAlphaBitFields)) {
        if (!ReadMasks(in, l.masks, c == kAlphaBitFields ? 4 : 3))
            return Fail(reason, "truncated BMP header");
    }
    // Uncompressed 16-bit pixels are 5-5-5 with the top bit unused. For example 0x7FFF has 31 in
    // each channel, which scales to 255.
    if (c == kRgb && info.bitsPerPixel == 16) {
        l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F, l.masks[3] = 0;
    } else if (c == kRgb && info.bitsPerPixel >= 24) {
        // Plain rows are blue, green, red (and an unused byte): masks a V4/V5 header states
        // anyway (ImageMagick writes an alpha mask for 24-bit rows) do not apply.
        l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF, l.masks[3] = 0;
    } else if (c == kBitFields && hs < 56) {
        l.masks[3] = 0;
    }
    if (info.bitsPerPixel <= 8) {
        // Headers of 36 bytes or more reach the colour-count field at byte 32.
        std::uint32_t count = PaletteSize(in, info, hs >= 36);
        const int entrySize = core ? 3 : 4;
        // Headers without a colour count (OS/2) may hold fewer entries than the bit depth
        // allows: the palette then ends where the pixel data starts.
        if (hs < 36 && offBits >= in.position() && offBits <= data.size())
            count = std::min<std::uint32_t>(
                count, std::uint32_t((offBits - in.position()) / std::size_t(entrySize)));
        // The palette always gets 2^bitsPerPixel entries, so a pixel index never runs past it;
        // entries that are not read stay default.
        l.palette.assign(std::size_t(1) << info.bitsPerPixel, PaletteEntry{});
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint8_t bgr[4] = {0, 0, 0, 0};
            bool have = true;
            for (int k = 0; k < entrySize && have; ++k)
                have = in.U8(bgr[k]);
            // The data ended inside the palette; the remaining entries keep their default.
            if (!have)
                break;
            // Entries are stored blue, green, red, with a fourth unused byte outside the core
            // header.
            l.palette[i] = PaletteEntry{bgr[2], bgr[1], bgr[0]};
        }
    }
    // Trust the pixel offset only when it points past the headers and into the file.
    l.pixelOffset = offBits >= in.position() && offBits <= data.size() ? offBits : in.position();
    // An offset past the end of the file gives an empty pixel span, so every row counts as missing
    // instead of being read from just after the palette.
    if (offBits > data.size())
        l.pixelOffset = data.size();
    return true;
}

// shift is the position of the mask's lowest set bit. max is the mask shifted down by it, which is
// the largest raw value.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t max = 0;
};

Channel MakeChannel(std::uint32_t mask) {
    Channel ch;
    ch.mask = mask;
    if (mask == 0)
        return ch;
    // Ends because mask is not zero, so some bit is set.
    while (!((mask >> ch.shift) & 1))
        ++ch.shift;
    ch.max = (std::uint64_t(mask) >> ch.shift);
    return ch;
}

// Stretches a raw channel to 0..255 with rounding. For example, 16 in a 5-bit channel with max 31
// gives (4080 + 15) / 31 = 132.
std::uint8_t Scale(const Channel& ch, std::uint32_t pixel) {
    if (ch.max == 0)
        return 0;
    // A channel with a zero mask returns 0 from the check above, never dividing by zero.
    std::uint64_t v = (std::uint64_t(pixel & ch.mask) >> ch.shift);
    return static_cast<std::uint8_t>((v * 255 + ch.max / 2) / ch.max);
}

// A 16- or 32-bit pixel, little endian.
std::uint32_t PixelValue(const std::uint8_t* src, int bytes) {
    // Builds the value from the last byte to the first, so the bytes 0x34 0x12 give 0x1234.
    std::uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k)
        v = (v << 8) | src[k];
    return v;
}

// at is the byte offset into the pixel data. x can run past the width. y counts stored rows, not
// rows from the top.
struct RleCursor {
    std::size_t at = 0;
    std::int64_t x = 0;
    std::int64_t y = 0; // stored rows
};
enum class RleStop { RowEnd, Done, Truncated };

// RLE8 and RLE4: runs and absolute runs, with end-of-line, end-of-bitmap and delta escapes.
// Walks the commands of row c.y, handing each pixel to put(x, index), until the row ends.
template <class Put>
RleStop WalkRleRow(std::span<const std::uint8_t> px, bool four, RleCursor& c, Put put) {
    for (;;) {
        // at never exceeds the size, because absolute runs are clamped to what is left, so this
        // subtraction cannot wrap.
        if (px.size() - c.at < 2)
            return RleStop::Truncated;
        const std::uint8_t count = px[c.at], value = px[c.at + 1];
        c.at += 2;
        // An encoded run repeats value count times. In RLE4 the two nibbles alternate, high one
        // first: count 3 with 0x12 gives 1, 2, 1.
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(c.x++, four ? std::uint8_t((i % 2 == 0) ? value >> 4 : value & 15) : value);
            continue;
        }
        if (value == 0) { // end of line
            c.x = 0, ++c.y;
            return RleStop::RowEnd;
        }
        if (value == 1) // end of bitmap
            return RleStop::Done;
        // A delta moves right by the first byte and down by the second. Moving down ends the row,
        // with the cursor already on the new row. Moving only right continues on the same row.
        if (value == 2) { // delta
            if (px.size() - c.at < 2)
                return RleStop::Truncated;
            c.x += px[c.at], c.y += px[c.at + 1];
            c.at += 2;
            if (px[c.at - 1] > 0)
                return RleStop::RowEnd;
            continue;
        }
        // An absolute run, padded to a 16-bit boundary.
        const std::size_t dataBytes = four ? (value + 1u) / 2 : value;
        const std::size_t padded = (dataBytes + 1) & ~std::size_t(1);
        // All the data bytes must be present, but padding cut off by the end of the data is
        // tolerated.
        if (px.size() - c.at < dataBytes)
            return RleStop::Truncated;
        for (int i = 0; i < value; ++i) {
            const std::uint8_t byte = px[c.at + std::size_t(four ? i / 2 : i)];
            put(c.x++, four ? std::uint8_t((i % 2 == 0) ? byte >> 4 : byte & 15) : byte);
        }
        // Never steps past the end, so at stays within px for the next check.
        c.at += std::min(padded, px.size() - c.at);
    }
}

} // namespace

bool BmpRowDecoder::Open(std::span<const std::uint8_t> data, std::string& reason) {
    Layout l;
    if (!ParseLayout(data, l, reason))
        return false;
    info_ = l.info;
    std::copy_n(l.masks, 4, masks_);
    palette_ = std::move(l.palette);
    pixels_ = data.subspan(l.pixelOffset);
    // Rows are padded to 4 bytes. For example a width of 3 at 24 bits is 72 bits, so (72 + 31) /
    // 32 words, which is 12 bytes.
    stride_ = ((std::size_t(info_.width) * info_.bitsPerPixel + 31) / 32) * 4;
    // Clears what an earlier Open left, so the decoder can be opened again.
    rle_.clear();
    opaque_ = false;
    if (info_.compression == kRle8 || info_.compression == kRle4) {
        layout_ = BmpLayout::Indexed;
        IndexRle();
        return true;
    }
    // Counts only whole stored rows; a partial last row counts as missing.
    truncated_ = pixels_.size() / stride_ < std::size_t(info_.height);
    // Eight bits or fewer are Indexed, a non-zero alpha mask gives Rgba, and anything else is Rgb.
    layout_ = info_.bitsPerPixel <= 8 ? BmpLayout::Indexed
              : masks_[3] != 0        ? BmpLayout::Rgba
                                      : BmpLayout::Rgb;
    // When there is an alpha mask but no pixel in the data has alpha above zero, alpha is forced
    // to 255.
    opaque_ = layout_ == BmpLayout::Rgba && !AnyAlpha();
    return true;
}

std::size_t BmpRowDecoder::RowBytes() const {
    const std::size_t n = layout_ == BmpLayout::Indexed ? 1 : layout_ == BmpLayout::Rgb ? 3 : 4;
    return std::size_t(info_.width) * n;
}

// One walk over the commands, keeping where each row with pixels starts.
void BmpRowDecoder::IndexRle() {
    const bool four = info_.compression == kRle4;
    RleCursor c;
    truncated_ = false;
    // Stops at the first walk that does not end a row normally, or once y passes the height.
    while (c.y < info_.height) {
        const RleCursor start = c;
        bool any = false;
        // Only notes whether a pixel lands inside the width. A row whose runs all lie past the
        // right edge, or that a delta jumped over, gets no entry and decodes as zeros.
        const RleStop stop = WalkRleRow(
            pixels_, four, c, [&](std::int64_t x, std::uint8_t) { any |= x < info_.width; });
        if (any)
            rle_.push_back({std::uint32_t(start.y), start.x, start.at});
        if (stop == RleStop::Truncated)
            truncated_ = true;
        // After end of bitmap or truncated data, the rows below get no entry.
        if (stop != RleStop::RowEnd)
            return;
    }
}

void BmpRowDecoder::DecodeRleRow(std::uint32_t stored, std::uint8_t* out) const {
    // A row without an entry keeps the zeros DecodeRow already wrote.
    const auto entry =
        std::lower_bound(rle_.begin(), rle_.end(), stored,
                         [](const RleRow& r, std::uint32_t row) { return r.row < row; });
    if (entry == rle_.end() || entry->row != stored)
        return;
    // Walks again from the saved command and column, keeping only pixels inside the width.
    RleCursor c{entry->at, entry->x, stored};
    const std::int64_t width = info_.width;
    WalkRleRow(pixels_, info_.compression == kRle4, c, [&](std::int64_t x, std::uint8_t index) {
        if (x < width)
            out[x] = index;
    });
}

void BmpRowDecoder::DecodeIndexedRow(const std::uint8_t* src, std::uint8_t* out) const {
    const int bpp = info_.bitsPerPixel;
    const std::uint8_t mask = static_cast<std::uint8_t>((1u << bpp) - 1);
    for (std::int32_t x = 0; x < info_.width; ++x) {
        // Pixels are packed from the high bits. For example at 4 bits x 0 takes shift 4, the high
        // nibble, and x 1 takes shift 0 from the same byte.
        const std::size_t bit = std::size_t(x) * bpp;
        const int shift = 8 - bpp - int(bit % 8);
        out[x] = static_cast<std::uint8_t>((src[bit / 8] >> shift) & mask);
    }
}

void BmpRowDecoder::DecodeDirectRow(const std::uint8_t* src, std::uint8_t* out) const {
    const int bytes = info_.bitsPerPixel / 8;
    const int outBytes = layout_ == BmpLayout::Rgba ? 4 : 3;
    const Channel ch[4] = {MakeChannel(masks_[0]), MakeChannel(masks_[1]), MakeChannel(masks_[2]),
                           MakeChannel(masks_[3])};
    for (std::int32_t x = 0; x < info_.width; ++x, src += bytes, out += outBytes) {
        // 24-bit rows are blue, green, red, copied in reverse without the masks.
        if (bytes == 3) {
            out[0] = src[2], out[1] = src[1], out[2] = src[0];
            continue;
        }
        const std::uint32_t v = PixelValue(src, bytes);
        // Output channels follow the mask order: red, green, blue, then alpha in Rgba.
        for (int c = 0; c < outBytes; ++c)
            out[c] = Scale(ch[c], v);
        if (opaque_)
            out[3] = 255;
    }
}

bool BmpRowDecoder::AnyAlpha() const {
    const int bytes = info_.bitsPerPixel / 8;
    const Channel alpha = MakeChannel(masks_[3]);
    // Looks only at whole stored rows and stops at the first pixel with alpha above zero.
    const std::size_t rows =
        std::min<std::size_t>(pixels_.size() / stride_, std::size_t(info_.height));
    for (std::size_t r = 0; r < rows; ++r) {
        const std::uint8_t* src = pixels_.data() + r * stride_;
        for (std::int32_t x = 0; x < info_.width; ++x, src += bytes)
            if (Scale(alpha, PixelValue(src, bytes)) != 0)
                return true;
    }
    return false;
}

void BmpRowDecoder::DecodeRow(std::uint32_t y, std::uint8_t* out) const {
    // Zeros first, so pixels that are not stored come out as index 0 or black.
    std::fill_n(out, RowBytes(), std::uint8_t(0));
    if (y >= std::uint32_t(info_.height))
        return;
    // Bottom-up files store the top row last. For example with a height of 10, y 0 is stored row
    // 9.
    const std::uint32_t stored = info_.topDown ? y : std::uint32_t(info_.height) - 1 - y;
    if (info_.compression == kRle8 || info_.compression == kRle4) {
        DecodeRleRow(stored, out);
        return;
    }
    if (pixels_.size() / stride_ <= stored) {
        // A row missing from the data still gets full alpha when alpha is forced, so it reads as
        // opaque black.
        if (opaque_)
            for (std::size_t i = 3; i < RowBytes(); i += 4)
                out[i] = 255;
        return;
    }
    const std::uint8_t* src = pixels_.data() + std::size_t(stored) * stride_;
    if (layout_ == BmpLayout::Indexed)
        DecodeIndexedRow(src, out);
    else
        DecodeDirectRow(src, out);
}

std::uint32_t BmpRowDecoder::RowsLeftOutFrom(std::uint32_t y) const {
    const std::uint32_t height = std::uint32_t(info_.height);
    if (y >= height)
        return 0;
    // For uncompressed data the rows held are a prefix of the stored rows.
    const std::uint32_t stored = info_.topDown ? y : height - 1 - y;
    if (info_.compression != kRle8 && info_.compression != kRle4) {
        const std::uint32_t held =
            std::uint32_t(std::min<std::size_t>(pixels_.size() / stride_, height));
        if (stored < held)
            return 0;
        // Top-down, every row from y to the bottom is missing. Bottom-up with a height of 10 and 6
        // rows held, y 0 is stored row 9, giving 9 - 6 + 1 = 4 missing rows (stored rows 9 to 6).
        return info_.topDown ? height - y : stored - held + 1;
    }
    // Rows with pixels are listed in stored order.
    const auto next =
        std::lower_bound(rle_.begin(), rle_.end(), stored,
                         [](const RleRow& r, std::uint32_t row) { return r.row < row; });
    if (next != rle_.end() && next->row == stored)
        return 0;
    // Top-down, the gap runs to the next listed row. For example, with entries at 2 and 7, row 3
    // gives 4.
    if (info_.topDown)
        return (next == rle_.end() ? height : next->row) - stored;
    // Bottom-up, moving down the page lowers the stored row, so the gap runs back to the previous
    // entry. For example, stored row 5 after an entry at 2 gives 3; with no earlier entry, all
    // stored + 1 rows.
    return next == rle_.begin() ? stored + 1 : stored - std::prev(next)->row;
}

std::span<const std::uint8_t> BmpRowDecoder::DataAbove(std::uint32_t y) const {
    if (info_.compression == kRle8 || info_.compression == kRle4)
        return {};
    const std::size_t height = std::size_t(info_.height);
    const std::size_t held = std::min(pixels_.size() / stride_, height);
    const std::size_t above = std::min<std::size_t>(y, height);
    // Top-down, the rows above y are the first ones stored, cut to what the data holds.
    if (info_.topDown)
        return pixels_.first(std::min(above, held) * stride_);
    // Bottom-up, the rows above y are the last ones stored. For example, with a height of 10, y 3
    // and 8 rows held, first is 7 and one row of bytes is returned.
    const std::size_t first = height - above; // the lowest stored row above y
    return first < held ? pixels_.subspan(first * stride_, (held - first) * stride_)
                        : std::span<const std::uint8_t>{};
}

// Parses the whole layout, palette included, but returns only the header values.
bool ReadBmpInfo(std::span<const std::uint8_t> data, BmpInfo& info, std::string& reason) {
    Layout l;
    if (!ParseLayout(data, l, reason))
        return false;
    info = l.info;
    return true;
}

bool DecodeBmp(std::span<const std::uint8_t> data, BmpImage& image, std::string& reason,
               std::uint64_t maxPixels) {
    BmpInfo info;
    if (!ReadBmpInfo(data, info, reason))
        return false;
    // Checked against the header's size before Open or any allocation.
    if (!PixelCountAllowed(info.width, info.height, maxPixels))
        return Fail(reason, "image too large (" + std::to_string(info.width) + "x" +
                                std::to_string(info.height) + " pixels)");
    BmpRowDecoder rows;
    if (!rows.Open(data, reason))
        return false;
    BmpImage out;
    out.info = info;
    out.layout = rows.layout();
    out.palette = rows.palette();
    const std::size_t rowBytes = rows.RowBytes();
    // One zeroed buffer with RowBytes bytes per row, filled from the top down.
    out.samples.assign(rowBytes * std::size_t(info.height), 0);
    for (std::int32_t y = 0; y < info.height; ++y)
        rows.DecodeRow(std::uint32_t(y), out.samples.data() + std::size_t(y) * rowBytes);
    out.truncated = rows.truncated();
    image = std::move(out);
    return true;
}

} // namespace zembrask::codecs
