// Drops on the panel's drop zones: the file URLs a drag carries, taken in as a batch. The drop is
// answered at once; the files are handled afterwards. A drop on the preview is the session's.

#include "BackgroundTask.h"
#include "BatchQueue.h"
#include "BatchReportTexts.h"
#include "BorderWorkflowModel.h"
#include "DroppedFiles.h"
#include "ImageInputResolver.h"

#include <QMimeData>
#include <QPointer>
#include <QStringDecoder>
#include <QVariant>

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
