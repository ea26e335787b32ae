/*
 * Gives the POSIX build headless SDL through the test helper, and the process's user plus system
 * CPU time from getrusage.
 */
#include <sys/resource.h>

#include "bench_system.h"
#include "headless_sdl.h"

namespace cbbench {

void useHeadlessSdl() {
    cbtest::useHeadlessSdl();
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The two microsecond fields are added before dividing, so their sum may pass a million:
    // 600,000 + 700,000 adds 1.3 seconds.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace cbbench
