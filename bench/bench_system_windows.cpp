// Windows has neither setenv nor getrusage: the C run-time's _putenv_s, which changes what
// getenv (and so SDL) reads and what Windows itself holds, and the process's CPU clock of
// winpthreads, which reads GetProcessTimes.
#include <stdlib.h>
#include <time.h>

#include "bench_system.h"

namespace cbbench {

// On Windows SDL finds a Direct3D renderer even for a window of the dummy driver, and Direct3D
// works wherever Windows (or Wine) has a display: the frames would be drawn by whatever the
// machine's graphics are. SDL's own software renderer is what the dummy driver gets on Linux,
// so the two systems compose and present their frames with the same code.
void useHeadlessSdl() {
    _putenv_s("SDL_VIDEODRIVER", "dummy");
    _putenv_s("SDL_AUDIODRIVER", "dummy");
    _putenv_s("SDL_DISKAUDIOFILE", "");  // an empty value removes it
    _putenv_s("SDL_RENDER_DRIVER", "software");
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace cbbench
