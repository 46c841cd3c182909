/*
 * Gathers URLs and plain text from dropped data, passes each through the batch queue's extractor
 * and returns the local files in order.
 */
#include "DroppedFiles.h"

#include "BatchQueue.h"

#include <QMimeData>
#include <QSet>
#include <QVariant>

QList<QUrl> droppedFileURLs(const QMimeData* data)
{
    if (!data)
        return {};
    QList<QVariant> items;
    for (const QUrl& url : data->urls())
        items.append(QVariant::fromValue(url));
    // Appended after the URLs, so a path named by both keeps its URL entry.
    if (data->hasFormat(QStringLiteral("text/plain")))
        items.append(QVariant::fromValue(data->data(QStringLiteral("text/plain"))));

    QList<QUrl> files;
    QSet<QString> seen;
    for (const QVariant& item : std::as_const(items)) {
        const std::optional<QUrl> url = BatchQueue::extractFileURL(item);
        if (!url || !url->isLocalFile())
            continue;
        const QString path = url->toLocalFile();
        // Paths are compared as exact strings; the first occurrence wins.
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        files.append(*url);
    }
    return files;
}
