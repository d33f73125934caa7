#pragma once
// The page a page's images get when its size or orientation follows them: turned to suit
// the first image, or as large as the image at its own resolution.

#include "conversion/settings.h"

namespace zembrask::conversion {

// Whether pages can differ from the page settings.
bool PagesFollowImages(const TPageSettings& page);

// The resolution of a page the size of its image when the file states none: a screen's, as
// for pictures made on one.
inline constexpr int kImagePageDpiWhenNone = 96;

// The page settings for a page whose first image is width x height square pixels at dpi
// pixels per inch. Image-sized pages add the around space and the margins on each side and
// stay within the page size bounds.
TPageSettings PageForImage(const TPageSettings& page, const TLayoutSettings& layout, int width,
                           int height, int dpi);

// Why the settings cannot be converted (image-sized pages with a grid), or empty.
const char* PageSettingsConflict(const TConversionSettings& settings);

} // namespace zembrask::conversion
