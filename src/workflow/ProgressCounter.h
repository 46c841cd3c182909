#pragma once
// The running count of output files a batch has written, reported to one callback. Any thread.

#include <QtGlobal>

#include <functional>
#include <mutex>

class ProgressCounter
{
public:
    // Called with the new total; one call at a time, from whichever worker thread added to it.
    using Callback = std::function<void(qint64 total)>;

    explicit ProgressCounter(Callback onProgress = {});
    ProgressCounter(const ProgressCounter&) = delete;
    ProgressCounter& operator=(const ProgressCounter&) = delete;

    // Adds the count and reports the new total; a count of 0 reports nothing.
    void add(qint64 count);
    qint64 value() const;

private:
    mutable std::mutex m_mutex;
    qint64 m_value = 0;
    const Callback m_onProgress;
};
