#include "PreviewSourceCache.h"

#include <QFileInfo>

PreviewSourceCache::Key PreviewSourceCache::Key::forFile(const QString& path, int edge, bool fullResolution)
{
    const QFileInfo info(path);
    return {
        info.absoluteFilePath(), info.exists() ? info.size() : -1, info.lastModified(), edge, fullResolution};
}

PreviewSourceCache& PreviewSourceCache::shared()
{
    static PreviewSourceCache cache;
    return cache;
}

std::optional<EngineImage> PreviewSourceCache::find(const Key& key)
{
    if (key.size < 0)
        return std::nullopt;
    QMutexLocker locker(&m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->key == key) {
            m_entries.splice(m_entries.begin(), m_entries, it);
            return m_entries.front().image;
        }
    }
    return std::nullopt;
}

void PreviewSourceCache::insert(const Key& key, const EngineImage& image)
{
    if (key.size < 0)
        return;
    const qint64 bytes
        = qint64(image.width()) * image.height() * image.pixels.bands() * (image.isDeep() ? 2 : 1);
    if (bytes > budgetBytes / 2)
        return; // a picture this large would push out everything else
    QMutexLocker locker(&m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->key == key) {
            m_bytes -= it->bytes;
            m_entries.erase(it);
            break;
        }
    }
    m_entries.push_front({key, image, bytes});
    m_bytes += bytes;
    while (m_bytes > budgetBytes && m_entries.size() > 1) {
        m_bytes -= m_entries.back().bytes;
        m_entries.pop_back();
    }
}

void PreviewSourceCache::clear()
{
    QMutexLocker locker(&m_lock);
    m_entries.clear();
    m_bytes = 0;
}
