// The TrueType table reader on arbitrary bytes: as a font (directory, character maps, kern
// pairs, offset shift) and as a collection (member offsets, member extraction).

#include "codecs/truetype_tables.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace zembrask::codecs;

namespace {

// Touches every byte of a result so the sanitizers see uninitialised or freed memory.
volatile std::uint32_t gSink;

void Consume(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    for (auto b : bytes)
        sum += b;
    gSink = sum;
}

void AsFont(std::span<const std::uint8_t> data) {
    auto dir = ReadTableDirectory(data);
    if (!dir)
        return;
    for (const auto& t : dir->tables)
        if (auto table = FindTable(data, *dir, t.tag))
            Consume(*table);
    for (auto [platform, encoding] :
         {std::pair<std::uint16_t, std::uint16_t>{3, 1}, {0, 0}, {3, 10}})
        if (auto map = ReadCmap(data, platform, encoding))
            for (auto [ch, glyph] : *map)
                gSink = std::uint32_t(ch) + glyph;
    if (auto kern = FindTable(data, *dir, TableTag('k', 'e', 'r', 'n')))
        for (const auto& p : ReadKernTable(*kern))
            gSink = p.left + p.right + std::uint32_t(p.value);
    std::vector<std::uint8_t> copy(data.begin(), data.end());
    if (ShiftTableOffsets(copy, data.size() > 0 ? data[0] : 0))
        Consume(copy);
}

void AsCollection(std::span<const std::uint8_t> data) {
    auto offsets = ReadCollectionOffsets(data);
    if (!offsets)
        return;
    for (std::size_t i = 0; i < offsets->size() && i < 4; ++i) {
        if (auto font = ExtractCollectionFont(data, i)) {
            Consume(*font);
            AsFont(*font);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    AsFont(bytes);
    AsCollection(bytes);
    for (const auto& p : ReadKernTable(bytes))
        gSink = p.left;
    return 0;
}
