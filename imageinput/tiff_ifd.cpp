#include "imageinput/tiff_ifd.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace zembrask::image {

namespace {

constexpr std::size_t kEntrySize = 12;
// Beyond the visited-offset rule, a bound on the walk keeps a crafted chain of millions of
// distinct IFDs from costing unbounded memory; libtiff uses the same figure.
constexpr int kMaxIFDs = 1 << 20;

TIFFIFDEntry DecodeEntry(const std::uint8_t* p, ByteOrder order) {
    TIFFIFDEntry e;
    e.Tag = LoadU16(p, order);
    e.Type = LoadU16(p + 2, order);
    e.Count = LoadU32(p + 4, order);
    std::copy_n(p + 8, 4, e.ValueBytes.begin());
    if (e.Type == 1) {
        e.Value = p[8];
    } else if (e.Type == 3) {
        e.Value = LoadU16(p + 8, order);
    } else {
        e.Value = LoadU32(p + 8, order);
    }
    return e;
}

bool LoadEntries(ByteSource& source, std::uint64_t pos, std::uint16_t n, ByteOrder order,
                 std::vector<TIFFIFDEntry>& entries) {
    const std::uint64_t bytes = std::uint64_t{n} * kEntrySize;
    if (pos > source.Size() || bytes > source.Size() - pos) {
        return false;
    }
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(bytes));
    if (!source.ReadAt(pos, raw)) {
        return false;
    }
    entries.clear();
    entries.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        entries.push_back(DecodeEntry(raw.data() + i * kEntrySize, order));
    }
    return true;
}

} // namespace

IFDChainResult ReadIFDChain(ByteSource& source, std::uint64_t base, ByteOrder order,
                            std::uint32_t firstOffset, int wantedIndex) {
    IFDChainResult result;
    const std::uint64_t size = source.Size();
    std::unordered_set<std::uint32_t> visited;
    std::uint32_t offset = firstOffset;
    do {
        visited.insert(offset);
        std::uint64_t pos = base + offset;
        const auto n = ReadU16(source, pos, order);
        if (!n || *n == 0) {
            break;
        }
        pos += 2;
        if (result.count == wantedIndex) {
            if (!LoadEntries(source, pos, *n, order, result.entries)) {
                break;
            }
            result.ok = true;
        }
        pos += std::uint64_t{*n} * kEntrySize;
        // An IFD without room for its next-offset ends the chain uncounted.
        const auto read = pos < size ? ReadU32(source, pos, order) : std::nullopt;
        if (!read) {
            break;
        }
        std::uint32_t next = *read;
        if (next < base + 8 || next >= size || visited.count(next) != 0) {
            next = 0;
        }
        ++result.count;
        offset = next;
    } while (offset != 0 && result.count < kMaxIFDs);
    return result;
}

IFDChainResult ReadIFDChain(std::span<const std::uint8_t> data, std::uint64_t base, ByteOrder order,
                            std::uint32_t firstOffset, int wantedIndex) {
    SpanByteSource source(data);
    return ReadIFDChain(source, base, order, firstOffset, wantedIndex);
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
        std::array<std::uint8_t, 8> header{};
        if (!source.ReadAt(0, header)) {
            return 0;
        }
        ByteOrder order;
        if (header[0] == 'I' && header[1] == 'I') {
            order = ByteOrder::boLittleEndian;
        } else if (header[0] == 'M' && header[1] == 'M') {
            order = ByteOrder::boBigEndian;
        } else {
            return 0;
        }
        const std::uint32_t first = LoadU32(header.data() + 4, order);
        if (first == 0) {
            return 0;
        }
        return ReadIFDChain(source, 0, order, first, -1).count;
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
    return source ? CountTIFFPages(*source) : 0;
}

} // namespace zembrask::image
