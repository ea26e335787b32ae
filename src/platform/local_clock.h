// The wall clock as the program reads it, one implementation a system (local_clock_posix.cpp,
// local_clock_windows.cpp).
#pragma once

namespace cb {

// Seconds since local midnight, with their fraction.
double secondsSinceLocalMidnight();

}  // namespace cb
