#pragma once
// A counting semaphore whose waiters are served strictly in the order they started waiting, so the
// HEIF files of a batch take their turns in the order the workers reached them. Blocks the calling
// thread; any thread.

#include <condition_variable>
#include <deque>
#include <mutex>

class AsyncSemaphore
{
public:
    explicit AsyncSemaphore(int value);
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    // Returns once the caller holds one permit.
    void acquire();
    // Gives one permit back; never blocks. The permit goes straight to the oldest waiter, if any.
    void release();

    int value() const;
    int waiterCount() const;

private:
    struct Waiter
    {
        std::condition_variable wakeUp;
        bool granted = false;
    };

    mutable std::mutex m_mutex;
    int m_value;
    std::deque<Waiter*> m_waiters; // oldest first; non-empty only while m_value is 0
};
