#include "URLWorkQueue.h"

URLWorkQueue::URLWorkQueue(QList<QUrl> urls)
    : m_urls(std::move(urls))
{
}

std::optional<QUrl> URLWorkQueue::next()
{
    std::lock_guard lock(m_mutex);
    if (m_index >= m_urls.size())
        return std::nullopt;
    return m_urls.at(m_index++);
}

qsizetype URLWorkQueue::remaining() const
{
    std::lock_guard lock(m_mutex);
    return m_urls.size() - m_index;
}
