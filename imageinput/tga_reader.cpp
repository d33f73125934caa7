/*
 * Reads TGA images. ReadHeader parses the fixed header and checks the type and depth, ColourMap
 * decodes the map of colour-mapped images, and Place walks the pixel data row by row through
 * PixelRows, which expands RLE packets, turning each stored pixel into RGB plus alpha with
 * PixelAt. ReadTga allocates a 24-bit RGB bitmap, fills it, drops alpha that carries nothing, and
 * reports short data as a warning rather than a failure. The reader is registered with a size
 * probe that reuses ReadHeader.
 */
#include "codecs/byte_reader.h"
#include "imageinput/image_reader.h"
#include "imageinput/raster_fill.h"

#include <vector>

namespace zembrask::image {
namespace {

// The fixed header; the image id follows it, then the colour map, then the pixels.
constexpr std::size_t kHeaderSize = 18;

enum class TgaKind { Mapped, TrueColour, Gray };

struct TgaHeader {
    TgaKind kind = TgaKind::TrueColour;
    bool rle = false;
    int width = 0;
    int height = 0;
    int depth = 0;
    int alphaBits = 0;
    bool rightToLeft = false;
    bool topDown = false;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    std::size_t mapOffset = 0;
    std::size_t pixelOffset = 0;
};

bool Fail(std::string& reason, std::string text) {
    reason = std::move(text);
    return false;
}

bool CheckDepth(const TgaHeader& h, std::string& reason) {
    bool ok = false;
    switch (h.kind) {
    case TgaKind::Mapped:
        ok = h.depth == 8 || h.depth == 16;
        ok = ok && (h.mapEntryBits == 15 || h.mapEntryBits == 16 || h.mapEntryBits == 24 ||
                    h.mapEntryBits == 32);
        break;
    case TgaKind::TrueColour:
        ok = h.depth == 15 || h.depth == 16 || h.depth == 24 || h.depth == 32;
        break;
    case TgaKind::Gray:
        ok = h.depth == 8 || h.depth == 16;
        break;
    }
    return ok || Fail(reason, "unsupported TGA pixel depth " + std::to_string(h.depth));
}

bool ReadHeader(std::span<const std::uint8_t> data, TgaHeader& h, std::string& reason) {
    codecs::ByteReader in(data);
    std::uint8_t idLength = 0, mapType = 0, type = 0, entryBits = 0, depth = 0, descriptor = 0;
    std::uint16_t first = 0, length = 0, width = 0, height = 0;
    // Header fields in file order: id length, map type, image type, first map index, map length,
    // map entry bits, four bytes that are skipped, width, height, depth, descriptor.
    if (!in.U8(idLength) || !in.U8(mapType) || !in.U8(type) || !in.U16LE(first) ||
        !in.U16LE(length) || !in.U8(entryBits) || !in.Skip(4) || !in.U16LE(width) ||
        !in.U16LE(height) || !in.U8(depth) || !in.U8(descriptor))
        return Fail(reason, "truncated TGA header");
    // The low three bits give the kind, so the RLE types share it: type 10 gives 10 & 7 = 2, true
    // colour.
    switch (type & 7) {
    case 1:
        h.kind = TgaKind::Mapped;
        break;
    case 2:
        h.kind = TgaKind::TrueColour;
        break;
    case 3:
        h.kind = TgaKind::Gray;
        break;
    default:
        return Fail(reason, "unsupported TGA image type " + std::to_string(type));
    }
    // Types above 11 are refused even when their low bits match, for example 17 & 7 = 1.
    if (type > 11 || mapType > 1)
        return Fail(reason, "unsupported TGA image type " + std::to_string(type));
    if (h.kind == TgaKind::Mapped && mapType != 1)
        return Fail(reason, "TGA colour-mapped image without a colour map");
    if (width == 0 || height == 0)
        return Fail(reason, "invalid TGA size");
    // Types 9, 10 and 11 are the run-length coded ones.
    h.rle = type >= 9;
    h.width = width;
    h.height = height;
    h.depth = depth;
    // Descriptor: low four bits are the alpha bit count, bit 4 means right to left, bit 5 means
    // top down.
    h.alphaBits = descriptor & 0x0F;
    h.rightToLeft = descriptor & 0x10;
    h.topDown = descriptor & 0x20;
    h.mapFirst = first;
    h.mapLength = mapType == 1 ? length : 0;
    h.mapEntryBits = entryBits;
    h.mapOffset = kHeaderSize + idLength;
    // Example: an id length of 0 and 256 entries of 24 bits give 18 + 256 * 3 = 786.
    h.pixelOffset = h.mapOffset + std::size_t(h.mapLength) * ((entryBits + 7) / 8);
    // The whole map lies before pixelOffset, so this check also keeps every ColourMap read inside
    // data.
    if (h.pixelOffset > data.size())
        return Fail(reason, "truncated TGA colour map");
    return CheckDepth(h, reason);
}

struct Bgra {
    std::uint8_t b = 0, g = 0, r = 0, a = 255;
};

// A 15/16-bit value A1R5G5B5, 24-bit BGR or 32-bit BGRA, little endian. The alpha counts only
// when the header says the pixels carry alpha bits.
Bgra Colour(const std::uint8_t* p, int bits, bool withAlpha) {
    if (bits == 15 || bits == 16) {
        // Five bits each, blue lowest, then green, then red; bit 15 marks an opaque pixel.
        const unsigned v = p[0] | (p[1] << 8);
        // Widens 5 bits to 8 by repeating the top bits: 31 gives 255, and 16 gives 128 | 4 = 132.
        const auto five = [](unsigned x) { return std::uint8_t((x << 3) | (x >> 2)); };
        return {five(v & 31), five((v >> 5) & 31), five((v >> 10) & 31),
                std::uint8_t(withAlpha && bits == 16 && !(v & 0x8000) ? 0 : 255)};
    }
    // 24-bit pixels ignore p[3], and 32-bit pixels count it only when withAlpha is set.
    return {p[0], p[1], p[2], withAlpha && bits == 32 ? p[3] : std::uint8_t(255)};
}

// Stored pixels one row at a time, RLE packets expanded; packets may cross rows.
class PixelRows {
public:
    PixelRows(std::span<const std::uint8_t> body, bool rle, std::size_t bytes)
        : body_(body), rle_(rle), bytes_(bytes) {}
    // Fills row; false when the data ended first (the rest of row is zero).
    bool Next(std::vector<std::uint8_t>& row) {
        std::size_t n = 0;
        while (n < row.size()) {
            if (left_ == 0 && !StartPacket())
                break;
            // How many of the packet's pixels fit in the rest of the row; row.size() is a whole
            // number of pixels.
            const std::size_t take = std::min(left_, (row.size() - n) / bytes_);
            if (repeat_) {
                for (std::size_t k = 0; k < take * bytes_; ++k)
                    row[n + k] = value_[k % bytes_];
            } else {
                // A raw packet may claim more pixels than the data holds; what is there is copied
                // and the row ends short.
                const std::size_t have = std::min(take * bytes_, body_.size() - pos_);
                std::copy_n(body_.begin() + std::ptrdiff_t(pos_), have,
                            row.begin() + std::ptrdiff_t(n));
                pos_ += have;
                if (have < take * bytes_) {
                    n += have;
                    break;
                }
            }
            n += take * bytes_;
            left_ -= take;
        }
        // On short data the rest of the row is zeroed.
        std::fill(row.begin() + std::ptrdiff_t(n), row.end(), std::uint8_t(0));
        return n == row.size();
    }

private:
    bool StartPacket() {
        if (!rle_) {
            repeat_ = false;
            // Uncompressed data is read as a single raw packet of every whole pixel left.
            left_ = (body_.size() - pos_) / bytes_;
            return left_ > 0;
        }
        if (pos_ >= body_.size())
            return false;
        const std::uint8_t packet = body_[pos_++];
        // Packet byte: low seven bits hold the count less one, the high bit marks a repeat, so
        // 0x83 repeats one value 4 times.
        left_ = std::size_t(packet & 0x7F) + 1;
        repeat_ = packet & 0x80;
        if (repeat_) {
            // A repeat packet whose value is cut off ends the data.
            if (body_.size() - pos_ < bytes_)
                return false;
            std::copy_n(body_.begin() + std::ptrdiff_t(pos_), bytes_, value_);
            pos_ += bytes_;
        }
        return true;
    }

    std::span<const std::uint8_t> body_;
    bool rle_;
    std::size_t bytes_;
    std::size_t pos_ = 0;
    std::size_t left_ = 0; // pixels left in the current packet
    bool repeat_ = false;
    std::uint8_t value_[4] = {0, 0, 0, 0};
};

// The colours of a colour-mapped image; other images may carry a map too, which is not used
// (nor checked: its entry size may be anything).
std::vector<Bgra> ColourMap(std::span<const std::uint8_t> data, const TgaHeader& h) {
    if (h.kind != TgaKind::Mapped)
        return {};
    // Whole bytes per entry: 15 bits round up to 2.
    const std::size_t entry = std::size_t(h.mapEntryBits + 7) / 8;
    std::vector<Bgra> map(std::size_t(h.mapLength));
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i] = Colour(&data[h.mapOffset + i * entry], h.mapEntryBits, h.alphaBits > 0);
    return map;
}

Bgra PixelAt(const std::uint8_t* p, const TgaHeader& h, const std::vector<Bgra>& map) {
    switch (h.kind) {
    case TgaKind::Mapped: {
        // Indices are relative to the first map entry; any index outside the map gives opaque
        // black.
        const int index = (h.depth == 16 ? (p[0] | (p[1] << 8)) : p[0]) - h.mapFirst;
        return index >= 0 && index < int(map.size()) ? map[std::size_t(index)] : Bgra{};
    }
    case TgaKind::Gray:
        // A 16-bit grey pixel's second byte is its alpha when the header gives alpha bits.
        return {p[0], p[0], p[0], h.depth == 16 && h.alphaBits > 0 ? p[1] : std::uint8_t(255)};
    default:
        return Colour(p, h.depth, h.alphaBits > 0);
    }
}

// Decodes every row into out; false when the data ended early.
bool Place(std::span<const std::uint8_t> body, const TgaHeader& h, const std::vector<Bgra>& map,
           TImageBitmap& out) {
    // Stored bytes per pixel: 15 and 16 bits take 2, 24 take 3, 32 take 4, 8 take 1.
    const std::size_t bytes = std::size_t(h.depth + 7) / 8;
    PixelRows rows(body, h.rle, bytes);
    std::vector<std::uint8_t> stored(std::size_t(h.width) * bytes);
    // Every pixel's alpha is written into this channel alongside its colour.
    TImageBitmap& alpha = out.EnsureAlphaChannel();
    bool complete = true;
    for (int row = 0; row < h.height; ++row) {
        // Next runs first, so every row is still decoded after the data runs short, while complete
        // stays false.
        complete = rows.Next(stored) && complete;
        // Rows are bottom-up unless the descriptor says otherwise: with height 100, stored row 0
        // lands on y 99.
        const int y = h.topDown ? row : h.height - 1 - row;
        std::uint8_t* dst = out.Scanline(y);
        std::uint8_t* a = alpha.Scanline(y);
        for (int col = 0; col < h.width; ++col) {
            const int x = h.rightToLeft ? h.width - 1 - col : col;
            const Bgra c = PixelAt(&stored[std::size_t(col) * bytes], h, map);
            PutRgb(dst + 3 * x, c.r, c.g, c.b);
            a[x] = c.a;
        }
    }
    return complete;
}

TReadResult ReadTga(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                    TImageParams& params) {
    TgaHeader h;
    std::string reason;
    if (!ReadHeader(data, h, reason))
        return ReadFailed(params, reason);
    TImageBitmap decoded;
    if (!AllocateChecked(decoded, h.width, h.height, pf24RGB, params))
        return false;
    const bool complete = Place(data.subspan(h.pixelOffset), h, ColourMap(data, h), decoded);
    // Called before FinishRead, so only alpha that carries information reaches it.
    DropUninformativeAlpha(decoded);
    const int samples = h.kind == TgaKind::TrueColour ? 3 : 1;
    // Bits per sample are 5 for 15- and 16-bit true colour and 8 otherwise; samples are 3 for true
    // colour and 1 for mapped and grey images.
    FinishRead(decoded, {h.kind == TgaKind::TrueColour && h.depth < 24 ? 5 : 8, samples, 1}, params,
               bitmap);
    TReadResult result(true);
    if (!complete)
        result.warnings.push_back("truncated TGA data");
    return result;
}

} // namespace

const TImageReader kTgaReader{ImageFileType::iftTGA, ReadTga,
                              SizeFromHeader<TgaHeader, ReadHeader>};

} // namespace zembrask::image
