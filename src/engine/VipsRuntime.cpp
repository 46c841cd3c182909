#include "VipsRuntime.h"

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

void forgetError()
{
    vips_error_clear();
}

} // namespace VipsRuntime
