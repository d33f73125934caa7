/*
 * Walks TIFF and BigTIFF directory chains. ReadTIFFHeader finds the byte order, variant and first
 * offset; WalkIFDChain follows each IFD's next offset, counting IFDs and decoding the entries of
 * one wanted IFD through LoadEntries and DecodeEntry. ReadIFDChain, ReadIFD and CountTIFFPages are
 * thin entries onto the walk for a byte source, a span or a file. Every read goes through ReadAt,
 * and a failed read, an empty IFD or an offset out of range ends the walk instead of failing it.
 */
#include "imageinput/tiff_ifd.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

namespace zembrask::image {

namespace {

// Beyond the visited-offset rule, a bound on the walk keeps a crafted chain of millions of
// distinct IFDs from costing unbounded memory; libtiff uses the same figure.
constexpr int kMaxIFDs = 1 << 20;

// Sizes in bytes of an IFD's entry count, one entry, the next-IFD offset and the file header.
struct Shape {
    std::size_t countBytes, entryBytes, offsetBytes, headerBytes;
};
constexpr Shape kClassic{2, 12, 4, 8};
constexpr Shape kBig{8, 20, 8, 16};

std::uint64_t LoadU64(const std::uint8_t* p, ByteOrder order) {
    const std::uint64_t a = LoadU32(p, order), b = LoadU32(p + 4, order);
    // The two 32-bit halves are combined in the data's byte order: little endian puts the first
    // four bytes low.
    return order == ByteOrder::boLittleEndian ? a | (b << 32) : (a << 32) | b;
}

// A 2-, 4- or 8-byte unsigned value.
std::optional<std::uint64_t> ReadOffset(ByteSource& source, std::uint64_t pos, ByteOrder order,
                                        std::size_t bytes) {
    std::array<std::uint8_t, 8> b{};
    // Only the first bytes of the buffer are filled and decoded.
    if (!source.ReadAt(pos, std::span(b.data(), bytes))) {
        return std::nullopt;
    }
    if (bytes == 2) {
        return LoadU16(b.data(), order);
    }
    return bytes == 8 ? LoadU64(b.data(), order) : LoadU32(b.data(), order);
}

TIFFIFDEntry DecodeEntry(const std::uint8_t* p, ByteOrder order, bool big) {
    TIFFIFDEntry e;
    e.Tag = LoadU16(p, order);
    e.Type = LoadU16(p + 2, order);
    // The value slot follows an 8-byte count in BigTIFF, so it sits at 12 instead of 8.
    const std::uint8_t* value = p + (big ? 12 : 8);
    // BigTIFF counts above 32 bits are clamped to UINT32_MAX.
    e.Count = big ? std::uint32_t(std::min<std::uint64_t>(LoadU64(p + 4, order), UINT32_MAX))
                  : LoadU32(p + 4, order);
    // Only the first four bytes of the slot are kept, even for BigTIFF's 8-byte slot.
    std::copy_n(value, 4, e.ValueBytes.begin());
    if (e.Type == 1) {
        e.Value = value[0];
    } else if (e.Type == 3) {
        e.Value = LoadU16(value, order);
    } else if (big && (e.Type == 16 || e.Type == 17 || e.Type == 18)) {
        e.Value = std::uint32_t(LoadU64(value, order)); // 64-bit values: the low half
    } else {
        e.Value = LoadU32(value, order);
    }
    return e;
}

bool LoadEntries(ByteSource& source, std::uint64_t pos, std::uint64_t n, ByteOrder order,
                 const Shape& shape, std::vector<TIFFIFDEntry>& entries) {
    // Checks that n entries fit in the source before allocating; dividing keeps n * entryBytes
    // from overflowing.
    if (pos > source.Size() || n > (source.Size() - pos) / shape.entryBytes) {
        return false;
    }
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(n * shape.entryBytes));
    if (!source.ReadAt(pos, raw)) {
        return false;
    }
    entries.clear();
    entries.reserve(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        // shape is a reference to one of the two constants, so its address tells the variant.
        entries.push_back(DecodeEntry(raw.data() + i * shape.entryBytes, order, &shape == &kBig));
    }
    return true;
}

IFDChainResult WalkIFDChain(ByteSource& source, std::uint64_t base, ByteOrder order,
                            std::uint64_t firstOffset, int wantedIndex, bool bigTIFF,
                            bool stopWhenLoaded) {
    const Shape& shape = bigTIFF ? kBig : kClassic;
    IFDChainResult result;
    const std::uint64_t size = source.Size();
    std::unordered_set<std::uint64_t> visited;
    std::uint64_t offset = firstOffset;
    do {
        // Recorded before reading, so a later next offset back to this IFD ends the chain.
        visited.insert(offset);
        // Stops when base + offset would wrap.
        if (offset > UINT64_MAX - base) {
            break;
        }
        std::uint64_t pos = base + offset;
        const auto n = ReadOffset(source, pos, order, shape.countBytes);
        // An empty IFD, or one claiming more entries than the file has bytes, ends the walk
        // uncounted.
        if (!n || *n == 0 || *n > size) {
            break;
        }
        pos += shape.countBytes;
        // count starts at 0, so a wantedIndex of -1 never matches and nothing is loaded.
        if (result.count == wantedIndex) {
            if (!LoadEntries(source, pos, *n, order, shape, result.entries)) {
                break;
            }
            result.ok = true;
            if (stopWhenLoaded) {
                // Counted here so that count is index + 1 when the walk stops early.
                ++result.count;
                break;
            }
        }
        // std::min keeps size - pos from wrapping when pos is already past the end.
        if (*n > (size - std::min(size, pos)) / shape.entryBytes) {
            break; // entries run past the end: no room for a next offset either
        }
        pos += *n * shape.entryBytes;
        // An IFD without room for its next-offset ends the chain uncounted.
        const auto read =
            pos < size ? ReadOffset(source, pos, order, shape.offsetBytes) : std::nullopt;
        if (!read) {
            break;
        }
        std::uint64_t next = *read;
        // A next offset inside the header, past the end or already visited becomes 0: the current
        // IFD still counts, then the loop ends.
        if (next < base + shape.headerBytes || next >= size || visited.count(next) != 0) {
            next = 0;
        }
        ++result.count;
        offset = next;
    } while (offset != 0 && result.count < kMaxIFDs);
    return result;
}

} // namespace

IFDChainResult ReadIFDChain(ByteSource& source, std::uint64_t base, ByteOrder order,
                            std::uint64_t firstOffset, int wantedIndex, bool bigTIFF) {
    return WalkIFDChain(source, base, order, firstOffset, wantedIndex, bigTIFF, false);
}

IFDChainResult ReadIFD(ByteSource& source, std::uint64_t base, ByteOrder order,
                       std::uint64_t firstOffset, int index, bool bigTIFF) {
    return WalkIFDChain(source, base, order, firstOffset, index, bigTIFF, true);
}

bool ReadTIFFHeader(ByteSource& source, TIFFHeader& header) {
    std::array<std::uint8_t, 16> b{};
    if (!source.ReadAt(0, std::span(b.data(), 8))) {
        return false;
    }
    if (b[0] == 'I' && b[1] == 'I') {
        header.order = ByteOrder::boLittleEndian;
    } else if (b[0] == 'M' && b[1] == 'M') {
        header.order = ByteOrder::boBigEndian;
    } else {
        return false;
    }
    // BigTIFF: version 43, offsets of 8 bytes, a zero, then the first offset as 64 bits.
    header.bigTIFF = LoadU16(&b[2], header.order) == 43 && LoadU16(&b[4], header.order) == 8 &&
                     LoadU16(&b[6], header.order) == 0 && source.ReadAt(0, b);
    header.firstOffset =
        header.bigTIFF ? LoadU64(&b[8], header.order) : LoadU32(&b[4], header.order);
    return true;
}

IFDChainResult ReadIFDChain(std::span<const std::uint8_t> data, std::uint64_t base, ByteOrder order,
                            std::uint64_t firstOffset, int wantedIndex, bool bigTIFF) {
    SpanByteSource source(data);
    return ReadIFDChain(source, base, order, firstOffset, wantedIndex, bigTIFF);
}

const TIFFIFDEntry* FindIFDEntry(std::span<const TIFFIFDEntry> entries, std::uint16_t tag) {
    for (const TIFFIFDEntry& e : entries) {
        if (e.Tag == tag) {
            return &e;
        }
    }
    return nullptr;
}

int CountTIFFPages(ByteSource& source) {
    try {
        TIFFHeader header;
        // A first offset of 0 means no pages.
        if (!ReadTIFFHeader(source, header) || header.firstOffset == 0) {
            return 0;
        }
        // wantedIndex -1 loads no entries, so only the count is used.
        return ReadIFDChain(source, 0, header.order, header.firstOffset, -1, header.bigTIFF).count;
    } catch (...) {
        return 0;
    }
}

int CountTIFFPages(std::span<const std::uint8_t> data) {
    SpanByteSource source(data);
    return CountTIFFPages(source);
}

int CountTIFFPages(const std::filesystem::path& fileName) {
    const auto source = FileByteSource::Open(fileName);
    // A file that cannot be opened has 0 pages.
    return source ? CountTIFFPages(*source) : 0;
}

} // namespace zembrask::image
