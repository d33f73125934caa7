/*
 * Holds a fixed colour set for each of the three schemes and adapts it to a dark desktop: light
 * backgrounds are darkened and dark header text is lightened, each keeping its hue. The desktop
 * counts as dark when Qt reports a dark colour scheme. Where the Qt version lacks that or reports
 * it as unknown, the application palette decides. The default scheme follows from that test.
 */
#include "app/color_schemes.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>

namespace zembrask::app {

namespace {

// The midpoint of the 0..255 lightness range, separating colours treated as dark from light ones.
constexpr int kMiddle = 128;

QColor Darkened(const QColor& c) {
    // Colours already below the midpoint are kept. Otherwise saturation is halved and lightness
    // inverted into a low band: lightness 200 becomes 24 + 55 / 2 = 51, and 255 becomes 24.
    if (c.lightness() < kMiddle)
        return c;
    // Lightness 255..128 becomes 24..88: the lighter, the darker.
    return QColor::fromHsl(c.hslHue(), c.hslSaturation() / 2, 24 + (255 - c.lightness()) / 2);
}

QColor Lightened(const QColor& c) {
    if (c.lightness() >= kMiddle)
        return c;
    // Colours already light are kept; lightness 30 becomes 255 - 10 = 245, and 0 becomes 255.
    return QColor::fromHsl(c.hslHue(), c.hslSaturation(), 255 - c.lightness() / 3);
}

} // namespace

TSchemeColors SchemeColors(TColorScheme scheme) {
    switch (scheme) {
    case TColorScheme::csBlack:
        return {QColor(0x5a, 0x5a, 0x5a),
                QColor(0x1e, 0x1e, 0x1e),
                QColor(0xee, 0xee, 0xee),
                QColor(0x3c, 0x3c, 0x3c),
                Qt::white,
                QColor(0xf0, 0xa0, 0x30),
                QColor(0x2a, 0x2a, 0x2a)};
    case TColorScheme::csSilver:
        return {QColor(0xfa, 0xfa, 0xfc),
                QColor(0xc8, 0xcc, 0xd4),
                QColor(0xf4, 0xf5, 0xf7),
                QColor(0xd8, 0xdb, 0xe2),
                Qt::black,
                QColor(0x60, 0x68, 0x78),
                QColor(0xc0, 0xc4, 0xcc)};
    // csBlue breaks out to the shared return below, which also serves any value outside the enum.
    case TColorScheme::csBlue:
        break;
    }
    // The values follow the field order of TSchemeColors: barTop, barBottom, page, header,
    // headerText, accent, swatch.
    return {QColor(0xe3, 0xef, 0xff), QColor(0xa6, 0xc8, 0xf0), QColor(0xf3, 0xf8, 0xff),
            QColor(0xc4, 0xda, 0xf6), QColor(0x15, 0x42, 0x8b), QColor(0x1f, 0x5f, 0xbf),
            QColor(0x6f, 0x9f, 0xdf)};
}

} // namespace zembrask::app

namespace zembrask::app {

TSchemeColors SchemeColors(TColorScheme scheme, bool darkDesktop) {
    TSchemeColors c = SchemeColors(scheme);
    if (!darkDesktop)
        return c;
    // accent and swatch are not adjusted, so they are the same on light and dark desktops.
    c.barTop = Darkened(c.barTop);
    c.barBottom = Darkened(c.barBottom);
    c.page = Darkened(c.page);
    c.header = Darkened(c.header);
    c.headerText = Lightened(c.headerText);
    return c;
}

bool IsDarkPalette(const QPalette& palette) {
    // A background darker than its text marks the palette as dark.
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

bool DesktopIsDark() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    // Unknown falls through to the palette test below.
    if (scheme != Qt::ColorScheme::Unknown)
        return scheme == Qt::ColorScheme::Dark;
#endif
    return IsDarkPalette(QGuiApplication::palette());
}

TColorScheme DefaultColorScheme() {
    return DesktopIsDark() ? TColorScheme::csBlack : TColorScheme::csBlue;
}

} // namespace zembrask::app
