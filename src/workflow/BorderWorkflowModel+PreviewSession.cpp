// The preview session seen from the model: loading new preview sources, showing the selected item
// with its own look, and rendering its neighbours ahead of need. Also the panel's presentation flags.

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "ImageInputResolver.h"
#include "L10n.h"
#include "PresetStore.h"
#include "PreviewSessionStore.h"
#include "RenderConfigurationBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

namespace {

template <typename Value, typename Signal>
void publishFlag(BorderWorkflowModel* model, Value& field, const Value& value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(model->*changed)(value);
}

} // namespace

void BorderWorkflowModel::setPreviewImageEditComparePresented(bool presented)
{
    publishFlag(this, m_previewImageEditComparePresented, presented,
        &BorderWorkflowModel::previewImageEditComparePresentedChanged);
}

void BorderWorkflowModel::setPreviewSourceName(const QString& name)
{
    publishFlag(this, m_previewSourceName, name, &BorderWorkflowModel::previewSourceNameChanged);
}

bool BorderWorkflowModel::hasPreviewSourceLoaded() const
{
    return !m_previewSourceURL.isEmpty() || !m_previewOriginalImage.isNull()
        || !m_previewBorderedImage.isNull();
}

void BorderWorkflowModel::setPreviewSources(const QList<QUrl>& urls, int)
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
        setStatusText(L10n::t(L10nKey::statusNoSupportedImages));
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
    m_previewSessionStore->setItems({item});
    m_previewSessionStore->setSelectedIndex(0);

    prewarmExtractedColors({*first});
    applySelectedPreviewSessionItem();
}

std::tuple<PresetData, std::optional<int>, std::optional<int>>
BorderWorkflowModel::previewSessionBasePresetSelection() const
{
    const std::optional<int> active = m_presetStore->activeIndex();
    const std::optional<int> modified = m_presetStore->modifiedIndex();
    const QList<PresetData>& presets = m_presetStore->presets();
    if (active && !modified && *active >= 0 && *active < presets.size())
        return {presets.at(*active), active, std::nullopt};
    return {m_settings->currentPresetSnapshot(), active, modified};
}

void BorderWorkflowModel::applySelectedPreviewSessionItem()
{
    const std::optional<PreviewSessionItem> item = m_previewSessionStore->selectedItem();
    if (!item)
        return;

    // The pasted image belongs to the item that shows it; any other item makes it an orphan.
    if (m_clipboardPreviewTempURL
        && m_clipboardPreviewTempURL->toLocalFile() != item->sourceURL.toLocalFile()) {
        QFile::remove(m_clipboardPreviewTempURL->toLocalFile());
        m_clipboardPreviewTempURL.reset();
    }
    // A Quick Look picture of the previous image must never be shown for this one.
    cancelQuickLookPrewarm();
    discardQuickLookCache();
    if (m_previewFinalizeWorkItem)
        Clock::shared().cancel(*m_previewFinalizeWorkItem);
    m_previewFinalizeWorkItem.reset();

    setPreviewSourceURL(item->sourceURL);
    setPreviewSourceName(QFileInfo(item->sourceURL.toLocalFile()).fileName());
    if (m_previewImageEditRenderOverride) {
        m_previewImageEditRenderOverride.reset();
        Q_EMIT previewImageEditRenderOverrideChanged(m_previewImageEditRenderOverride);
    }

    // Writing the item's look must neither flow back into the item nor mark the active slot modified.
    m_isRestoringPreviewSessionItem = true;
    m_presetStore->suppressTracking();
    m_settings->apply(item->framePreset);
    m_presetStore->reflectLoadedState(
        item->activePresetSlotIndex, item->modifiedPresetSlotIndex, item->framePreset);
    m_isRestoringPreviewSessionItem = false;

    setPreviewImageContentTransform(std::nullopt);
    if (!(m_previewImageEditSettings == ImageEditSettings::neutral())) {
        m_previewImageEditSettings = ImageEditSettings::neutral();
        Q_EMIT previewImageEditSettingsChanged(m_previewImageEditSettings);
    }
    m_previewContentRect = QRect();
    Q_EMIT previewContentRectChanged(m_previewContentRect);
    m_lastRenderedPreviewSignature.reset();
    m_lastRenderedPreviewQuality = PreviewRenderQuality::full;
    m_lastRenderedPreviewMaxEdge.reset();

    const PreviewSignature signature = previewSignature(item->sourceURL, std::nullopt);
    if (const PreviewCacheEntry* entry = findInPreviewCache(signature)) {
        const PreviewCacheEntry kept = *entry;
        applyPreviewResult(kept.original, kept.bordered, kept.contentRect);
        m_lastRenderedPreviewSignature = signature;
        m_lastRenderedPreviewQuality
            = kept.isFullQuality ? PreviewRenderQuality::full : PreviewRenderQuality::interactive;
        m_lastRenderedPreviewMaxEdge = kept.maxEdge;
    } else if (!(m_previewImageEditWorkspacePresented && !m_previewImageEditComparePresented)) {
        // In the open editor without its comparison the old picture stays until the new one arrives,
        // so the workspace does not flash empty.
        clearVisiblePreview(false);
    }

    const auto cachedColors = m_extractedColorCache.constFind(item->sourceURL.toLocalFile());
    if (cachedColors != m_extractedColorCache.constEnd()) {
        m_extractedResult = *cachedColors;
        setExtractedColors(cachedColors->all());
        if (m_settings->smartColorFeatureEnabled()) {
            m_presetStore->suppressTracking();
            if (m_settings->doubleBorderEnabled())
                applyPairIfActive(m_settings->smartColorPairIndex());
            else
                applyExtractedIfActive(m_settings->smartColorMode());
        }
    }
    extractColorsFromPreview(item->sourceURL);
    schedulePreviewRefresh(false);
    prewarmAdjacentPreviewItems();
}

void BorderWorkflowModel::prewarmAdjacentPreviewItems()
{
    const QList<PreviewSessionItem>& items = m_previewSessionStore->items();
    const int count = int(items.size());
    if (count < 2)
        return;
    const int selected = m_previewSessionStore->selectedIndex();
    // The same edge a full-quality refresh of that item would ask for, so its kept render suffices.
    const int targetEdge = currentPreviewRenderEdges().full;

    for (int index = std::max(0, selected - 1); index <= std::min(selected + 1, count - 1); ++index) {
        if (index == selected)
            continue;
        const QUrl source = items.at(index).sourceURL;
        const PreviewSignature signature = previewSignature(source, items.at(index).imageEditSettings);
        if (const PreviewCacheEntry* entry = findInPreviewCache(signature);
            entry && entry->isFullQuality && entry->maxEdge >= targetEdge)
            continue;
        if (m_previewSnapshotPrewarmTasks.contains(signature))
            continue;
        m_previewSnapshotPrewarmTasks.insert(signature);

        const BorderConfiguration configuration = RenderConfigurationBuilder::buildConfiguration(*m_settings);
        // Below the live preview and the snapshots: the neighbours are only a guess at what comes next.
        runInBackground(
            *m_previewPool, TaskPriority::background, this,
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
                m_previewSnapshotPrewarmTasks.remove(signature);
                if (!result)
                    return;
                // The session may have moved on while this rendered.
                const QList<PreviewSessionItem>& current = m_previewSessionStore->items();
                const bool stillLoaded = std::any_of(current.begin(), current.end(),
                    [&source](const PreviewSessionItem& item) { return item.sourceURL == source; });
                if (stillLoaded) {
                    storeInPreviewCache(signature,
                        {result->original, result->bordered, result->contentRect, true, targetEdge});
                }
            });
    }
}
