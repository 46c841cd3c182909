#pragma once
// Starting libvips once per process, forgetting the errors of a probe that was allowed to fail, and
// how many threads libvips may use for the images the calling thread writes.

namespace vips {
class VImage;
}

namespace VipsRuntime {

// Starts libvips on first use, from any thread, without its run-time compiled loops and with one
// thread for every render that asks for no more (see the source); false when it could not be
// started.
bool ensureStarted();

// The threads of a render that runs alone: libvips' own choice, one per processor (or what
// VIPS_CONCURRENCY says).
int soloRenderThreads();

// Lets every render made from `image`, its write included, use soloRenderThreads(). Only for a
// picture libvips may read in any order, held in memory or decoded whole: a streamed read caches
// the lines of one thread's write.
void allowSoloRenderThreads(vips::VImage& image);

// libvips keeps one error text for the whole process and stops appending once it is full, so a
// probe that expects failures (a file that is not an image) empties it to keep later messages whole.
void forgetError();

// The libvips threads that computing an output written on the calling thread may use; 0, the
// default, leaves those its picture allows (allowSoloRenderThreads), else one. A batch worker sets
// its share of the processors here, so that its renders together with the other workers' fill the
// machine once and no more: every thread holds buffers of its own.
void setThreadsPerImage(int threads);
int threadsPerImage();

} // namespace VipsRuntime
