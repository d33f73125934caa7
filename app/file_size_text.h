#pragma once
// File sizes as the image list shows them.

#include <QLocale>
#include <QString>
#include <cstdint>

namespace zembrask::app {

// Bytes up to 1024, then KB, MB and GB (of 1024), with at most two decimals, no trailing
// zeros and no leading zero: 1536 -> "1.5 KB", 0 -> " bytes".
QString FormatFileSize(std::uint64_t bytes, const QLocale& locale = QLocale());

// The same units for a size that is only an estimate: two significant digits, as a precise
// figure would promise more than the estimate knows (131680 -> "130 KB").
QString FormatApproximateSize(std::uint64_t bytes, const QLocale& locale = QLocale());

} // namespace zembrask::app
