#pragma once
// The files of one batch still to be rendered, handed out one at a time, in batch order, to
// whichever worker asks first. Any thread.

#include <QList>
#include <QUrl>

#include <mutex>
#include <optional>

class URLWorkQueue
{
public:
    explicit URLWorkQueue(QList<QUrl> urls);
    URLWorkQueue(const URLWorkQueue&) = delete;
    URLWorkQueue& operator=(const URLWorkQueue&) = delete;

    // The next file, or none once every file has been handed out. filesLeft, when given, gets how
    // many files were still to be handed out with this one included, read together with it: asked
    // for afterwards, faster workers could already have emptied the queue.
    std::optional<QUrl> next(qsizetype* filesLeft = nullptr);

private:
    std::mutex m_mutex;
    const QList<QUrl> m_urls;
    qsizetype m_index = 0;
};
