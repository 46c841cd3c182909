#include "PreviewSourceCache.h"

#include <QFileInfo>

#include <exception>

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
    return findLocked(key);
}

std::optional<EngineImage> PreviewSourceCache::findLocked(const Key& key)
{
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
    QMutexLocker locker(&m_lock);
    insertLocked(key, image);
}

void PreviewSourceCache::insertLocked(const Key& key, const EngineImage& image)
{
    const qint64 bytes
        = qint64(image.width()) * image.height() * image.pixels.bands() * (image.isDeep() ? 2 : 1);
    if (!keeps(bytes))
        return;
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

EngineImage PreviewSourceCache::findOrLoad(const Key& key, const std::function<EngineImage()>& load)
{
    if (key.size < 0)
        return load();
    QMutexLocker locker(&m_lock);
    while (true) {
        if (std::optional<EngineImage> cached = findLocked(key))
            return *cached;
        if (!m_loading.contains(key))
            break;
        m_loaded.wait(&m_lock);
    }
    m_loading.append(key);
    locker.unlock();
    std::optional<EngineImage> image;
    std::exception_ptr failure;
    try {
        image = load();
    } catch (...) {
        failure = std::current_exception();
    }
    locker.relock();
    if (image)
        insertLocked(key, *image);
    m_loading.removeOne(key);
    m_loaded.wakeAll();
    locker.unlock();
    if (failure)
        std::rethrow_exception(failure);
    return *image;
}

namespace {
constexpr std::size_t keptSources = 8;

PreviewSourceCache::Key fileOnly(PreviewSourceCache::Key key)
{
    key.edge = 0;
    key.fullResolution = false;
    return key;
}
} // namespace

std::optional<SourceInfo> PreviewSourceCache::findSource(const Key& key)
{
    if (key.size < 0)
        return std::nullopt;
    const Key file = fileOnly(key);
    QMutexLocker locker(&m_lock);
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
        if (it->first == file) {
            m_sources.splice(m_sources.begin(), m_sources, it);
            return m_sources.front().second;
        }
    }
    return std::nullopt;
}

void PreviewSourceCache::insertSource(const Key& key, const SourceInfo& source)
{
    if (key.size < 0 || !source.readable)
        return;
    const Key file = fileOnly(key);
    QMutexLocker locker(&m_lock);
    m_sources.remove_if([&file](const std::pair<Key, SourceInfo>& kept) { return kept.first == file; });
    m_sources.emplace_front(file, source);
    if (m_sources.size() > keptSources)
        m_sources.pop_back();
}

void PreviewSourceCache::clear()
{
    QMutexLocker locker(&m_lock);
    m_entries.clear();
    m_bytes = 0;
    m_sources.clear();
}
