#include "app/file_size_text.h"

#include <cmath>

namespace zembrask::app {

namespace {

// The "#.##" pattern: up to two decimals, no trailing zeros, and no digits at all for zero.
QString Decimals(double value, QLocale locale) {
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(std::round(value * 100.0) / 100.0, 'f', 2);
    const QString point = locale.decimalPoint();
    if (const qsizetype at = text.lastIndexOf(point); at >= 0) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    if (text.startsWith(locale.zeroDigit()))
        text.remove(0, 1);
    return text;
}

} // namespace

QString FormatFileSize(std::uint64_t bytes, const QLocale& locale) {
    constexpr std::uint64_t kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024;
    const double n = static_cast<double>(bytes);
    if (bytes > kGB)
        return Decimals(n / kGB, locale) + " GB";
    if (bytes > kMB)
        return Decimals(n / kMB, locale) + " MB";
    if (bytes > kKB)
        return Decimals(n / kKB, locale) + " KB";
    return Decimals(n, locale) + " bytes";
}

} // namespace zembrask::app
