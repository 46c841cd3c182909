#include "VipsRuntime.h"

#include <algorithm>
#include <mutex>
#include <vips/vips.h>
// Needs the types vips.h declares first.
#include <vips/vector.h>

namespace VipsRuntime {

bool ensureStarted()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        started = VIPS_INIT("tessaline") == 0;
        // libvips compiles some inner loops (the resizes' among them) with liborc, and the liborc
        // of Debian 12 frees their code without a lock: two operations finishing at once on
        // different threads, as the batch's workers and the preview's renders do all the time,
        // corrupt its allocator and crash the process. The plain loops give the same pixels.
        if (started)
            vips_vector_set_enabled(FALSE);
    });
    return started;
}

namespace {
thread_local int callingThreadThreadsPerImage = 0;
} // namespace

void setThreadsPerImage(int threads)
{
    callingThreadThreadsPerImage = std::max(0, threads);
}

int threadsPerImage()
{
    return callingThreadThreadsPerImage;
}

void forgetError()
{
    vips_error_clear();
}

} // namespace VipsRuntime
