#pragma once
// Widths by Unicode character, filled once per font and searched while measuring text.

#include <cstdint>
#include <vector>

namespace zembrask::pdf {

class TOrvenPDFWidthLookup {
public:
    // Appends; duplicates are kept (the search finds one of them).
    void AddWidth(std::uint16_t code, std::int32_t width);
    // 0 for a code that was never added. Sorts first when widths were added since the last
    // search.
    std::int32_t GetWidth(std::uint16_t code);
    std::size_t Count() const { return FCount; }

private:
    void Sort();

    std::vector<std::uint16_t> FCodes;
    std::vector<std::int32_t> FWidths;
    std::size_t FCount = 0;
    bool FSorted = true;
};

} // namespace zembrask::pdf
