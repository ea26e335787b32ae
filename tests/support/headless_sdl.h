// The real platform with no display and no sound device: SDL's dummy video driver and an audio
// driver of the caller's choice. For the platform tests, the damaged-book harness and the
// benchmarks; the gtest fixture over it is in sdl_platform_fixture.h.
#pragma once

#include <stdlib.h>

#include <string>

namespace cbtest {

// SDL's drivers for the platforms made from now on in this process, and for the programs they
// start (the intro), which inherit them: the dummy video driver, whatever the desktop, and the
// audio driver named: "dummy" plays into nothing, "disk" writes what would be heard to the
// capture file, a name SDL does not know leaves the platform without a sound device.
inline void useHeadlessSdl(const char* audioDriver = "dummy", const std::string& capture = {}) {
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    if (capture.empty())
        unsetenv("SDL_DISKAUDIOFILE");
    else
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
}

}  // namespace cbtest
