/*
 * Runs delayed tasks on single-shot Qt timers and supplies the shared clock, unless another has
 * been installed. schedule() files each timer under a fresh id, which cancel() uses to find it.
 */
#include "SystemClock.h"

#include <QCoreApplication>

#include <atomic>

namespace {
std::atomic<Clock*> installedClock {nullptr};
}

Clock& Clock::shared()
{
    if (Clock* clock = installedClock.load())
        return *clock;
    static SystemClock systemClock;
    return systemClock;
}

void Clock::setShared(Clock* clock)
{
    installedClock.store(clock);
}

Clock::TimePoint SystemClock::now() const
{
    return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

Clock::TaskId SystemClock::schedule(Duration delay, QObject* context, std::function<void()> task)
{
    const TaskId id = m_nextId++;
    // The context owns the timer: if it is destroyed first, the task never runs.
    auto* timer = new QTimer(context ? context : QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, task = std::move(task)] {
        // Forgotten before the task runs, so cancelling this id from within the task does nothing.
        m_timers.remove(id);
        timer->deleteLater();
        task();
    });
    m_timers.insert(id, timer);
    // Rounded up so that a task is not early: 0.4 ms becomes 1 ms. Negative delays become 0.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(delay);
    timer->start(std::max<std::chrono::milliseconds>(milliseconds, std::chrono::milliseconds(0)));
    return id;
}

void SystemClock::cancel(TaskId id)
{
    if (QPointer<QTimer> timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}
