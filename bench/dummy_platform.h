// The real platform on SDL's dummy video and audio drivers, one for the whole benchmark run,
// so that no display or sound device is needed.
#pragma once

#include "bench_system.h"
#include "platform/sdl/sdl_platform.h"

inline cb::SdlPlatform& dummyPlatform() {
    static cb::SdlPlatform* p = [] {
        cbbench::useHeadlessSdl();
        return new cb::SdlPlatform(cb::Image(32, 32));
    }();
    return *p;
}
