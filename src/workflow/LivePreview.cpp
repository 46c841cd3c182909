/*
 * Builds and tears down the two render pools and changes the preview's state without requesting a
 * render; a caller that wants a new picture schedules it separately. The pending timers, the
 * revision and the last-rendered fields are shared with scheduling and rendering, which use them
 * to drop requests and results.
 */
#include "LivePreview.h"

#include "BorderWorkflowModel.h"

#include <QThreadPool>

LivePreview::LivePreview(BorderWorkflowModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_previewPool(std::make_unique<QThreadPool>())
    , m_livePreviewPool(std::make_unique<QThreadPool>())
{
    // Two: a render superseded while running may finish next to the newest one.
    m_livePreviewPool->setMaxThreadCount(2);
}

LivePreview::~LivePreview()
{
    // The pools' destructors wait for everything still in them.
    dropQueuedRenders();
}

void LivePreview::dropQueuedRenders()
{
    m_previewPool->clear();
    m_livePreviewPool->clear();
}

// Only publishes the crop; the overload with the interactive flag calls this, then writes the
// session store and requests the refresh.
void LivePreview::setPreviewImageContentTransform(const std::optional<ImageContentTransform>& transform)
{
    if (m_previewImageContentTransform == transform)
        return;
    m_previewImageContentTransform = transform;
    Q_EMIT previewImageContentTransformChanged(transform);
}

void LivePreview::clearPreviewSource()
{
    // A pending refresh has captured its source, so it would still render the old one after the
    // URL is emptied.
    cancelScheduledRefreshes();
    // A render cannot be interrupted; a new revision makes its result stale on arrival.
    ++m_previewRevision;
    m_previewSourcePixelMaxEdgeCache.clear();
    m_preparedPreviewSources.clear();
    setPreviewSourceURL(QUrl());
}

void LivePreview::cancelScheduledRefreshes()
{
    for (std::optional<Clock::TaskId>* item : {&m_previewRefreshWorkItem, &m_previewFinalizeWorkItem}) {
        if (*item)
            Clock::shared().cancel(**item);
        item->reset();
    }
}

void LivePreview::cancelScheduledFinalizeRefresh()
{
    if (m_previewFinalizeWorkItem)
        Clock::shared().cancel(*m_previewFinalizeWorkItem);
    m_previewFinalizeWorkItem.reset();
}

void LivePreview::dropPreviewImageEditRenderOverride()
{
    if (!m_previewImageEditRenderOverride)
        return;
    m_previewImageEditRenderOverride.reset();
    Q_EMIT previewImageEditRenderOverrideChanged(m_previewImageEditRenderOverride);
}

void LivePreview::resetPreviewImageEditSettings()
{
    if (m_previewImageEditSettings == ImageEditSettings::neutral())
        return;
    m_previewImageEditSettings = ImageEditSettings::neutral();
    Q_EMIT previewImageEditSettingsChanged(m_previewImageEditSettings);
}

bool LivePreview::showCachedPreview(const QUrl& sourceURL)
{
    m_previewContentRect = QRect();
    Q_EMIT previewContentRectChanged(m_previewContentRect);
    m_lastRenderedPreviewSignature.reset();
    m_lastRenderedPreviewQuality = PreviewRenderQuality::full;
    m_lastRenderedPreviewMaxEdge.reset();

    // The signature reads the current adjustments, crop and override, so those of the new source
    // must be set before this call.
    const PreviewSignature signature = previewSignature(sourceURL, std::nullopt);
    const PreviewCacheEntry* entry = findInPreviewCache(signature);
    if (!entry)
        return false;
    // Copied because the entry belongs to the cache, and a slot run by the signals below could
    // change it.
    const PreviewCacheEntry kept = *entry;
    applyPreviewResult(kept.original, kept.bordered, kept.contentRect);
    m_lastRenderedPreviewSignature = signature;
    m_lastRenderedPreviewQuality
        = kept.isFullQuality ? PreviewRenderQuality::full : PreviewRenderQuality::interactive;
    // With a full render kept at edge 1000, a full request at 1000 is dropped, while one at 2400
    // renders again.
    m_lastRenderedPreviewMaxEdge = kept.maxEdge;
    return true;
}
