#pragma once
// The window's three colour schemes.

#include <QColor>

namespace zembrask::app {

enum class TColorScheme { csBlack = 1, csBlue = 2, csSilver = 3 };

struct TSchemeColors {
    QColor barTop, barBottom; // toolbar gradient
    QColor page;              // notebook background
    QColor header;            // page and navigator headers
    QColor headerText;
    QColor accent; // border of the selected swatch
    QColor swatch; // the scheme's own swatch
};

TSchemeColors SchemeColors(TColorScheme scheme);

} // namespace zembrask::app
