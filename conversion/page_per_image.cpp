/*
 * Decides the page that a page's first image gets. An image-sized page grows to the image at its
 * resolution plus the spacing, and automatic orientation swaps the page's sides so they run the
 * same way as the image's.
 */
#include "conversion/page_per_image.h"

#include "conversion/units.h"

#include <algorithm>
#include <utility>

namespace zembrask::conversion {

bool PagesFollowImages(const TPageSettings& page) {
    return page.sizeMode == TPageSizeMode::psmImage ||
           page.orientation == TOrientation::orAutomatic;
}

namespace {

double WithinBounds(double value, TUnit unit) {
    const TBounds b = PageSizeBounds(unit);
    return std::clamp(value, b.minimum, b.maximum);
}

} // namespace

TPageSettings PageForImage(const TPageSettings& page, const TLayoutSettings& layout, int width,
                           int height, int dpi) {
    TPageSettings p = page;
    // An image without a positive size leaves the page as it is.
    if (width <= 0 || height <= 0)
        return p;
    // A dpi of 0 or less skips the sizing and falls through to the orientation rule.
    if (page.sizeMode == TPageSizeMode::psmImage && dpi > 0) {
        const double space = 2.0 * layout.aroundSpace / kLayoutPixelsPerInch;
        // A 1920-pixel-wide image at 96 dpi is 20 in, to which twice the around space and both
        // margins are added.
        p.widthOfInch = double(width) / dpi + space + page.marginLeft + page.marginRight;
        p.heightOfInch = double(height) / dpi + space + page.marginTop + page.marginBottom;
        p.width = WithinBounds(FromInches(p.widthOfInch, p.unit), p.unit);
        p.height = WithinBounds(FromInches(p.heightOfInch, p.unit), p.unit);
        return p;
    }
    if (page.orientation != TOrientation::orAutomatic || width == height)
        return p;
    // Square images and square pages are never turned; otherwise the sides swap when one is
    // landscape and the other is not.
    if ((width > height) != (p.width > p.height) && p.width != p.height) {
        std::swap(p.width, p.height);
        std::swap(p.widthOfInch, p.heightOfInch);
    }
    return p;
}

const char* PageSettingsConflict(const TConversionSettings& settings) {
    if (settings.page.sizeMode == TPageSizeMode::psmImage &&
        (settings.layout.rows != 1 || settings.layout.columns != 1))
        return "a page the size of its image takes a 1 x 1 grid";
    return nullptr;
}

} // namespace zembrask::conversion
