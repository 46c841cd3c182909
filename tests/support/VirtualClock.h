#pragma once
// Time that moves only when a test says so. Installs itself as the shared clock while it lives.

#include "Clock.h"

#include <QPointer>

#include <cmath>
#include <limits>
#include <map>

class VirtualClock final : public Clock
{
public:
    VirtualClock();
    ~VirtualClock() override;

    TimePoint now() const override { return m_now; }
    TaskId schedule(Duration delay, QObject* context, std::function<void()> task) override;
    void cancel(TaskId id) override;

    // Moves time forward, running every task that falls due, in order of due time.
    void advance(Duration by);
    void advanceSeconds(double value) { advance(seconds(value)); }
    // Tasks that would still run: those of a destroyed context never do.
    int pendingTaskCount() const { return pendingTaskCountWithin(std::numeric_limits<double>::infinity()); }
    // The same, due within the given time from now: leaves out the long waits of other mechanisms.
    int pendingTaskCountWithin(double window) const
    {
        int count = 0;
        for (const auto& [id, task] : m_tasks) {
            const bool alive = !task.hasContext || task.context;
            const bool soon = std::isinf(window) || task.due <= m_now + ::seconds(window);
            count += alive && soon ? 1 : 0;
        }
        return count;
    }

private:
    struct Task
    {
        TimePoint due;
        QPointer<QObject> context;
        bool hasContext;
        std::function<void()> run;
    };
    TimePoint m_now {Duration(1'000'000'000'000)}; // an arbitrary start well after the distant past
    TaskId m_nextId = 1;
    std::map<TaskId, Task> m_tasks;
};
