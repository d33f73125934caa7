#include "codecs/byte_reader.h"
#include "codecs/decode_limits.h"
#include "imageinput/image_reader.h"
#include "imageinput/raster_fill.h"

#include <algorithm>
#include <vector>

namespace zembrask::image {
namespace {

// One image of an icon or cursor file: where its data is and what it holds.
struct IconEntry {
    std::span<const std::uint8_t> data;
    bool png = false;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    int order = 0; // position in the directory
};

bool StartsWithPng(std::span<const std::uint8_t> d) {
    static constexpr std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return d.size() >= 8 && std::equal(kSig, kSig + 8, d.begin());
}

// Size and depth from the entry's own header (the directory's values are often wrong).
bool DescribeEntry(IconEntry& e) {
    codecs::ByteReader in(e.data);
    std::uint32_t w = 0, h = 0;
    if (e.png) {
        std::uint8_t depth = 0, colour = 0;
        if (!in.Seek(16) || !in.U32BE(w) || !in.U32BE(h) || !in.U8(depth) || !in.U8(colour))
            return false;
        static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
        e.bitCount = depth * (colour < 7 ? kChannels[colour] : 1);
    } else {
        std::uint32_t headerSize = 0;
        std::uint16_t planes = 0, bits = 0;
        if (!in.U32LE(headerSize) || headerSize < 40 || !in.U32LE(w) || !in.U32LE(h) ||
            !in.U16LE(planes) || !in.U16LE(bits))
            return false;
        h = static_cast<std::uint32_t>(std::abs(static_cast<std::int32_t>(h)) / 2);
        e.bitCount = bits;
    }
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return false;
    e.width = int(w);
    e.height = int(h);
    return true;
}

// The readable entries, largest and deepest first (directory order among equals).
bool ReadDirectory(std::span<const std::uint8_t> data, std::vector<IconEntry>& entries,
                   std::string& reason) {
    codecs::ByteReader in(data);
    std::uint16_t reserved = 0, type = 0, count = 0;
    if (!in.U16LE(reserved) || !in.U16LE(type) || !in.U16LE(count) || reserved != 0 ||
        (type != 1 && type != 2)) {
        reason = "not an icon or cursor file";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::uint32_t size = 0, offset = 0;
        if (!in.Skip(8) || !in.U32LE(size) || !in.U32LE(offset))
            break;
        if (offset >= data.size() || size == 0)
            continue;
        // Entries describe themselves; the stored sizes are often wrong, so an entry may
        // use everything up to the end of the file.
        IconEntry e;
        e.data = data.subspan(offset);
        e.png = StartsWithPng(e.data);
        e.order = i;
        if (DescribeEntry(e))
            entries.push_back(e);
    }
    if (entries.empty()) {
        reason = "icon file holds no readable image";
        return false;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const IconEntry& a, const IconEntry& b) {
        const std::int64_t areaA = std::int64_t(a.width) * a.height;
        const std::int64_t areaB = std::int64_t(b.width) * b.height;
        return areaA != areaB ? areaA > areaB : a.bitCount > b.bitCount;
    });
    return true;
}

void PutU16(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    v[at] = std::uint8_t(x), v[at + 1] = std::uint8_t(x >> 8);
}
void PutU32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    PutU16(v, at, x & 0xFFFF);
    PutU16(v, at + 2, x >> 16);
}

// The stored layout of a bitmap entry: colour table and row sizes.
struct DibLayout {
    std::uint32_t headerSize = 0;
    std::uint32_t compression = 0;
    std::size_t paletteBytes = 0;
    std::size_t xorBytes = 0; // colour rows
    std::size_t andStride = 0;
};

DibLayout LayoutOf(const IconEntry& e) {
    codecs::ByteReader in(e.data);
    DibLayout l;
    std::uint32_t clrUsed = 0;
    in.U32LE(l.headerSize);
    in.Seek(16);
    in.U32LE(l.compression);
    in.Seek(32);
    in.U32LE(clrUsed);
    if (e.bitCount <= 8) {
        const std::uint32_t max = 1u << e.bitCount;
        l.paletteBytes = std::size_t(clrUsed == 0 || clrUsed > max ? max : clrUsed) * 4;
    } else if (l.compression == 3 && l.headerSize == 40) {
        l.paletteBytes = 12; // the three colour masks
    }
    l.xorBytes = (std::size_t(e.width) * e.bitCount + 31) / 32 * 4 * std::size_t(e.height);
    l.andStride = (std::size_t(e.width) + 31) / 32 * 4;
    return l;
}

// The entry as a bitmap file the BMP reader takes: a file header in front, the height halved
// (it counts the mask rows too), and 32-bit rows marked as carrying alpha.
std::vector<std::uint8_t> AsBitmapFile(const IconEntry& e, const DibLayout& l) {
    const bool alpha = e.bitCount == 32 && l.compression == 0;
    const std::size_t stored = std::min<std::size_t>(l.headerSize, e.data.size());
    // With alpha the header is cut to the 40-byte form, whose bit-field masks follow it.
    const std::size_t header = alpha ? std::min<std::size_t>(stored, 40) : stored;
    const std::size_t masks = alpha ? 16 : 0;
    std::vector<std::uint8_t> file(14 + header + masks);
    file[0] = 'B', file[1] = 'M';
    std::copy_n(e.data.begin(), header, file.begin() + 14);
    PutU32(file, 10, std::uint32_t(14 + header + masks + l.paletteBytes));
    if (file.size() >= 14 + 12)
        PutU32(file, 14 + 8, std::uint32_t(e.height));
    if (alpha && header == 40) {
        PutU32(file, 14 + 16, 6);
        const std::uint32_t bits[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        for (int i = 0; i < 4; ++i)
            PutU32(file, 14 + 40 + 4 * std::size_t(i), bits[i]);
    }
    file.insert(file.end(), e.data.begin() + std::ptrdiff_t(stored), e.data.end());
    PutU32(file, 2, std::uint32_t(file.size()));
    return file;
}

// The AND mask (1 = transparent, rows bottom up) as alpha, when the colours carry none.
void ApplyAndMask(const IconEntry& e, const DibLayout& l, TImageBitmap& bitmap) {
    if (bitmap.HasAlphaChannel())
        return;
    const std::size_t start = l.headerSize + l.paletteBytes + l.xorBytes;
    if (start > e.data.size() || (e.data.size() - start) / l.andStride < std::size_t(e.height))
        return; // no mask stored: opaque
    TImageBitmap& alpha = bitmap.EnsureAlphaChannel();
    for (int row = 0; row < e.height; ++row) {
        const std::uint8_t* mask = &e.data[start + std::size_t(row) * l.andStride];
        std::uint8_t* a = alpha.Scanline(e.height - 1 - row);
        for (int x = 0; x < e.width; ++x)
            a[x] = (mask[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255;
    }
}

TReadResult ReadEntry(const IconEntry& e, TImageBitmap& bitmap, TImageParams& params) {
    if (e.png)
        return kPngReader.Read(e.data, bitmap, params);
    if (!codecs::PixelCountAllowed(e.width, e.height, params.MaxPixels))
        return ReadFailed(params, AllocFailure(TAllocStatus::OverLimit, e.width, e.height));
    const DibLayout layout = LayoutOf(e);
    // Icons store plain or bit-field rows; RLE rows cannot be followed by a mask.
    if (layout.compression != 0 && layout.compression != 3)
        return ReadFailed(params,
                          "unsupported icon compression " + std::to_string(layout.compression));
    const std::vector<std::uint8_t> file = AsBitmapFile(e, layout);
    TImageBitmap decoded;
    TReadResult result = kBmpReader.Read(file, decoded, params);
    if (!result.ok)
        return result;
    // Icons whose alpha bytes are all zero rely on the mask instead.
    DropUninformativeAlpha(decoded);
    ApplyAndMask(e, layout, decoded);
    DropUninformativeAlpha(decoded);
    bitmap = std::move(decoded);
    return result;
}

TReadResult ReadIcon(std::span<const std::uint8_t> data, TImageBitmap& bitmap,
                     TImageParams& params) {
    std::vector<IconEntry> entries;
    std::string reason;
    if (!ReadDirectory(data, entries, reason))
        return ReadFailed(params, reason);
    const int index = params.ICO_ImageIndex;
    if (index < 0 || index >= int(entries.size()))
        return ReadFailed(params, "icon file has no image " + std::to_string(index + 1));
    TReadResult result = ReadEntry(entries[std::size_t(index)], bitmap, params);
    if (result.ok) {
        bitmap.DpiX = bitmap.DpiY = params.DpiX = params.DpiY = kDefaultDpi;
        bitmap.DpiFromFile = params.DpiFromFile = false;
        params.ImageCount = int(entries.size());
    }
    return result;
}

bool IconSize(std::span<const std::uint8_t> data, int& width, int& height) {
    std::vector<IconEntry> entries;
    std::string reason;
    if (!ReadDirectory(data, entries, reason))
        return false;
    width = entries.front().width;
    height = entries.front().height;
    return true;
}

} // namespace

const TImageReader kIcoReader{ImageFileType::iftICO, ReadIcon, IconSize};
const TImageReader kCurReader{ImageFileType::iftCUR, ReadIcon, IconSize};

} // namespace zembrask::image
