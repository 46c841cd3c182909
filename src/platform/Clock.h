#pragma once
// The one source of time and delayed work. Every timed behaviour (debounces, suppression windows,
// long presses, the end of animations) asks it, so tests can run on virtual time instead of sleeping.

#include <QObject>

#include <chrono>
#include <functional>

class Clock
{
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;
    using TaskId = quint64;

    virtual ~Clock() = default;

    virtual TimePoint now() const = 0;
    // Runs `task` once after `delay` on the main thread. Dropped if `context` is destroyed first.
    virtual TaskId schedule(Duration delay, QObject* context, std::function<void()> task) = 0;
    // Cancelling a task that already ran or was cancelled does nothing.
    virtual void cancel(TaskId id) = 0;

    // The application's clock: the system clock unless a test installed another.
    static Clock& shared();
    // Installs `clock` (not owned) as the shared clock; nullptr goes back to the system clock.
    static void setShared(Clock* clock);

    // The beginning of time, for windows that have never been opened.
    static constexpr TimePoint distantPast() { return TimePoint::min(); }
};

// Seconds as a clock duration, for the many delays that are given in fractions of a second.
constexpr Clock::Duration seconds(double value)
{
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(value));
}
