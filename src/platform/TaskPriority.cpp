#include "TaskPriority.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>

namespace {
// Low enough that a thread of the interface, woken while every processor renders, runs at once;
// the batch still takes every processor the interface leaves idle.
constexpr int batchNiceness = 10;
} // namespace

void yieldProcessorsToInterface()
{
    // Linux keeps the niceness per thread: `who` 0 is the calling thread, and the threads it starts
    // from now on (libvips' workers among them) inherit it. A process without privileges cannot
    // lower it again, so a niceness the user already raised further stays.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        return;
    setpriority(PRIO_PROCESS, 0, std::max(current, batchNiceness));
}
