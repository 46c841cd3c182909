#include "ProgressCounter.h"

ProgressCounter::ProgressCounter(Callback onProgress)
    : m_onProgress(std::move(onProgress))
{
}

void ProgressCounter::add(qint64 count)
{
    if (count == 0)
        return;
    std::lock_guard lock(m_mutex);
    m_value += count;
    // Reported under the lock, so the totals reach the callback rising and never out of order.
    if (m_onProgress)
        m_onProgress(m_value);
}

qint64 ProgressCounter::value() const
{
    std::lock_guard lock(m_mutex);
    return m_value;
}
