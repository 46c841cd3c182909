#include "VipsRuntime.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vips/vips8>
// Needs the types vips.h declares first.
#include <vips/vector.h>

namespace VipsRuntime {

namespace {
std::atomic_int soloThreads {1};
thread_local int callingThreadThreadsPerImage = 0;
} // namespace

bool ensureStarted()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        started = VIPS_INIT("tessaline") == 0;
        if (!started)
            return;
        // libvips compiles some inner loops (the resizes' among them) with liborc, and the liborc
        // of Debian 12 frees their code without a lock: two operations finishing at once on
        // different threads, as the batch's workers and the preview's renders do all the time,
        // corrupt its allocator and crash the process. The plain loops give the same pixels.
        vips_vector_set_enabled(FALSE);
        soloThreads = std::max(1, vips_concurrency_get());
        // libvips sizes the buffers of every write and the line cache of every streamed read, and
        // gives every render its threads, by one process-wide count. Left at one per processor,
        // each of the batch's dozen renders at once held buffers for fifteen threads, though its
        // share of the processors is one. At one thread a render needs half the memory; a render
        // that runs alone asks for more (allowSoloRenderThreads, setThreadsPerImage). A count the
        // user set for libvips stays.
        if (!std::getenv("VIPS_CONCURRENCY"))
            vips_concurrency_set(1);
    });
    return started;
}

int soloRenderThreads()
{
    return soloThreads;
}

void allowSoloRenderThreads(vips::VImage& image)
{
    image.set(VIPS_META_CONCURRENCY, soloRenderThreads());
}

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
