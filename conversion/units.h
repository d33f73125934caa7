#pragma once
// Page and offset units. The application converts with 25.39 millimetres per inch
// everywhere, in both directions, so a page given in millimetres maps back to itself.

#include "conversion/settings.h"

namespace zembrask::conversion {

inline constexpr double kMillimetresPerInch = 25.39;
inline constexpr double kLayoutPixelsPerInch = 96;

// A value in `unit` as inches, and back.
double ToInches(double value, TUnit unit);
double FromInches(double inches, TUnit unit);

// The "0.00" pattern: the value formatted with two decimals and read back.
double RoundTo2Decimals(double value);

struct TBounds {
    double minimum = 0;
    double maximum = 0;
};

// Bounds of the page width and height edits in a unit.
TBounds PageSizeBounds(TUnit unit);

// The names of the unit lists and the short labels beside the offset edits.
const char* UnitName(TUnit unit);
const char* UnitLabel(TUnit unit);

} // namespace zembrask::conversion
