#pragma once
// Dates, document IDs and resource-name suffixes: the engine's texts made from the clock.

#include "platform/local_time.h"

#include <string>
#include <string_view>

namespace zembrask::pdf {

// "D:YYYYMMDDHHmmSS" and the zone: "Z" at UTC (or an unknown zone), else +HH'mm' / -HH'mm'.
std::string PDFDateString(const platform::LocalTime& time);
std::string PDFDateStringNow();

// The moment as days since 30 December 1899 with the time of day as the fraction, in general
// number format with up to 15 significant digits ("46093.6458333333").
std::string DateTimeNumberText(const platform::LocalTime& time);

// The 16 raw bytes of an MD5 digest.
std::string MD5Digest(std::string_view data);

// MD5 of the current moment as a number: the 16 raw bytes of a new document ID.
std::string NewDocumentID();

// 8 lower-case hexadecimal digits from a fresh GUID and the moment, for resource names.
std::string MakeUniqueSuffix();

} // namespace zembrask::pdf
