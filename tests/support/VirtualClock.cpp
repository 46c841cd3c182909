/*
 * Keeps tasks in a map by id and runs them only inside advance(), on the caller's thread.
 */
#include "VirtualClock.h"

VirtualClock::VirtualClock()
{
    Clock::setShared(this);
}

VirtualClock::~VirtualClock()
{
    Clock::setShared(nullptr);
}

Clock::TaskId VirtualClock::schedule(Duration delay, QObject* context, std::function<void()> task)
{
    const TaskId id = m_nextId++;
    m_tasks.emplace(
        id, Task {m_now + std::max(delay, Duration::zero()), context, context != nullptr, std::move(task)});
    return id;
}

void VirtualClock::cancel(TaskId id)
{
    m_tasks.erase(id);
}

void VirtualClock::advance(Duration by)
{
    const TimePoint end = m_now + by;
    while (true) {
        auto next = m_tasks.end();
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
            // The strict comparison keeps the lowest id among equal due times, so ties run in
            // scheduling order.
            if (it->second.due <= end && (next == m_tasks.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_tasks.end())
            break;
        // Taken out of the map before it runs, so the task may itself schedule or cancel.
        Task task = std::move(next->second);
        m_tasks.erase(next);
        // Time stops at each due time: in an advance of 250 ms, a task due at 100 that schedules
        // another 100 later sees that one run at 200.
        m_now = std::max(m_now, task.due);
        if (!task.hasContext || task.context)
            task.run();
    }
    m_now = end;
}
