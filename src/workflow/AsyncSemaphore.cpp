#include "AsyncSemaphore.h"

AsyncSemaphore::AsyncSemaphore(int value)
    : m_value(value)
{
}

void AsyncSemaphore::acquire()
{
    std::unique_lock lock(m_mutex);
    if (m_value > 0) {
        --m_value;
        return;
    }
    // One condition variable per waiter: a shared one would let any woken thread take the permit,
    // and the order of arrival would be lost.
    Waiter waiter;
    m_waiters.push_back(&waiter);
    waiter.wakeUp.wait(lock, [&waiter] { return waiter.granted; });
}

void AsyncSemaphore::release()
{
    std::lock_guard lock(m_mutex);
    if (m_waiters.empty()) {
        ++m_value;
        return;
    }
    Waiter* oldest = m_waiters.front();
    m_waiters.pop_front();
    // Notify while still holding the lock: the waiter lives on its own stack and may not return
    // (and destroy its condition variable) before we are done with it.
    oldest->granted = true;
    oldest->wakeUp.notify_one();
}

int AsyncSemaphore::value() const
{
    std::lock_guard lock(m_mutex);
    return m_value;
}

int AsyncSemaphore::waiterCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_waiters.size());
}
