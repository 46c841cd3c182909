#pragma once
// The reduced pictures the last preview renders decoded. Following a slider renders the same photo
// again and again; decoding a 24-megapixel JPEG costs most of a render, so the reduced decode is kept
// for the next one. Entries are keyed by the file's identity (path, size, modification time) and
// the reduced size, so a changed file is decoded afresh; the cache holds at most a few tens of
// megabytes. Thread-safe.

#include "EngineImage.h"
#include "SourceInfo.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <list>
#include <optional>

class PreviewSourceCache
{
public:
    struct Key
    {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        int edge = 0;
        bool fullResolution = false;

        // Reads the file's size and modification time now.
        static Key forFile(const QString& path, int edge, bool fullResolution);
        friend bool operator==(const Key&, const Key&) = default;
    };

    static PreviewSourceCache& shared();

    std::optional<EngineImage> find(const Key& key);
    // The kept picture, else the one `load` makes (in memory), which is kept. A file is decoded once
    // for a key: a caller that comes while another one's `load` runs waits for its picture. What
    // `load` throws reaches its own caller only; a waiting caller then loads for itself.
    EngineImage findOrLoad(const Key& key, const std::function<EngineImage()>& load);
    // The header a render read of the file the key names (its edge and decode aside): the renders
    // that follow a slider read the same file again and again, and finding its loader among all
    // of libvips's costs as much as a small render's pixels.
    std::optional<SourceInfo> findSource(const Key& key);
    // Only a readable source is kept.
    void insertSource(const Key& key, const SourceInfo& source);
    void clear();

    static constexpr qint64 budgetBytes = 96LL * 1024 * 1024;
    // Whether a picture of this many bytes is kept at all: a larger one would push out everything
    // else.
    static constexpr bool keeps(qint64 bytes) { return bytes <= budgetBytes / 2; }
    // What a picture of these measures takes in memory.
    static constexpr qint64 pictureBytes(qint64 width, qint64 height, int bands, bool deep)
    {
        return width * height * bands * (deep ? 2 : 1);
    }

private:
    struct Entry
    {
        Key key;
        EngineImage image;
        qint64 bytes;
    };
    std::optional<EngineImage> findLocked(const Key& key);
    // `image` must hold its pixels in memory.
    void insertLocked(const Key& key, const EngineImage& image);

    QMutex m_lock;
    std::list<Entry> m_entries; // most recently used first
    qint64 m_bytes = 0;
    QList<Key> m_loading; // keys whose picture a caller is decoding now
    std::list<std::pair<Key, SourceInfo>> m_sources; // most recently used first, a few
    QWaitCondition m_loaded;
};
