/*
 * Keeps code and width pairs in two parallel arrays. The arrays grow in blocks of kGrowBy, and
 * FCount marks how many slots are filled. AddWidth only appends and clears FSorted. The next
 * GetWidth then sorts both arrays by code and does a binary search.
 */
#include "pdfengine/pdf_font_width_lookup.h"

#include <algorithm>
#include <numeric>

namespace zembrask::pdf {

namespace {
constexpr std::size_t kGrowBy = 1024;
}

void TOrvenPDFWidthLookup::AddWidth(std::uint16_t code, std::int32_t width) {
    // The arrays can be longer than FCount, and the slots past it hold no data. They grow again
    // only when every slot is filled.
    if (FCount == FCodes.size()) {
        FCodes.resize(FCount + kGrowBy);
        FWidths.resize(FCount + kGrowBy);
    }
    FCodes[FCount] = code;
    FWidths[FCount] = width;
    ++FCount;
    FSorted = false;
}

void TOrvenPDFWidthLookup::Sort() {
    // Trimming to FCount keeps unused slots, whose code is 0, out of the sort.
    FCodes.resize(FCount);
    FWidths.resize(FCount);
    std::vector<std::size_t> order(FCount);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The sort is stable, so a duplicated code keeps its insertion order, and lower_bound returns
    // the width that was added first.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return FCodes[a] < FCodes[b]; });
    std::vector<std::uint16_t> codes(FCount);
    std::vector<std::int32_t> widths(FCount);
    for (std::size_t i = 0; i < FCount; ++i) {
        codes[i] = FCodes[order[i]];
        widths[i] = FWidths[order[i]];
    }
    FCodes = std::move(codes);
    FWidths = std::move(widths);
    FSorted = true;
}

std::int32_t TOrvenPDFWidthLookup::GetWidth(std::uint16_t code) {
    if (!FSorted)
        Sort();
    auto end = FCodes.begin() + static_cast<std::ptrdiff_t>(FCount);
    auto it = std::lower_bound(FCodes.begin(), end, code);
    if (it == end || *it != code)
        return 0;
    return FWidths[static_cast<std::size_t>(it - FCodes.begin())];
}

} // namespace zembrask::pdf
