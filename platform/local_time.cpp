#include "platform/local_time.h"

#include <time.h>

namespace zembrask::platform {

LocalTime ToLocalTime(std::time_t seconds, long nanoseconds) {
    LocalTime out;
    struct tm tm {};
    tzset(); // localtime_r alone does not see a changed TZ
    if (localtime_r(&seconds, &tm)) {
        out.zoneKnown = true;
        out.utcOffsetSeconds = tm.tm_gmtoff;
    } else if (!gmtime_r(&seconds, &tm)) {
        return out;
    }
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec > 59 ? 59 : tm.tm_sec; // a leap second stays within the minute
    out.millisecond = static_cast<int>(nanoseconds / 1000000);
    return out;
}

LocalTime LocalNow() {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ToLocalTime(ts.tv_sec, ts.tv_nsec);
}

} // namespace zembrask::platform
