#pragma once
// The local calendar time and the offset of the time-zone rule in force (localtime_r and
// tm_gmtoff), standing in for the Windows time-zone query.

#include <cstdint>
#include <ctime>

namespace zembrask::platform {

struct LocalTime {
    int year = 1970;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;  // 0-23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    long utcOffsetSeconds = 0; // positive east of UTC, daylight saving included
    bool zoneKnown = false;    // false: the zone could not be determined; treat as UTC
};

// The local time of the given moment (seconds and nanoseconds since the Unix epoch).
LocalTime ToLocalTime(std::time_t seconds, long nanoseconds = 0);

// The local time now.
LocalTime LocalNow();

} // namespace zembrask::platform
