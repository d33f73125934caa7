#pragma once
// Walking the image file directories (IFDs) of TIFF-structured data.

#include "imageinput/byte_source.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zembrask::image {

struct TIFFIFDEntry {
    std::uint16_t Tag = 0;
    std::uint16_t Type = 0;
    std::uint32_t Count = 0;
    // The value field as read from the 4-byte slot: the first byte for type 1 (byte), the first
    // 16-bit value for type 3 (short), otherwise the 32-bit value, in the data's byte order.
    std::uint32_t Value = 0;
    std::array<std::uint8_t, 4> ValueBytes{}; // the slot exactly as stored
};

struct IFDChainResult {
    bool ok = false;                   // the wanted IFD was loaded
    std::vector<TIFFIFDEntry> entries; // its entries, in file order
    int count = 0;                     // IFDs walked
};

// Walks the chain from firstOffset (relative to base). wantedIndex -1 loads nothing. The walk
// ends at an IFD offset already visited, so no chain of any length loops. BigTIFF IFDs have
// 64-bit counts and offsets and 20-byte entries (Value then holds the low 32 bits).
IFDChainResult ReadIFDChain(ByteSource& source, std::uint64_t base, ByteOrder order,
                            std::uint64_t firstOffset, int wantedIndex, bool bigTIFF = false);

// As ReadIFDChain, but the walk stops at IFD `index` once it is loaded: the cheap way to
// look at one directory of a long chain (count is then index + 1 when ok).
IFDChainResult ReadIFD(ByteSource& source, std::uint64_t base, ByteOrder order,
                       std::uint64_t firstOffset, int index, bool bigTIFF = false);

// The byte order, variant and first-IFD offset of a classic or BigTIFF header; false when the
// data starts with neither.
struct TIFFHeader {
    ByteOrder order = ByteOrder::boLittleEndian;
    bool bigTIFF = false;
    std::uint64_t firstOffset = 0;
};
bool ReadTIFFHeader(ByteSource& source, TIFFHeader& header);
IFDChainResult ReadIFDChain(std::span<const std::uint8_t> data, std::uint64_t base, ByteOrder order,
                            std::uint64_t firstOffset, int wantedIndex, bool bigTIFF = false);

const TIFFIFDEntry* FindIFDEntry(std::span<const TIFFIFDEntry> entries, std::uint16_t tag);

// Pages of a TIFF: IFDs of the main chain (sub-IFDs not counted); 0 when not a TIFF or unreadable.
int CountTIFFPages(const std::filesystem::path& fileName);
int CountTIFFPages(ByteSource& source);
int CountTIFFPages(std::span<const std::uint8_t> data);

} // namespace zembrask::image
