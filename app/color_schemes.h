#pragma once
// The window's three colour schemes, each for a light and a dark desktop.

#include <QColor>

class QPalette;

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
// On a dark desktop the light backgrounds are darkened and the dark texts lightened, keeping
// their hue, so the palette's light text stays readable on the pages.
TSchemeColors SchemeColors(TColorScheme scheme, bool darkDesktop);

// Light text on a dark window.
bool IsDarkPalette(const QPalette& palette);
// The desktop's colour scheme where Qt knows it, else the application palette's lightness.
bool DesktopIsDark();
// Blue on a light desktop, black on a dark one.
TColorScheme DefaultColorScheme();

} // namespace zembrask::app
