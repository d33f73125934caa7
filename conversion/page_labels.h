#pragma once
// Captions under the images and page numbers: their texts, where they go, and the font they
// are drawn in (the watermark's, chosen and embedded by the same rules).

#include "conversion/settings.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zembrask::conversion {

struct TLabelPlan {
    bool captions = false;
    bool pageNumbers = false;
    TWatermarkFont font; // the watermark's font at the caption size, in black
    bool subsetFont = false;
    // Every character a label of the conversion may show: what a subset of the font holds.
    std::u16string characters;
    bool Any() const { return captions || pageNumbers; }
};

TLabelPlan PlanLabels(const TConversionSettings& settings,
                      const std::vector<std::filesystem::path>& images);

// The caption of image `number` (from 1 in its document) read from `file`.
std::u16string CaptionText(TCaptionMode mode, const std::filesystem::path& file,
                           std::size_t number);

// The pattern with {n} replaced by the page and {N} by the page count.
std::u16string PageNumberText(std::string_view pattern, int page, int pages);

// The height a caption line takes below its image, in layout pixels; 0 without captions.
double CaptionHeight(const TLayoutSettings& layout);

enum class TLabelAnchor { laCenter, laRight };

// A label to be drawn: x is the text's centre or right end, y its baseline, in the page unit
// from the page's top-left corner.
struct TLabel {
    std::u16string text;
    double x = 0;
    double y = 0;
    TLabelAnchor anchor = TLabelAnchor::laCenter;
};

// Where a page's number goes on a page of that size.
TLabel PageNumberLabel(const TPageSettings& page, const TLayoutSettings& layout,
                       std::u16string text);

} // namespace zembrask::conversion
