#include <windows.h>

#include "platform/local_clock.h"

namespace cb {

// The local time to the millisecond, the finest the system's local clock gives.
double secondsSinceLocalMidnight() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond +
           local.wMilliseconds / 1000.0;
}

}  // namespace cb
