#pragma once
// The encoding map of a font: a Unicode code unit to the byte codes that show it in a content
// stream. A later mapping of the same code replaces the earlier one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zembrask::pdf {

struct TCodespaceRange {
    std::uint32_t Low = 0;
    std::uint32_t High = 0;
    int ByteCount = 1;
};

class TTolvanePDFLibraryCMap {
public:
    void AddCodespaceRange(std::uint32_t low, std::uint32_t high, int byteCount);
    // sourceLength is the source code's length in bytes (2: a UTF-16 code unit).
    void AddMapping(int sourceLength, std::uint32_t sourceCode, std::string targetBytes);
    bool ContainsCode(std::uint32_t code) const;
    // The bytes for the code; empty when it has no mapping.
    std::string GetMappingToByteArray(std::uint32_t code) const;
    // The bytes as a big-endian number; nothing when the code has no mapping.
    std::optional<std::uint32_t> GetMappingToWord(std::uint32_t code) const;
    void Clear();
    std::size_t Count() const { return FMap.size(); }
    const std::vector<TCodespaceRange>& CodespaceRanges() const { return FRanges; }

private:
    std::unordered_map<std::uint32_t, std::string> FMap;
    std::vector<TCodespaceRange> FRanges;
};

} // namespace zembrask::pdf
