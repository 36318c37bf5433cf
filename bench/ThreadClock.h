#pragma once

#include <ctime>

namespace bench_support {

// This thread's processor time in seconds: unlike the wall clock it does not
// count the time the machine gave to other programs, so two sides measured in
// turn within one run are slowed alike by a busy machine.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace bench_support
