// Drops: the file URLs a drag carries, taken in as a batch (the panel's drop zones) or as the
// preview source (the preview). The drop is answered at once; the files are handled afterwards.

#include "BackgroundTask.h"
#include "BatchQueue.h"
#include "BatchReportTexts.h"
#include "BorderWorkflowModel.h"
#include "ImageInputResolver.h"
#include "L10n.h"

#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>
#include <QThreadPool>
#include <QVariant>

namespace {
// The local files among the items a drag carries, in the order it lists them, each path once:
// the URL list first, then a plain-text item that holds a file URL (what some programs offer).
QList<QUrl> droppedFileURLs(const QMimeData* data)
{
    if (!data)
        return {};
    QList<QVariant> items;
    for (const QUrl& url : data->urls())
        items.append(QVariant::fromValue(url));
    if (data->hasFormat(QStringLiteral("text/plain")))
        items.append(QVariant::fromValue(data->data(QStringLiteral("text/plain"))));

    QList<QUrl> files;
    QSet<QString> seen;
    for (const QVariant& item : std::as_const(items)) {
        const std::optional<QUrl> url = BatchQueue::extractFileURL(item);
        if (!url || !url->isLocalFile())
            continue;
        const QString path = url->toLocalFile();
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        files.append(*url);
    }
    return files;
}

} // namespace

std::optional<QUrl> BatchQueue::extractFileURL(const QVariant& item)
{
    if (!item.isValid() || item.isNull())
        return std::nullopt;
    if (item.metaType() == QMetaType::fromType<QByteArray>()) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = QString(decoder(item.toByteArray())).trimmed();
        if (decoder.hasError() || text.isEmpty())
            return std::nullopt;
        // Tolerant, as file managers write spaces in the plain-text form unescaped.
        const QUrl url(text);
        if (!url.isValid())
            return std::nullopt;
        return url;
    }
    if (item.metaType() == QMetaType::fromType<QUrl>())
        return item.toUrl();
    return std::nullopt;
}

bool BatchQueue::carriesDroppedFiles(const QMimeData* data)
{
    return !droppedFileURLs(data).isEmpty();
}

bool BatchQueue::processDroppedProviders(const QMimeData* data, InputProcessingTrigger trigger)
{
    // Read now: the drag's data lives only as long as the drop event.
    const QList<QUrl> urls = droppedFileURLs(data);
    if (urls.isEmpty())
        return false;
    QPointer<BatchQueue> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, urls, trigger] {
            if (self)
                self->processInputURLs(ImageInputResolver().sanitizeInputURLs(urls), trigger);
        },
        Qt::QueuedConnection);
    return true;
}

bool BorderWorkflowModel::processPreviewDroppedProviders(const QMimeData* data)
{
    const QList<QUrl> urls = droppedFileURLs(data);
    if (urls.isEmpty())
        return false;
    QPointer<BorderWorkflowModel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, urls] {
            if (!self)
                return;
            const QList<QUrl> sanitized = ImageInputResolver().sanitizeInputURLs(urls);
            struct Resolved
            {
                QList<QUrl> files;
                QList<QUrl> unreadable;
                QList<QUrl> notImages;
            };
            runInBackground(
                *QThreadPool::globalInstance(), TaskPriority::userInitiated, self,
                [sanitized] {
                    Resolved resolved;
                    resolved.files = ImageInputResolver().resolveImageFiles(
                        sanitized, &resolved.unreadable, &resolved.notImages);
                    return resolved;
                },
                [self](const Resolved& resolved) {
                    if (!resolved.files.isEmpty())
                        self->setPreviewSources(resolved.files, 0);
                    // Said also when another file of the drop is shown: the user handed them over.
                    const QString skipped = skippedInputsText(resolved.unreadable, resolved.notImages);
                    if (!skipped.isEmpty())
                        self->setStatusText(skipped);
                    else if (resolved.files.isEmpty())
                        self->setStatusText(L10n::t(L10nKey::statusNoSupportedImages));
                });
        },
        Qt::QueuedConnection);
    return true;
}
