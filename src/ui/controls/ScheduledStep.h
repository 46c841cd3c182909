#pragma once
// One delayed step of a widget on the application's clock: scheduling it again replaces the pending
// one, and it is cancelled when its owner goes, so no step runs on a widget that no longer exists.

#include "Clock.h"

#include <QObject>

#include <functional>

class ScheduledStep
{
public:
    // `owner` is the context of every step; the step holds no reference beyond it.
    explicit ScheduledStep(QObject* owner);
    ~ScheduledStep();
    ScheduledStep(const ScheduledStep&) = delete;
    ScheduledStep& operator=(const ScheduledStep&) = delete;

    // Runs `step` once after `seconds`, in place of a step still pending.
    void schedule(double seconds, std::function<void()> step);
    void cancel();
    bool isPending() const { return m_pending != 0; }

private:
    QObject* m_owner;
    Clock::TaskId m_pending = 0;
};
