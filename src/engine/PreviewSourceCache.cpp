/*
 * Keeps decoded pictures and file headers in two most-recently-used lists, both guarded by one
 * mutex. Pictures are bounded by their total bytes, headers by their number. A picture request
 * looks in the list first, then waits if the same key is being decoded, and otherwise decodes with
 * the mutex released and stores the result. The methods ending in Locked rely on their caller
 * holding the mutex.
 */
#include "PreviewSourceCache.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {
constexpr std::size_t keptSources = 8;

// A header is the same at any reduced size, so clearing these two fields lets one kept header
// serve renders of every size.
PreviewSourceCache::Key fileOnly(PreviewSourceCache::Key key)
{
    key.edge = 0;
    key.fullResolution = false;
    return key;
}

// Moves the first element of a most-recently-used list that `matches` to its front; false when none
// does.
template <typename List, typename Matches>
bool moveToFront(List& list, Matches matches)
{
    const auto found = std::find_if(list.begin(), list.end(), matches);
    if (found == list.end())
        return false;
    // Splicing relinks the node, so no picture is copied.
    list.splice(list.begin(), list, found);
    return true;
}
} // namespace

PreviewSourceCache::Key PreviewSourceCache::Key::forFile(const QString& path, int edge, bool fullResolution)
{
    const QFileInfo info(path);
    // A missing file gets size -1, which the lookups take as "do not cache".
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
    if (!moveToFront(m_entries, [&key](const Entry& entry) { return entry.key == key; }))
        return std::nullopt;
    return m_entries.front().image;
}

void PreviewSourceCache::insertLocked(const Key& key, const EngineImage& image)
{
    const qint64 bytes = pictureBytes(image.width(), image.height(), image.pixels.bands(), image.isDeep());
    // The limit is 50,331,648 bytes: 4000 x 3000 RGB is kept at 8 bits (36,000,000) but not at 16
    // (72,000,000).
    if (!keeps(bytes))
        return;
    // The old entry's bytes come off first, so m_bytes stays the sum over the list.
    if (moveToFront(m_entries, [&key](const Entry& entry) { return entry.key == key; })) {
        m_bytes -= m_entries.front().bytes;
        m_entries.pop_front();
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
    // Checked again after each wake, because wakeAll also rouses callers waiting for other keys,
    // and a finished load may have left nothing in the list.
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
        // Held back until the key has left m_loading; otherwise callers waiting for it would never
        // stop.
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

std::optional<SourceInfo> PreviewSourceCache::findSource(const Key& key)
{
    if (key.size < 0)
        return std::nullopt;
    const Key file = fileOnly(key);
    QMutexLocker locker(&m_lock);
    if (!moveToFront(
            m_sources, [&file](const std::pair<Key, SourceInfo>& kept) { return kept.first == file; }))
        return std::nullopt;
    return m_sources.front().second;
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
    // m_loading is left alone: a load still running removes its own key, and may store its picture
    // after this.
    QMutexLocker locker(&m_lock);
    m_entries.clear();
    m_bytes = 0;
    m_sources.clear();
}
