#pragma once
// The live preview: the source on screen, its adjustments and crop, the framed and unframed
// pictures, when and at which size they render, and the kept renders. A part of the model, on the
// main thread.

#include "BorderConfiguration.h"
#include "Clock.h"
#include "ImageContentTransform.h"
#include "ImageEditSettings.h"
#include "PreviewCache.h"
#include "PreviewSignature.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class BorderWorkflowModel;
class QThreadPool;

class LivePreview : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<ImageContentTransform> previewImageContentTransform READ
            previewImageContentTransform NOTIFY previewImageContentTransformChanged)
    Q_PROPERTY(QUrl previewSourceURL READ previewSourceURL NOTIFY previewSourceURLChanged)
    Q_PROPERTY(QImage previewOriginalImage READ previewOriginalImage NOTIFY previewOriginalImageChanged)
    Q_PROPERTY(QImage previewBorderedImage READ previewBorderedImage NOTIFY previewBorderedImageChanged)
    Q_PROPERTY(QRect previewContentRect READ previewContentRect NOTIFY previewContentRectChanged)
    Q_PROPERTY(bool previewImageEditWorkspacePresented READ previewImageEditWorkspacePresented NOTIFY
            previewImageEditWorkspacePresentedChanged)
    Q_PROPERTY(bool previewImageEditComparePresented READ previewImageEditComparePresented WRITE
            setPreviewImageEditComparePresented NOTIFY previewImageEditComparePresentedChanged)
    Q_PROPERTY(ImageEditSettings previewImageEditSettings READ previewImageEditSettings NOTIFY
            previewImageEditSettingsChanged)
    Q_PROPERTY(std::optional<ImageEditSettings> previewImageEditRenderOverride READ
            previewImageEditRenderOverride NOTIFY previewImageEditRenderOverrideChanged)

public:
    // How a live-preview render is made: small and soon while the user drags, or at the full edge.
    enum class PreviewRenderQuality { interactive, full };
    Q_ENUM(PreviewRenderQuality)

    // One rendered preview: the adjusted photo without frame, the framed picture, and where the photo
    // lies in the framed picture.
    struct PreviewSnapshot
    {
        QImage original;
        QImage bordered;
        QRect contentRect;
    };

    // A render kept for its signature, with how it was made.
    using PreviewCacheEntry = PreviewCache::Entry;

    // The two long-edge bounds of a preview render.
    struct PreviewRenderEdges
    {
        int full = 1000;
        int interactive = 460;
    };

    // The default memory budget of the preview cache: a few dozen full renders of a large screen.
    static constexpr qint64 defaultPreviewCacheByteBudget = PreviewCache::defaultByteBudget;

    // The engine call of the live preview (the engine's own by default); called off the main thread,
    // throws ProcessorError.
    using PreviewRenderFunction = std::function<PreviewSnapshot(
        const QUrl& source, const BorderConfiguration&, int maxEdge, bool preferFullResolutionSource)>;

    explicit LivePreview(BorderWorkflowModel& model, QObject* parent = nullptr);
    // Quitting waits for the renders already running, never for queued ones whose result nobody
    // would see.
    ~LivePreview() override;
    // Drops the renders still waiting in its pools; the running ones finish. Quitting does this
    // first, so no queued render starts while the batch thread is waited for.
    void dropQueuedRenders();

    std::optional<ImageContentTransform> previewImageContentTransform() const
    {
        return m_previewImageContentTransform;
    }
    void setPreviewImageContentTransform(const std::optional<ImageContentTransform>& transform);
    // The crop tool's entry: a crop within 0.0001 of none is none, zoom 1...4 and offsets -1...1;
    // a change goes to the selected preview image. Always requests a refresh.
    void setPreviewImageContentTransform(
        const std::optional<ImageContentTransform>& transform, bool interactive);

    QUrl previewSourceURL() const { return m_previewSourceURL; } // empty: no preview source
    void setPreviewSourceURL(const QUrl& url);
    QImage previewOriginalImage() const { return m_previewOriginalImage; } // null: none
    QImage previewBorderedImage() const { return m_previewBorderedImage; } // null: none
    QRect previewContentRect() const { return m_previewContentRect; }
    bool previewImageEditWorkspacePresented() const { return m_previewImageEditWorkspacePresented; }
    void setPreviewImageEditWorkspacePresented(bool presented);
    // Whether the open editor shows its before picture: while it does, restoring a session item
    // does not keep the old picture on screen. Only the panel writes it.
    bool previewImageEditComparePresented() const { return m_previewImageEditComparePresented; }
    void setPreviewImageEditComparePresented(bool presented);
    ImageEditSettings previewImageEditSettings() const { return m_previewImageEditSettings; }
    // Clamps; a change goes to the selected preview image. Always requests a refresh.
    void setPreviewImageEditSettings(const ImageEditSettings& settings, bool interactive);
    std::optional<ImageEditSettings> previewImageEditRenderOverride() const
    {
        return m_previewImageEditRenderOverride;
    }
    // Renders the preview with these adjustments instead of the stored ones (the editor's "before"
    // picture); none ends it. Only a change requests a refresh.
    void setPreviewImageEditRenderOverride(const std::optional<ImageEditSettings>& settings);

    // Asks for a render of the current source and look after a short debounce; dropped when that
    // picture is already on screen at a sufficient edge.
    void schedulePreviewRefresh(bool interactive);
    // For continuous gestures: a small render at once and a full one 0.2 s after the last call.
    void scheduleInteractivePreviewRefresh(bool finalizeFullQuality);
    void clearVisiblePreview(bool resetRenderedState);
    // After the panel has been idle: pending refreshes and the Quick Look copy go, the unframed
    // picture is dropped (and with dropPreview the framed one too), free memory returns to the
    // system. The preview cache and the extracted colours stay.
    void releaseIdleMemory(bool dropPreview);
    PreviewSignature previewSignature(
        const QUrl& sourceURL, const std::optional<ImageEditSettings>& imageEditSettingsOverride) const;
    qint64 previewRevision() const { return m_previewRevision; }
    // When a refresh was last asked for: the look is being worked on, and the main thread with it.
    Clock::TimePoint lastPreviewRefreshRequestAt() const { return m_lastPreviewRefreshRequestAt; }
    std::optional<PreviewSignature> lastRenderedPreviewSignature() const
    {
        return m_lastRenderedPreviewSignature;
    }
    PreviewRenderQuality lastRenderedPreviewQuality() const { return m_lastRenderedPreviewQuality; }
    std::optional<int> lastRenderedPreviewMaxEdge() const { return m_lastRenderedPreviewMaxEdge; }

    // The edges of the next render: from the screen, the source's size and the editor's state.
    PreviewRenderEdges currentPreviewRenderEdges();
    static PreviewRenderEdges previewRenderEdges(
        int quickLookTargetMaxEdge, std::optional<int> sourcePixelMaxEdge, bool workspacePresented);
    // The long side of the screen's visible area in device pixels, with some headroom, 1400...5200.
    int quickLookTargetMaxEdge() const;
    // The preview source's long edge in pixels, read from the file's header once per path.
    std::optional<int> currentPreviewSourcePixelMaxEdge();

    // A kept render of the current source and look with these adjustments.
    std::optional<PreviewSnapshot> cachedPreviewSnapshot(
        const ImageEditSettings& imageEditSettings, bool requireFullQuality);
    // The same, rendered in the background when not kept; `completion` runs on the main thread,
    // and not at all when the model is gone first.
    void renderPreviewSnapshot(const ImageEditSettings& imageEditSettings, std::optional<int> maxEdge,
        std::function<void(std::optional<PreviewSnapshot>)> completion);
    // Renders that snapshot into the cache ahead of need (the editor's comparison picture), once per
    // signature at a time; a result for an image no longer shown is dropped.
    void prewarmPreviewSnapshot(const ImageEditSettings& imageEditSettings, bool requireFullQuality);
    // Signatures whose prewarm render is running: none is rendered twice at once. Begin answers
    // false when one already runs for the signature.
    const QSet<PreviewSignature>& previewSnapshotPrewarmTasks() const
    {
        return m_previewSnapshotPrewarmTasks;
    }
    bool beginPreviewSnapshotPrewarm(const PreviewSignature& signature);
    void endPreviewSnapshotPrewarm(const PreviewSignature& signature);

    // The preview cache is bounded in bytes; the least recently used renders go first, never the
    // one on screen.
    qint64 previewCacheByteBudget() const { return m_previewCache.byteBudget(); }
    void setPreviewCacheByteBudget(qint64 bytes);
    qint64 previewCacheByteCount() const { return m_previewCache.byteCount(); }
    int previewCacheEntryCount() const { return m_previewCache.entryCount(); }
    void storeInPreviewCache(const PreviewSignature& signature, const PreviewCacheEntry& entry);
    // Also makes the entry the most recently used.
    const PreviewCacheEntry* findInPreviewCache(const PreviewSignature& signature);
    // Blocks until the renders already started have ended; their results still arrive through the
    // event loop. For an orderly quit and for tests.
    void waitForPreviewRenders();

    void setPreviewRenderFunction(PreviewRenderFunction render);
    // The pool of snapshot renders and of the copies made from the preview (share, Quick Look,
    // clipboard): behind the live render, whose threads are its own.
    QThreadPool& previewPool() const { return *m_previewPool; }

    // For a source that goes: the pending refreshes go, a render still running is stale on
    // arrival, the sources' sizes are read again, and the source is none.
    void clearPreviewSource();
    // The full render due after a gesture does not come.
    void cancelScheduledFinalizeRefresh();
    // Ends the render override without a refresh: the caller asks for one.
    void dropPreviewImageEditRenderOverride();
    // Neutral adjustments, published but not written to the session item (it is new or gone).
    void resetPreviewImageEditSettings();
    // For a newly selected source: forgets what was rendered and shows a kept render of its
    // current look at once; false when none is kept.
    bool showCachedPreview(const QUrl& sourceURL);

Q_SIGNALS:
    void previewImageContentTransformChanged(const std::optional<ImageContentTransform>& value);
    void previewSourceURLChanged(const QUrl& url);
    void previewOriginalImageChanged(const QImage& image);
    void previewBorderedImageChanged(const QImage& image);
    void previewContentRectChanged(const QRect& rect);
    void previewImageEditWorkspacePresentedChanged(bool presented);
    void previewImageEditComparePresentedChanged(bool presented);
    void previewImageEditSettingsChanged(const ImageEditSettings& settings);
    void previewImageEditRenderOverrideChanged(const std::optional<ImageEditSettings>& settings);

private:
    void cancelScheduledRefreshes();
    void renderPreviewAsync(const QUrl& sourceURL, const BorderConfiguration& configuration,
        const PreviewSignature& signature, qint64 revision, PreviewRenderQuality quality, int renderMaxEdge);
    void applyPreviewResult(const QImage& original, const QImage& bordered, const QRect& contentRect);
    void preparePreviewSource(const QUrl& sourceURL, PreviewRenderQuality quality, int renderMaxEdge);

    BorderWorkflowModel& m_model;

    std::optional<ImageContentTransform> m_previewImageContentTransform;
    QUrl m_previewSourceURL;
    QImage m_previewOriginalImage;
    QImage m_previewBorderedImage;
    QRect m_previewContentRect;
    bool m_previewImageEditWorkspacePresented = false;
    bool m_previewImageEditComparePresented = false;
    ImageEditSettings m_previewImageEditSettings;
    std::optional<ImageEditSettings> m_previewImageEditRenderOverride;
    std::optional<Clock::TaskId> m_previewRefreshWorkItem;
    std::optional<Clock::TaskId> m_previewFinalizeWorkItem;
    qint64 m_previewRevision = 0;
    Clock::TimePoint m_lastPreviewRefreshRequestAt = Clock::distantPast();
    // The revision whose answer is on screen, and the signature of the newest scheduled request:
    // while they differ from the current ones, a request is still pending or rendering.
    qint64 m_shownPreviewRevision = 0;
    std::optional<PreviewSignature> m_scheduledPreviewSignature;
    std::optional<PreviewSignature> m_lastRenderedPreviewSignature;
    PreviewRenderQuality m_lastRenderedPreviewQuality = PreviewRenderQuality::full;
    std::optional<int> m_lastRenderedPreviewMaxEdge;
    PreviewCache m_previewCache;
    QHash<QString, int> m_previewSourcePixelMaxEdgeCache;
    QSet<PreviewSignature> m_previewSnapshotPrewarmTasks;
    // The reduced sources of the current preview source decoded ahead of its renders: a drag asks
    // for the same one every few milliseconds, and it is decoded once.
    struct PreparedPreviewSource
    {
        QUrl url;
        int maxEdge = 0;
        bool fullResolution = false;
        friend bool operator==(const PreparedPreviewSource&, const PreparedPreviewSource&) = default;
    };
    QList<PreparedPreviewSource> m_preparedPreviewSources;

    // Live-preview and snapshot renders; the destructor drops the queued ones and waits for those
    // still running, which touch nothing of the model, so no render outlives the application's
    // engine.
    std::unique_ptr<QThreadPool> m_previewPool;
    // The live preview's own few threads: the engine spreads each render over threads of its own,
    // and a drag asks for a render every few milliseconds.
    std::unique_ptr<QThreadPool> m_livePreviewPool;
    // Stops the newest live render asked for when a newer one is asked for: a render that is
    // superseded before it starts is not made at all.
    std::stop_source m_livePreviewStop;
    PreviewRenderFunction m_previewRender;
};
