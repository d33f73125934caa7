/*
 * Stores a font's encoding map as a hash table from Unicode code unit to the byte string that
 * shows it. A list of codespace ranges is kept alongside and cleared with it.
 */
#include "pdfengine/pdf_font_cmap.h"

namespace zembrask::pdf {

void TTolvanePDFLibraryCMap::AddCodespaceRange(std::uint32_t low, std::uint32_t high,
                                               int byteCount) {
    FRanges.push_back({low, high, byteCount});
}

void TTolvanePDFLibraryCMap::AddMapping(int /*sourceLength*/, std::uint32_t sourceCode,
                                        std::string targetBytes) {
    FMap.insert_or_assign(sourceCode, std::move(targetBytes));
}

bool TTolvanePDFLibraryCMap::ContainsCode(std::uint32_t code) const {
    return FMap.contains(code);
}

std::string TTolvanePDFLibraryCMap::GetMappingToByteArray(std::uint32_t code) const {
    auto it = FMap.find(code);
    return it == FMap.end() ? std::string() : it->second;
}

// Folds the bytes big-endian, so 0x30 0x42 gives 0x3042.
std::optional<std::uint32_t> TTolvanePDFLibraryCMap::GetMappingToWord(std::uint32_t code) const {
    auto it = FMap.find(code);
    if (it == FMap.end())
        return std::nullopt;
    std::uint32_t v = 0;
    for (char b : it->second)
        v = (v << 8) | static_cast<std::uint8_t>(b);
    return v;
}

void TTolvanePDFLibraryCMap::Clear() {
    FMap.clear();
    FRanges.clear();
}

} // namespace zembrask::pdf
