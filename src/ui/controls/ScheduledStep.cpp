#include "ScheduledStep.h"

ScheduledStep::ScheduledStep(QObject* owner)
    : m_owner(owner)
{
}

ScheduledStep::~ScheduledStep()
{
    cancel();
}

void ScheduledStep::schedule(double delay, std::function<void()> step)
{
    cancel();
    // The clock drops the task with its owner; the step itself lives in the owner, so `this` is
    // alive whenever the task runs.
    m_pending = Clock::shared().schedule(::seconds(delay), m_owner, [this, step = std::move(step)] {
        m_pending = 0;
        step();
    });
}

void ScheduledStep::cancel()
{
    if (m_pending != 0)
        Clock::shared().cancel(std::exchange(m_pending, 0));
}
