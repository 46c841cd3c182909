#pragma once
// Time that moves only when a test says so. Installs itself as the shared clock while it lives.

#include "Clock.h"

#include <QPointer>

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
    int pendingTaskCount() const { return int(m_tasks.size()); }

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
