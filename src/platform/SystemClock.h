#pragma once
// Real time: the monotonic clock and Qt timers.

#include "Clock.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

class SystemClock final : public Clock
{
public:
    TimePoint now() const override;
    TaskId schedule(Duration delay, QObject* context, std::function<void()> task) override;
    void cancel(TaskId id) override;

private:
    TaskId m_nextId = 1;
    QHash<TaskId, QPointer<QTimer>> m_timers;
};
