#include "VipsRuntime.h"

#include <algorithm>
#include <mutex>
#include <vips/vips.h>

namespace VipsRuntime {

bool ensureStarted()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = VIPS_INIT("tessaline") == 0; });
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
