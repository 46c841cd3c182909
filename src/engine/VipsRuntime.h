#pragma once
// Starting libvips once per process, and forgetting the errors of a probe that was allowed to fail.

namespace VipsRuntime {

// Starts libvips on first use, from any thread; false when it could not be started.
bool ensureStarted();

// libvips keeps one error text for the whole process and stops appending once it is full, so a
// probe that expects failures (a file that is not an image) empties it to keep later messages whole.
void forgetError();

} // namespace VipsRuntime
