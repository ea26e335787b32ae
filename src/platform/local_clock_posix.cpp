/*
 * Reads the real-time clock and turns it into local wall-clock seconds since midnight, keeping the
 * nanoseconds as the fraction.
 */
#include <time.h>

#include "platform/local_clock.h"

namespace cb {

double secondsSinceLocalMidnight() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    return seconds + now.tv_nsec / 1e9;
}

}  // namespace cb
