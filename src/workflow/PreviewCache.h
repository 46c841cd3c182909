#pragma once
// The rendered previews kept for their signatures: bounded in bytes, the least recently used go
// first. A plain value; the live preview owns one on the main thread.

#include "PreviewSignature.h"

#include <QHash>
#include <QImage>
#include <QRect>

#include <list>
#include <optional>

class PreviewCache
{
public:
    // A render kept for its signature, with how it was made.
    struct Entry
    {
        QImage original;
        QImage bordered;
        QRect contentRect;
        bool isFullQuality = true; // not an interactive render
        int maxEdge = 0; // the long-edge bound it was rendered with
    };

    // The default memory budget: a few dozen full renders of a large screen.
    static constexpr qint64 defaultByteBudget = qint64(256) * 1024 * 1024;

    // Keeps `entry` as the most recently used, in place of one kept under the same signature, then
    // trims to the budget; `keep` (the picture on screen) is never evicted.
    void store(const PreviewSignature& signature, const Entry& entry,
        const std::optional<PreviewSignature>& keep = std::nullopt);
    // The entry kept under the signature, now the most recently used; null when none is. The
    // pointer holds until the next store or trim.
    const Entry* find(const PreviewSignature& signature);

    qint64 byteBudget() const { return m_byteBudget; }
    // A negative budget is none; the cache trims to it at once, never evicting `keep`.
    void setByteBudget(qint64 bytes, const std::optional<PreviewSignature>& keep = std::nullopt);
    // The pixel bytes of the images kept.
    qint64 byteCount() const { return m_bytes; }
    int entryCount() const { return int(m_entries.size()); }

private:
    struct Kept
    {
        Entry entry;
        std::list<PreviewSignature>::iterator recency;
    };
    void trim(const std::optional<PreviewSignature>& keep);

    QHash<PreviewSignature, Kept> m_entries;
    std::list<PreviewSignature> m_recency; // least recently used first
    qint64 m_bytes = 0;
    qint64 m_byteBudget = defaultByteBudget;
};
