// The preview session: loading new preview sources, showing the selected item with its own look,
// and rendering its neighbours ahead of need; the open panel and the drop that choose a source.

#include "PreviewSession.h"

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BorderProcessor.h"
#include "BatchReportTexts.h"
#include "BorderWorkflowModel.h"
#include "ClipboardIntake.h"
#include "DroppedFiles.h"
#include "ImageInputResolver.h"
#include "L10n.h"
#include "LivePreview.h"
#include "OutputActions.h"
#include "PresetStore.h"
#include "PreviewSessionStore.h"
#include "RenderConfigurationBuilder.h"
#include "SmartLooks.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(panelLog, "tessaline.panel", QtInfoMsg)

// The extensions the input resolver accepts, for the open panel's filter.
QStringList supportedImageExtensions()
{
    QStringList extensions = ImageInputResolver::supportedExtensions().values();
    extensions.sort();
    return extensions;
}

} // namespace

PreviewSession::PreviewSession(BorderWorkflowModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_pool(std::make_unique<QThreadPool>())
{
}

PreviewSession::~PreviewSession()
{
    m_pool->clear();
}

void PreviewSession::setPreviewSourceName(const QString& name)
{
    if (m_previewSourceName == name)
        return;
    m_previewSourceName = name;
    Q_EMIT previewSourceNameChanged(name);
}

bool PreviewSession::hasPreviewSourceLoaded() const
{
    return !m_model.livePreview().previewSourceURL().isEmpty() || !m_model.livePreview().previewOriginalImage().isNull()
        || !m_model.livePreview().previewBorderedImage().isNull();
}

void PreviewSession::setPreviewSources(const QList<QUrl>& urls, int)
{
    // Only the first image is kept, so the inputs are resolved one at a time and the rest are never
    // scanned: the first file found is the same as the first of the whole list.
    const ImageInputResolver resolver;
    std::optional<QUrl> first;
    for (const QUrl& url : urls) {
        const QList<QUrl> resolved = resolver.resolveImageFiles({url});
        if (!resolved.isEmpty()) {
            first = resolved.first();
            break;
        }
    }
    if (!first) {
        m_model.setStatusText(L10n::t(L10nKey::statusNoSupportedImages));
        return;
    }

    const auto [preset, activeIndex, modifiedIndex] = previewSessionBasePresetSelection();
    PreviewSessionItem item;
    item.sourceURL = *first;
    item.displayName = QFileInfo(first->toLocalFile()).completeBaseName();
    item.framePreset = preset;
    item.activePresetSlotIndex = activeIndex;
    item.modifiedPresetSlotIndex = modifiedIndex;
    item.imageEditSettings = ImageEditSettings::neutral();
    item.contentTransform = ImageContentTransform {};
    m_model.previewSessionStore().setItems({item});
    m_model.previewSessionStore().setSelectedIndex(0);

    m_model.smartLooks().prewarmExtractedColors({*first});
    applySelectedPreviewSessionItem();
}

std::tuple<PresetData, std::optional<int>, std::optional<int>>
PreviewSession::previewSessionBasePresetSelection() const
{
    const PresetStore& presetStore = m_model.presetStore();
    const std::optional<int> active = presetStore.activeIndex();
    const std::optional<int> modified = presetStore.modifiedIndex();
    const QList<PresetData>& presets = presetStore.presets();
    if (active && !modified && *active >= 0 && *active < presets.size())
        return {presets.at(*active), active, std::nullopt};
    return {m_model.settings().currentPresetSnapshot(), active, modified};
}

void PreviewSession::applySelectedPreviewSessionItem()
{
    const std::optional<PreviewSessionItem> item = m_model.previewSessionStore().selectedItem();
    if (!item)
        return;
    AppSettings& settings = m_model.settings();
    PresetStore& presetStore = m_model.presetStore();

    m_model.clipboardIntake().discardPastedImageUnlessShowing(item->sourceURL);
    // A Quick Look picture of the previous image must never be shown for this one.
    m_model.outputActions().cancelQuickLookPrewarm();
    m_model.outputActions().discardQuickLookCache();
    m_model.livePreview().cancelScheduledFinalizeRefresh();

    m_model.livePreview().setPreviewSourceURL(item->sourceURL);
    setPreviewSourceName(QFileInfo(item->sourceURL.toLocalFile()).fileName());
    m_model.livePreview().dropPreviewImageEditRenderOverride();

    // Writing the item's look must neither flow back into the item nor mark the active slot modified.
    m_isRestoringPreviewSessionItem = true;
    presetStore.suppressTracking();
    settings.apply(item->framePreset);
    presetStore.reflectLoadedState(
        item->activePresetSlotIndex, item->modifiedPresetSlotIndex, item->framePreset);
    m_isRestoringPreviewSessionItem = false;

    m_model.livePreview().setPreviewImageContentTransform(std::nullopt);
    m_model.livePreview().resetPreviewImageEditSettings();
    // In the open editor without its comparison the old picture stays until the new one arrives, so
    // the workspace does not flash empty.
    if (!m_model.livePreview().showCachedPreview(item->sourceURL)
        && !(m_model.livePreview().previewImageEditWorkspacePresented()
            && !m_model.livePreview().previewImageEditComparePresented()))
        m_model.livePreview().clearVisiblePreview(false);

    m_model.smartLooks().applyCachedExtractedColors(item->sourceURL.toLocalFile());
    m_model.smartLooks().extractColorsFromPreview(item->sourceURL);
    m_model.livePreview().schedulePreviewRefresh(false);
    prewarmAdjacentPreviewItems();
}

void PreviewSession::prewarmAdjacentPreviewItems()
{
    const QList<PreviewSessionItem>& items = m_model.previewSessionStore().items();
    const int count = int(items.size());
    if (count < 2)
        return;
    const int selected = m_model.previewSessionStore().selectedIndex();
    // The same edge a full-quality refresh of that item would ask for, so its kept render suffices.
    const int targetEdge = m_model.livePreview().currentPreviewRenderEdges().full;

    for (int index = std::max(0, selected - 1); index <= std::min(selected + 1, count - 1); ++index) {
        if (index == selected)
            continue;
        const QUrl source = items.at(index).sourceURL;
        const PreviewSignature signature
            = m_model.livePreview().previewSignature(source, items.at(index).imageEditSettings);
        if (const LivePreview::PreviewCacheEntry* entry = m_model.livePreview().findInPreviewCache(signature);
            entry && entry->isFullQuality && entry->maxEdge >= targetEdge)
            continue;
        if (!m_model.livePreview().beginPreviewSnapshotPrewarm(signature))
            continue;

        const BorderConfiguration configuration
            = RenderConfigurationBuilder::buildConfiguration(m_model.settings());
        // Below the live preview and the snapshots: the neighbours are only a guess at what comes next.
        runInBackground(
            m_model.livePreview().previewPool(), TaskPriority::background, this,
            [source, configuration, targetEdge] {
                std::optional<BorderProcessor::PreviewResult> result;
                try {
                    result = BorderProcessor().makePreviewImage(source, configuration, targetEdge, false);
                } catch (const std::exception&) {
                    // A neighbour that cannot be rendered now is rendered when it is shown.
                }
                return result;
            },
            [this, source, signature, targetEdge](
                const std::optional<BorderProcessor::PreviewResult>& result) {
                m_model.livePreview().endPreviewSnapshotPrewarm(signature);
                if (!result)
                    return;
                // The session may have moved on while this rendered.
                const QList<PreviewSessionItem>& current = m_model.previewSessionStore().items();
                const bool stillLoaded = std::any_of(current.begin(), current.end(),
                    [&source](const PreviewSessionItem& item) { return item.sourceURL == source; });
                if (stillLoaded) {
                    m_model.livePreview().storeInPreviewCache(signature,
                        {result->original, result->bordered, result->contentRect, true, targetEdge});
                }
            });
    }
}

void PreviewSession::choosePreviewImage()
{
    QElapsedTimer started;
    started.start();
    qCInfo(panelLog) << "[OpenPanel] choosePreviewImage()";
    BorderWorkflowModel::OpenPanelRequest request;
    request.title = L10n::t(L10nKey::panelChoosePreview);
    request.allowsMultipleSelection = false;
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.allowedExtensions = supportedImageExtensions();
    request.startingFolder = m_model.openPanelStartingFolder(BorderWorkflowModel::OpenPanelKind::images);
    qCInfo(panelLog) << "[OpenPanel] configured after" << started.elapsed() << "ms";

    QPointer<PreviewSession> self(this);
    m_model.runStandardOpenPanel(request, [self](const BorderWorkflowModel::OpenPanelResponse& response) {
        if (!self || !response.accepted)
            return;
        self->m_model.rememberChosenImagesFolder(response.urls);
        // Reports the unsupported choice itself.
        self->setPreviewSources(response.urls);
    });
}

std::optional<QUrl> PreviewSession::firstImageURL(const QList<QUrl>& urls)
{
    const ImageInputResolver resolver;
    // One at a time: a copied folder is scanned only when no earlier entry gave an image.
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            continue;
        const QList<QUrl> resolved = resolver.resolveImageFiles({url});
        if (!resolved.isEmpty())
            return resolved.first();
    }
    return std::nullopt;
}

bool PreviewSession::processPreviewDroppedProviders(const QMimeData* data)
{
    const QList<QUrl> urls = droppedFileURLs(data);
    if (urls.isEmpty())
        return false;
    QPointer<PreviewSession> self(this);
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
                *self->m_pool, TaskPriority::userInitiated, self,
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
                    const QString skipped
                        = skippedInputsText(resolved.unreadable, resolved.notImages);
                    if (!skipped.isEmpty())
                        self->m_model.setStatusText(skipped);
                    else if (resolved.files.isEmpty())
                        self->m_model.setStatusText(L10n::t(L10nKey::statusNoSupportedImages));
                });
        },
        Qt::QueuedConnection);
    return true;
}
