/*
 * Turns byte counts into short locale-aware text. The count is scaled into the largest unit it
 * exceeds. For estimates it is also rounded to two significant digits. It is then printed with at
 * most two decimals.
 */
#include "app/file_size_text.h"

#include <QCoreApplication>
#include <cmath>

namespace zembrask::app {

namespace {

// The "#.##" pattern: up to two decimals, no trailing zeros, and no digits at all for zero.
QString Decimals(double value, QLocale locale) {
    // Without group separators, a value such as 1023.5 bytes prints without a separator in its
    // integer part.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 1.5 prints as "1.50" and is trimmed below to "1.5"; 2.0 becomes "2".
    QString text = locale.toString(std::round(value * 100.0) / 100.0, 'f', 2);
    const QString point = locale.decimalPoint();
    // Zeros are trimmed only after a decimal point, so the integer part of "100.00" keeps its
    // zeros and ends as "100".
    if (const qsizetype at = text.lastIndexOf(point); at >= 0) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A leading zero is dropped: 0.5 gives ".5", and 0 trims to an empty string, leaving " bytes".
    if (text.startsWith(locale.zeroDigit()))
        text.remove(0, 1);
    return text;
}

// Values under 10 keep one decimal (7.26 gives 7.3). Larger values round to tens of their leading
// magnitude: 128.6 uses step 10 and gives 130.
double TwoSignificantDigits(double value) {
    if (value < 10)
        return std::round(value * 10.0) / 10.0;
    const double step = std::pow(10.0, std::floor(std::log10(value)) - 1);
    return std::round(value / step) * step;
}

struct TScaled {
    double value;
    QString unit;
};

TScaled InUnits(std::uint64_t bytes) {
    constexpr std::uint64_t kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024;
    const double n = static_cast<double>(bytes);
    // The comparisons are strict, so exactly 1024 bytes stays "1024 bytes", while 1536 becomes 1.5
    // KB.
    if (bytes > kGB)
        return {n / kGB, QCoreApplication::translate("FileSizes", " GB")};
    if (bytes > kMB)
        return {n / kMB, QCoreApplication::translate("FileSizes", " MB")};
    if (bytes > kKB)
        return {n / kKB, QCoreApplication::translate("FileSizes", " KB")};
    return {n, QCoreApplication::translate("FileSizes", " bytes")};
}

} // namespace

QString FormatFileSize(std::uint64_t bytes, const QLocale& locale) {
    const TScaled s = InUnits(bytes);
    return Decimals(s.value, locale) + s.unit;
}

QString FormatApproximateSize(std::uint64_t bytes, const QLocale& locale) {
    const TScaled s = InUnits(bytes);
    return Decimals(TwoSignificantDigits(s.value), locale) + s.unit;
}

} // namespace zembrask::app
