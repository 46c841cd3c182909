// The live-preview render off the main thread, the snapshots of other adjustments, and the cache of
// rendered previews that both fill.

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "LivePreview.h"
#include "RenderConfigurationBuilder.h"

#include <QThreadPool>

#include <functional>

namespace {

// Renders a snapshot of another adjustment of source on the pool, behind the live preview, and
// hands the result to done on the main thread while `owner` lives: none when the engine could
// not make it.
void renderSnapshotInBackground(QThreadPool& pool, QObject* owner, const QUrl& source,
    const BorderConfiguration& configuration, int edge, bool preferFullResolutionSource,
    std::function<void(const std::optional<BorderProcessor::PreviewResult>&)> done)
{
    runInBackground(
        pool, TaskPriority::utility, owner,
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

void LivePreview::setPreviewRenderFunction(PreviewRenderFunction render)
{
    m_previewRender = std::move(render);
}

void LivePreview::renderPreviewAsync(const QUrl& sourceURL, const BorderConfiguration& configuration,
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
                m_model.setStatusText(L10n::t(L10nKey::statusPreviewFailedFmt).arg(rendered.failure));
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

void LivePreview::preparePreviewSource(const QUrl& sourceURL, PreviewRenderQuality quality, int renderMaxEdge)
{
    // A render function of the caller's own reads nothing the engine could decode ahead.
    if (m_previewRender)
        return;
    const bool workspace = m_previewImageEditWorkspacePresented;
    const bool full = quality == PreviewRenderQuality::full;
    QList<PreparedPreviewSource> wanted {{sourceURL, renderMaxEdge, full && workspace}};
    // A photo shown in the panel is soon dragged over: its small decode is made beside the full
    // one, so the first move of a slider does not wait for the decoder. The editor's interactive
    // edge is a large decode of its own, made only when asked for.
    if (full && !workspace)
        wanted.append({sourceURL,
            previewRenderEdges(quickLookTargetMaxEdge(), std::nullopt, false).interactive, false});
    if (!m_preparedPreviewSources.isEmpty() && m_preparedPreviewSources.first().url != sourceURL)
        m_preparedPreviewSources.clear();
    for (const PreparedPreviewSource& prepared : wanted) {
        if (m_preparedPreviewSources.contains(prepared))
            continue;
        m_preparedPreviewSources.append(prepared);
        // The render this serves waits behind its debounce; the decode need not.
        runInBackground(
            *m_previewPool, full ? TaskPriority::utility : TaskPriority::userInitiated, [prepared] {
                BorderProcessor().preparePreviewSource(
                    prepared.url, prepared.maxEdge, prepared.fullResolution);
            });
    }
}

void LivePreview::applyPreviewResult(const QImage& original, const QImage& bordered, const QRect& contentRect)
{
    m_previewOriginalImage = original;
    Q_EMIT previewOriginalImageChanged(original);
    m_previewBorderedImage = bordered;
    Q_EMIT previewBorderedImageChanged(bordered);
    m_previewContentRect = contentRect;
    Q_EMIT previewContentRectChanged(contentRect);
}

std::optional<LivePreview::PreviewSnapshot> LivePreview::cachedPreviewSnapshot(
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

void LivePreview::renderPreviewSnapshot(const ImageEditSettings& imageEditSettings,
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
    const BorderConfiguration configuration
        = RenderConfigurationBuilder::buildConfiguration(m_model.settings());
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

void LivePreview::prewarmPreviewSnapshot(const ImageEditSettings& imageEditSettings, bool requireFullQuality)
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
    if (!beginPreviewSnapshotPrewarm(signature))
        return;

    const BorderConfiguration configuration
        = RenderConfigurationBuilder::buildConfiguration(m_model.settings());
    // A prewarm is a guess: a failed one stores nothing, and the real request reports its own failure.
    renderSnapshotInBackground(*m_previewPool, this, source, configuration, edge, preferFullResolutionSource,
        [this, source, signature, edge, requireFullQuality](
            const std::optional<BorderProcessor::PreviewResult>& result) {
            endPreviewSnapshotPrewarm(signature);
            // The user may have moved on to another image meanwhile.
            if (result && m_previewSourceURL.path() == source.path()) {
                storeInPreviewCache(signature,
                    {result->original, result->bordered, result->contentRect, requireFullQuality, edge});
            }
        });
}

bool LivePreview::beginPreviewSnapshotPrewarm(const PreviewSignature& signature)
{
    if (m_previewSnapshotPrewarmTasks.contains(signature))
        return false;
    m_previewSnapshotPrewarmTasks.insert(signature);
    return true;
}

void LivePreview::endPreviewSnapshotPrewarm(const PreviewSignature& signature)
{
    m_previewSnapshotPrewarmTasks.remove(signature);
}

void LivePreview::waitForPreviewRenders()
{
    m_livePreviewPool->waitForDone();
    m_previewPool->waitForDone();
}

void LivePreview::setPreviewCacheByteBudget(qint64 bytes)
{
    m_previewCache.setByteBudget(bytes, m_lastRenderedPreviewSignature);
}

void LivePreview::storeInPreviewCache(const PreviewSignature& signature, const PreviewCacheEntry& entry)
{
    m_previewCache.store(signature, entry, m_lastRenderedPreviewSignature);
}

const LivePreview::PreviewCacheEntry* LivePreview::findInPreviewCache(const PreviewSignature& signature)
{
    return m_previewCache.find(signature);
}
