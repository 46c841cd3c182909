// The live-preview render off the main thread, the snapshots of other adjustments, and the cache of
// rendered previews that both fill.

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "RenderConfigurationBuilder.h"

#include <QThreadPool>

#include <functional>

namespace {

qint64 entryBytes(const BorderWorkflowModel::PreviewCacheEntry& entry)
{
    return qint64(entry.original.sizeInBytes()) + qint64(entry.bordered.sizeInBytes());
}

// Renders a snapshot of another adjustment of source on the pool, behind the live preview, and
// hands the result to done on the main thread while the model lives: none when the engine could
// not make it.
void renderSnapshotInBackground(QThreadPool& pool, QObject* model, const QUrl& source,
    const BorderConfiguration& configuration, int edge, bool preferFullResolutionSource,
    std::function<void(const std::optional<BorderProcessor::PreviewResult>&)> done)
{
    runInBackground(
        pool, TaskPriority::utility, model,
        [source, configuration, edge, preferFullResolutionSource] {
            std::optional<BorderProcessor::PreviewResult> result;
            try {
                result = BorderProcessor().makePreviewImage(
                    source, configuration, edge, preferFullResolutionSource);
            } catch (const std::exception&) {
                // The caller tells the failure from the missing result.
            }
            return result;
        },
        std::move(done));
}

} // namespace

void BorderWorkflowModel::setPreviewRenderFunction(PreviewRenderFunction render)
{
    m_previewRender = std::move(render);
}

void BorderWorkflowModel::renderPreviewAsync(const QUrl& sourceURL, const BorderConfiguration& configuration,
    const PreviewSignature& signature, qint64 revision, PreviewRenderQuality quality, int renderMaxEdge)
{
    const bool preferFullResolutionSource
        = quality == PreviewRenderQuality::full && m_previewImageEditWorkspacePresented;
    // A render cannot be interrupted: one superseded while running ends and is dropped on arrival,
    // one superseded while waiting for a thread is skipped.
    m_livePreviewStop.request_stop();
    m_livePreviewStop = std::stop_source();
    struct Rendered
    {
        std::optional<BorderProcessor::PreviewResult> result;
        QString failure;
    };
    const PreviewRenderFunction render = m_previewRender;
    runInBackground(
        *m_livePreviewPool,
        // The render the user is waiting for goes before background work.
        quality == PreviewRenderQuality::full ? TaskPriority::utility : TaskPriority::userInitiated, this,
        [render, sourceURL, configuration, renderMaxEdge, preferFullResolutionSource] {
            Rendered rendered;
            try {
                if (render) {
                    const PreviewSnapshot picture
                        = render(sourceURL, configuration, renderMaxEdge, preferFullResolutionSource);
                    rendered.result = BorderProcessor::PreviewResult {
                        picture.original, picture.bordered, picture.contentRect};
                } else {
                    rendered.result = BorderProcessor().makePreviewImage(
                        sourceURL, configuration, renderMaxEdge, preferFullResolutionSource);
                }
            } catch (const std::exception& error) {
                rendered.failure = ProcessorError::describe(error);
            }
            return rendered;
        },
        [this, signature, revision, quality, renderMaxEdge](const Rendered& rendered) {
            m_shownPreviewRevision = revision;
            if (!rendered.result) {
                clearVisiblePreview(true);
                setStatusText(L10n::t(L10nKey::statusPreviewFailedFmt).arg(rendered.failure));
                return;
            }
            const BorderProcessor::PreviewResult& result = *rendered.result;
            applyPreviewResult(result.original, result.bordered, result.contentRect);
            m_lastRenderedPreviewSignature = signature;
            m_lastRenderedPreviewQuality = quality;
            m_lastRenderedPreviewMaxEdge = renderMaxEdge;
            storeInPreviewCache(signature,
                {result.original, result.bordered, result.contentRect, quality == PreviewRenderQuality::full,
                    renderMaxEdge});
        },
        // A newer request owns the screen; a stale failure says nothing either.
        {m_livePreviewStop.get_token(), [this, revision] { return m_previewRevision == revision; }});
}

void BorderWorkflowModel::applyPreviewResult(
    const QImage& original, const QImage& bordered, const QRect& contentRect)
{
    m_previewOriginalImage = original;
    Q_EMIT previewOriginalImageChanged(original);
    m_previewBorderedImage = bordered;
    Q_EMIT previewBorderedImageChanged(bordered);
    m_previewContentRect = contentRect;
    Q_EMIT previewContentRectChanged(contentRect);
}

std::optional<BorderWorkflowModel::PreviewSnapshot> BorderWorkflowModel::cachedPreviewSnapshot(
    const ImageEditSettings& imageEditSettings, bool requireFullQuality)
{
    if (m_previewSourceURL.isEmpty())
        return std::nullopt;
    const PreviewCacheEntry* entry
        = findInPreviewCache(previewSignature(m_previewSourceURL, imageEditSettings));
    if (!entry || (requireFullQuality && !entry->isFullQuality))
        return std::nullopt;
    return PreviewSnapshot {entry->original, entry->bordered, entry->contentRect};
}

void BorderWorkflowModel::renderPreviewSnapshot(const ImageEditSettings& imageEditSettings,
    std::optional<int> maxEdge, std::function<void(std::optional<PreviewSnapshot>)> completion)
{
    if (m_previewSourceURL.isEmpty()) {
        completion(std::nullopt);
        return;
    }
    const QUrl source = m_previewSourceURL;
    const int edge = maxEdge ? *maxEdge : currentPreviewRenderEdges().full;
    const PreviewSignature signature = previewSignature(source, imageEditSettings.clamped());
    const bool preferFullResolutionSource = m_previewImageEditWorkspacePresented
        && edge
            >= previewRenderEdges(quickLookTargetMaxEdge(), currentPreviewSourcePixelMaxEdge(), true).full;
    if (const PreviewCacheEntry* entry = findInPreviewCache(signature);
        entry && entry->isFullQuality && entry->maxEdge >= edge) {
        completion(PreviewSnapshot {entry->original, entry->bordered, entry->contentRect});
        return;
    }
    // The adjustments only pick the cache entry through the signature: the render carries none.
    const BorderConfiguration configuration = RenderConfigurationBuilder::buildConfiguration(*m_settings);
    // The caller's completion may refer to what went with the model, a failure included: it is
    // dropped with the model.
    renderSnapshotInBackground(*m_previewPool, this, source, configuration, edge, preferFullResolutionSource,
        [this, signature, edge, completion = std::move(completion)](
            const std::optional<BorderProcessor::PreviewResult>& result) {
            if (!result) {
                completion(std::nullopt);
                return;
            }
            storeInPreviewCache(
                signature, {result->original, result->bordered, result->contentRect, true, edge});
            completion(PreviewSnapshot {result->original, result->bordered, result->contentRect});
        });
}

void BorderWorkflowModel::prewarmPreviewSnapshot(
    const ImageEditSettings& imageEditSettings, bool requireFullQuality)
{
    if (m_previewSourceURL.isEmpty())
        return;
    const QUrl source = m_previewSourceURL;
    const PreviewRenderEdges edges = currentPreviewRenderEdges();
    const int edge = requireFullQuality ? edges.full : edges.interactive;
    const PreviewSignature signature = previewSignature(source, imageEditSettings.clamped());
    const bool preferFullResolutionSource = m_previewImageEditWorkspacePresented && requireFullQuality;
    if (const PreviewCacheEntry* entry = findInPreviewCache(signature);
        entry && entry->maxEdge >= edge && (entry->isFullQuality || !requireFullQuality))
        return;
    if (m_previewSnapshotPrewarmTasks.contains(signature))
        return;
    m_previewSnapshotPrewarmTasks.insert(signature);

    const BorderConfiguration configuration = RenderConfigurationBuilder::buildConfiguration(*m_settings);
    // A prewarm is a guess: a failed one stores nothing, and the real request reports its own failure.
    renderSnapshotInBackground(*m_previewPool, this, source, configuration, edge, preferFullResolutionSource,
        [this, source, signature, edge, requireFullQuality](
            const std::optional<BorderProcessor::PreviewResult>& result) {
            m_previewSnapshotPrewarmTasks.remove(signature);
            // The user may have moved on to another image meanwhile.
            if (result && m_previewSourceURL.path() == source.path()) {
                storeInPreviewCache(signature,
                    {result->original, result->bordered, result->contentRect, requireFullQuality, edge});
            }
        });
}

void BorderWorkflowModel::waitForPreviewRenders()
{
    m_livePreviewPool->waitForDone();
    m_previewPool->waitForDone();
}

void BorderWorkflowModel::setPreviewCacheByteBudget(qint64 bytes)
{
    m_previewCacheByteBudget = std::max<qint64>(bytes, 0);
    trimPreviewCache();
}

void BorderWorkflowModel::storeInPreviewCache(
    const PreviewSignature& signature, const PreviewCacheEntry& entry)
{
    auto existing = m_previewCache.find(signature);
    if (existing != m_previewCache.end()) {
        m_previewCacheBytes -= entryBytes(existing->entry);
        m_previewCacheRecency.erase(existing->recency);
        m_previewCache.erase(existing);
    }
    m_previewCacheRecency.push_back(signature);
    m_previewCache.insert(signature, CachedPreview {entry, std::prev(m_previewCacheRecency.end())});
    m_previewCacheBytes += entryBytes(entry);
    trimPreviewCache();
}

const BorderWorkflowModel::PreviewCacheEntry* BorderWorkflowModel::findInPreviewCache(
    const PreviewSignature& signature)
{
    auto found = m_previewCache.find(signature);
    if (found == m_previewCache.end())
        return nullptr;
    m_previewCacheRecency.splice(m_previewCacheRecency.end(), m_previewCacheRecency, found->recency);
    return &found->entry;
}

void BorderWorkflowModel::trimPreviewCache()
{
    // Every slider step is a new signature; without a bound the cache would keep each of them.
    // The picture on screen stays: navigation and Quick Look rely on finding it.
    auto candidate = m_previewCacheRecency.begin();
    while (m_previewCacheBytes > m_previewCacheByteBudget && candidate != m_previewCacheRecency.end()) {
        if (m_lastRenderedPreviewSignature && *candidate == *m_lastRenderedPreviewSignature) {
            ++candidate;
            continue;
        }
        const auto found = m_previewCache.find(*candidate);
        m_previewCacheBytes -= entryBytes(found->entry);
        m_previewCache.erase(found);
        candidate = m_previewCacheRecency.erase(candidate);
    }
}
