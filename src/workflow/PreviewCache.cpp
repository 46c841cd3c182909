/*
 * Pairs a hash of renders with a list of their signatures in order of use, each hash entry holding
 * its list position, so that lookups reorder without a search and trimming evicts from the front.
 */
#include "PreviewCache.h"

#include <algorithm>
#include <iterator>

namespace {

qint64 entryBytes(const PreviewCache::Entry& entry)
{
    return qint64(entry.original.sizeInBytes()) + qint64(entry.bordered.sizeInBytes());
}

} // namespace

void PreviewCache::setByteBudget(qint64 bytes, const std::optional<PreviewSignature>& keep)
{
    m_byteBudget = std::max<qint64>(bytes, 0);
    trim(keep);
}

void PreviewCache::store(
    const PreviewSignature& signature, const Entry& entry, const std::optional<PreviewSignature>& keep)
{
    auto existing = m_entries.find(signature);
    if (existing != m_entries.end()) {
        // Measured before the erase, while the replaced images still exist.
        m_bytes -= entryBytes(existing->entry);
        m_recency.erase(existing->recency);
        m_entries.erase(existing);
    }
    m_recency.push_back(signature);
    m_entries.insert(signature, Kept {entry, std::prev(m_recency.end())});
    m_bytes += entryBytes(entry);
    // An entry larger than the whole budget is evicted again here unless it is the one to keep.
    trim(keep);
}

const PreviewCache::Entry* PreviewCache::find(const PreviewSignature& signature)
{
    auto found = m_entries.find(signature);
    if (found == m_entries.end())
        return nullptr;
    // Relinks the node without copying it, so the iterator stored in the entry stays valid.
    m_recency.splice(m_recency.end(), m_recency, found->recency);
    return &found->entry;
}

void PreviewCache::trim(const std::optional<PreviewSignature>& keep)
{
    // Every slider step is a new signature; without a bound the cache would keep each of them.
    // The picture on screen stays: navigation and Quick Look rely on finding it.
    auto candidate = m_recency.begin();
    // With a budget of 100 and three entries of 40 bytes, one eviction leaves 80 and ends the
    // loop; a kept picture alone may exceed the budget.
    while (m_bytes > m_byteBudget && candidate != m_recency.end()) {
        if (keep && *candidate == *keep) {
            ++candidate;
            continue;
        }
        const auto found = m_entries.find(*candidate);
        m_bytes -= entryBytes(found->entry);
        m_entries.erase(found);
        candidate = m_recency.erase(candidate);
    }
}
