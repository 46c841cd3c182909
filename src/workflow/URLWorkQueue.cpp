/*
 * Hands out a fixed list by moving one index under a mutex, so no position goes out twice.
 */
#include "URLWorkQueue.h"

URLWorkQueue::URLWorkQueue(QList<QUrl> urls)
    : m_urls(std::move(urls))
{
}

std::optional<QUrl> URLWorkQueue::next(qsizetype* filesLeft)
{
    std::lock_guard lock(m_mutex);
    if (filesLeft)
        *filesLeft = m_urls.size() - m_index;
    if (m_index >= m_urls.size())
        return std::nullopt;
    return m_urls.at(m_index++);
}
