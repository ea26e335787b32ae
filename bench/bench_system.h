// What the benchmarks ask of the system they run on, one file for each system
// (bench_system_posix.cpp, bench_system_windows.cpp), chosen in CMake.
#pragma once

namespace cbbench {

// SDL's dummy video and audio drivers for the platforms this process makes from now on: no
// display and no sound device is needed.
void useHeadlessSdl();

// The CPU time this process has used so far, user and system, in seconds.
double cpuSeconds();

}  // namespace cbbench
