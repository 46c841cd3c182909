// When the live preview renders, at which size, and which requests are dropped or superseded.

#include "AppSettings.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "LivePreview.h"
#include "OutputActions.h"
#include "PresetStore.h"
#include "PreviewSessionStore.h"
#include "RenderConfigurationBuilder.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <malloc.h>

namespace {

constexpr double interactiveRefreshDelay = 0.015;
constexpr double fullRefreshDelay = 0.12;
constexpr double finalizeFullQualityDelay = 0.2;

} // namespace

void LivePreview::setPreviewSourceURL(const QUrl& url)
{
    if (m_previewSourceURL == url)
        return;
    m_previewSourceURL = url;
    Q_EMIT previewSourceURLChanged(url);
}

void LivePreview::setPreviewImageEditWorkspacePresented(bool presented)
{
    if (m_previewImageEditWorkspacePresented == presented)
        return;
    m_previewImageEditWorkspacePresented = presented;
    Q_EMIT previewImageEditWorkspacePresentedChanged(presented);
}

void LivePreview::setPreviewImageEditComparePresented(bool presented)
{
    if (m_previewImageEditComparePresented == presented)
        return;
    m_previewImageEditComparePresented = presented;
    Q_EMIT previewImageEditComparePresentedChanged(presented);
}

void LivePreview::setPreviewImageContentTransform(
    const std::optional<ImageContentTransform>& transform, bool interactive)
{
    std::optional<ImageContentTransform> normalized;
    if (transform) {
        constexpr double tolerance = 0.0001;
        const bool identity = std::abs(transform->zoom - 1.0) < tolerance
            && std::abs(transform->offsetX) < tolerance && std::abs(transform->offsetY) < tolerance;
        if (!identity)
            normalized = transform->clamped();
    }
    if (normalized != m_previewImageContentTransform) {
        setPreviewImageContentTransform(normalized);
        m_model.previewSessionStore().applyContentTransform(normalized.value_or(ImageContentTransform {}));
    }
    if (interactive)
        scheduleInteractivePreviewRefresh(false);
    else
        schedulePreviewRefresh(false);
}

void LivePreview::setPreviewImageEditSettings(const ImageEditSettings& settings, bool interactive)
{
    const ImageEditSettings clamped = settings.clamped();
    if (!(clamped == m_previewImageEditSettings)) {
        m_previewImageEditSettings = clamped;
        Q_EMIT previewImageEditSettingsChanged(clamped);
        m_model.previewSessionStore().applyImageEditSettings(clamped);
    }
    if (interactive)
        scheduleInteractivePreviewRefresh(false);
    else
        schedulePreviewRefresh(false);
}

void LivePreview::setPreviewImageEditRenderOverride(const std::optional<ImageEditSettings>& settings)
{
    std::optional<ImageEditSettings> clamped;
    if (settings)
        clamped = settings->clamped();
    if (clamped == m_previewImageEditRenderOverride)
        return;
    m_previewImageEditRenderOverride = clamped;
    Q_EMIT previewImageEditRenderOverrideChanged(clamped);
    schedulePreviewRefresh(false);
}

PreviewSignature LivePreview::previewSignature(
    const QUrl& sourceURL, const std::optional<ImageEditSettings>& imageEditSettingsOverride) const
{
    return PreviewSignature::build(m_model.settings(), sourceURL, imageEditSettingsOverride,
        m_previewImageEditRenderOverride, m_previewImageEditSettings, m_previewImageContentTransform);
}

LivePreview::PreviewRenderEdges LivePreview::previewRenderEdges(
    int quickLookTargetMaxEdge, std::optional<int> sourcePixelMaxEdge, bool workspacePresented)
{
    const int base = quickLookTargetMaxEdge;
    PreviewRenderEdges edges;
    if (!workspacePresented) {
        edges.full = base < 2000 ? 1000 : std::min(base / 2, 2200);
        edges.interactive = 460;
        return edges;
    }
    // The editor inspects detail, so it renders near the source's own size.
    edges.full = std::clamp(sourcePixelMaxEdge ? *sourcePixelMaxEdge : std::max(2 * base, 3200), 2400, 12000);
    edges.interactive = std::clamp(int(std::lround(0.42 * edges.full)), 2200, 4200);
    return edges;
}

LivePreview::PreviewRenderEdges LivePreview::currentPreviewRenderEdges()
{
    const bool open = m_previewImageEditWorkspacePresented;
    return previewRenderEdges(
        quickLookTargetMaxEdge(), open ? currentPreviewSourcePixelMaxEdge() : std::nullopt, open);
}

int LivePreview::quickLookTargetMaxEdge() const
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without any screen, a common laptop display: 1440 x 900 points at scale 2.
    const double longSide = screen
        ? std::max(screen->availableGeometry().width(), screen->availableGeometry().height())
            * screen->devicePixelRatio()
        : 1440.0 * 2.0;
    return std::clamp(int(std::lround(longSide * 1.25)), 1400, 5200);
}

std::optional<int> LivePreview::currentPreviewSourcePixelMaxEdge()
{
    if (m_previewSourceURL.isEmpty())
        return std::nullopt;
    const QString path = m_previewSourceURL.toLocalFile();
    const auto cached = m_previewSourcePixelMaxEdgeCache.constFind(path);
    if (cached != m_previewSourcePixelMaxEdgeCache.constEnd())
        return *cached;
    const std::optional<QSize> size = BorderProcessor::sourcePixelSize(m_previewSourceURL);
    const int value = size ? std::max(size->width(), size->height()) : 0;
    // An unreadable size is not kept: the file may become readable, and reading a header is cheap.
    if (value < 1)
        return std::nullopt;
    m_previewSourcePixelMaxEdgeCache.insert(path, value);
    return value;
}

void LivePreview::schedulePreviewRefresh(bool interactive)
{
    m_lastPreviewRefreshRequestAt = Clock::shared().now();
    if (m_previewSourceURL.isEmpty()) {
        m_model.outputActions().cancelQuickLookPrewarm();
        return;
    }
    const QUrl source = m_previewSourceURL;
    // Every request restarts the idle wait, also one dropped below: the Quick Look picture is
    // prepared only once the look has stopped changing.
    m_model.outputActions().scheduleQuickLookPrewarmAfterIdle(source);
    const PreviewSignature signature = previewSignature(source, std::nullopt);
    const PreviewRenderEdges edges = currentPreviewRenderEdges();
    const int maxEdge = interactive ? edges.interactive : edges.full;

    // The idle release drops the unframed picture and keeps the framed one; the look on screen is
    // then incomplete and must render again.
    if (m_lastRenderedPreviewSignature == signature && !m_previewBorderedImage.isNull()
        && !m_previewOriginalImage.isNull()) {
        const bool fullOnScreen = m_lastRenderedPreviewQuality == PreviewRenderQuality::full;
        const bool sameEdge = m_lastRenderedPreviewMaxEdge == maxEdge;
        if (interactive ? (fullOnScreen || sameEdge) : (fullOnScreen && sameEdge)) {
            // The look went back to what is on screen while a request for another look is still
            // pending or rendering: that one must not replace the right picture with a stale one.
            if (m_previewRevision != m_shownPreviewRevision && m_scheduledPreviewSignature != signature) {
                if (m_previewRefreshWorkItem)
                    Clock::shared().cancel(*m_previewRefreshWorkItem);
                m_previewRefreshWorkItem.reset();
                ++m_previewRevision;
                m_shownPreviewRevision = m_previewRevision;
                m_scheduledPreviewSignature = signature;
            }
            return;
        }
    }

    if (m_previewRefreshWorkItem)
        Clock::shared().cancel(*m_previewRefreshWorkItem);
    const qint64 revision = ++m_previewRevision;
    m_scheduledPreviewSignature = signature;
    const PreviewRenderQuality quality
        = interactive ? PreviewRenderQuality::interactive : PreviewRenderQuality::full;
    // Fixed now: the render must show the look of the moment it was asked for.
    const BorderConfiguration configuration
        = RenderConfigurationBuilder::buildConfiguration(m_model.settings());
    // The debounce is time the decode can use: the render after it finds its source ready.
    preparePreviewSource(source, quality, maxEdge);
    // The clock drops the item when the live preview goes first.
    m_previewRefreshWorkItem
        = Clock::shared().schedule(seconds(interactive ? interactiveRefreshDelay : fullRefreshDelay), this,
            [this, source, configuration, signature, revision, quality, maxEdge] {
                renderPreviewAsync(source, configuration, signature, revision, quality, maxEdge);
            });
}

void LivePreview::scheduleInteractivePreviewRefresh(bool finalizeFullQuality)
{
    schedulePreviewRefresh(true);
    if (m_previewFinalizeWorkItem)
        Clock::shared().cancel(*m_previewFinalizeWorkItem);
    m_previewFinalizeWorkItem.reset();
    // In the editor the interactive edge is already large; a full render after every drag would
    // only make the machine busy.
    if (!finalizeFullQuality && m_previewImageEditWorkspacePresented)
        return;
    m_previewFinalizeWorkItem = Clock::shared().schedule(
        seconds(finalizeFullQualityDelay), this, [this] { schedulePreviewRefresh(false); });
}

void LivePreview::releaseIdleMemory(bool dropPreview)
{
    cancelScheduledRefreshes();
    m_model.outputActions().cancelQuickLookPrewarm();
    m_model.outputActions().discardQuickLookCache();
    // The framed picture stays on screen; the unframed one is only needed while editing and is
    // rendered again with the next refresh. An open editor shows both, in the panel or in its large
    // window while the panel is closed, so neither goes then.
    if (!m_previewImageEditWorkspacePresented) {
        m_previewOriginalImage = QImage();
        Q_EMIT previewOriginalImageChanged(m_previewOriginalImage);
        m_previewContentRect = QRect();
        Q_EMIT previewContentRectChanged(m_previewContentRect);
        if (dropPreview)
            clearVisiblePreview(true);
    }
    malloc_trim(0);
}

void LivePreview::clearVisiblePreview(bool resetRenderedState)
{
    m_previewOriginalImage = QImage();
    Q_EMIT previewOriginalImageChanged(m_previewOriginalImage);
    m_previewBorderedImage = QImage();
    Q_EMIT previewBorderedImageChanged(m_previewBorderedImage);
    m_previewContentRect = QRect();
    Q_EMIT previewContentRectChanged(m_previewContentRect);
    if (resetRenderedState) {
        m_lastRenderedPreviewSignature.reset();
        m_lastRenderedPreviewQuality = PreviewRenderQuality::full;
        m_lastRenderedPreviewMaxEdge.reset();
    }
}
