/*
 * Lifts the process's soft descriptor limit and counts the descriptor numbers still unused below
 * it.
 */
#include "OpenFileLimit.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <cerrno>

namespace open_file_limit {

void Raise() {
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur >= r.rlim_max) return;
    rlimit raised{r.rlim_max, r.rlim_max};
    // An unlimited hard limit is not a number the kernel takes for descriptors.
    if (setrlimit(RLIMIT_NOFILE, &raised) != 0 && r.rlim_max == RLIM_INFINITY) {
        raised.rlim_cur = 1 << 20;
        setrlimit(RLIMIT_NOFILE, &raised);
    }
}

long Limit() {
    rlimit r{};
    // A failed query, no limit or a huge one all become 2^30, which also keeps Free's cast to int
    // in range.
    if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY || r.rlim_cur > (1ul << 30)) return 1l << 30;
    return static_cast<long>(r.rlim_cur);
}

long Free(long enough) {
    const long limit = Limit();
    long free = 0;
    // F_GETFD only reads a descriptor's flags; EBADF says that the number is not open.
    for (long fd = 0; fd < limit && free < enough; ++fd)
        if (fcntl(static_cast<int>(fd), F_GETFD) == -1 && errno == EBADF) ++free;
    return free;
}

}  // namespace open_file_limit
