/*
 * Works out the labels of a conversion. PlanLabels decides once whether captions and page numbers
 * are drawn, and it gathers their font and every character they may show. CaptionText,
 * PageNumberText and PageNumberLabel then give each label's text and its position. Sizes go from
 * points to inches to layout pixels, and then through PixelsToPageUnits to the page unit.
 */
#include "conversion/page_labels.h"

#include "conversion/page_geometry.h"
#include "conversion/units.h"
#include "conversion/watermark.h"
#include "platform/unicode_text.h"

#include <algorithm>
#include <string>

namespace zembrask::conversion {

using platform::Utf8ToUtf16;

namespace fs = std::filesystem;

namespace {

constexpr double kPointsPerInch = 72;

std::u16string FileText(const fs::path& path) {
    return Utf8ToUtf16(path.string());
}

} // namespace

TLabelPlan PlanLabels(const TConversionSettings& settings, const std::vector<fs::path>& images) {
    const TLayoutSettings& l = settings.layout;
    TLabelPlan plan;
    plan.captions = l.caption != TCaptionMode::cmNone;
    plan.pageNumbers = !l.pageNumbers.empty();
    if (!plan.Any())
        return plan;
    plan.font = settings.watermark.font;
    plan.font.size = l.captionSize;
    plan.font.color = 0;
    // Only the bold and italic bits of the watermark's style are kept; any other style bit is
    // cleared.
    plan.font.style &= fsBold | fsItalic;
    // The digits are always included, since numbered captions and page numbers are built from
    // them.
    plan.characters = u"0123456789";
    if (plan.pageNumbers)
        plan.characters += Utf8ToUtf16(l.pageNumbers);
    // A stem is part of the file name, so the names alone cover both modes; numbered captions need
    // only the digits added above.
    if (l.caption == TCaptionMode::cmName || l.caption == TCaptionMode::cmStem)
        for (const fs::path& image : images)
            plan.characters += FileText(image.filename());
    // Each character once is all a subset needs.
    std::sort(plan.characters.begin(), plan.characters.end());
    plan.characters.erase(std::unique(plan.characters.begin(), plan.characters.end()),
                          plan.characters.end());
    plan.subsetFont = settings.general.pdfa || NeedsSubsetFont(plan.characters, plan.font.charset);
    return plan;
}

std::u16string CaptionText(TCaptionMode mode, const fs::path& file, std::size_t number) {
    switch (mode) {
    case TCaptionMode::cmName:
        return FileText(file.filename());
    case TCaptionMode::cmStem:
        return FileText(file.stem());
    case TCaptionMode::cmNumber:
        return Utf8ToUtf16(std::to_string(number));
    case TCaptionMode::cmNone:
        break;
    }
    return {};
}

std::u16string PageNumberText(std::string_view pattern, int page, int pages) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Near the end of the pattern, compare looks at fewer than 3 characters and finds no
        // match, so a trailing "{" is copied as is. The i += 2 and the loop's step together skip
        // the whole placeholder: "Page {n} of {N}" with 3 and 10 gives "Page 3 of 10".
        if (pattern.compare(i, 3, "{n}") == 0) {
            text += std::to_string(page);
            i += 2;
        } else if (pattern.compare(i, 3, "{N}") == 0) {
            text += std::to_string(pages);
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return Utf8ToUtf16(text);
}

double CaptionHeight(const TLayoutSettings& layout) {
    if (layout.caption == TCaptionMode::cmNone)
        return 0;
    // A line and a third: the text with room above and below it.
    return layout.captionSize * 4.0 / 3 * kLayoutPixelsPerInch / kPointsPerInch;
}

TLabel PageNumberLabel(const TPageSettings& page, const TLayoutSettings& layout,
                       std::u16string text) {
    const double size = layout.captionSize / kPointsPerInch; // inches
    // On the middle of a bottom margin that has room for it, else just above the page's edge.
    const double baseline = page.marginBottom >= 2 * size
                                ? page.heightOfInch - page.marginBottom / 2 + size / 3
                                : page.heightOfInch - std::max(size, 0.25);
    // The right end stays at least 0.4 in inside the right edge, even when the right margin is
    // narrower.
    const double rightEnd = page.widthOfInch - std::max(page.marginRight, 0.4);
    TLabel label;
    label.text = std::move(text);
    label.anchor = layout.pageNumbersAt == TPageNumberPlace::pnpRight ? TLabelAnchor::laRight
                                                                      : TLabelAnchor::laCenter;
    const double x = label.anchor == TLabelAnchor::laRight ? rightEnd : page.widthOfInch / 2;
    label.x = PixelsToPageUnits(x * kLayoutPixelsPerInch, page.unit);
    label.y = PixelsToPageUnits(baseline * kLayoutPixelsPerInch, page.unit);
    return label;
}

} // namespace zembrask::conversion
