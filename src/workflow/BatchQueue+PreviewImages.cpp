// Saving the preview images: each loaded image rendered with the look stored in it, one after
// another on the batch thread, reported through the same counters, notices and status texts as a
// batch. A save asked for while a run is going on waits in the queue and joins that run.

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "LivePreview.h"
#include "PresetData.h"
#include "PresetStore.h"
#include "PreviewSessionItem.h"
#include "PreviewSessionStore.h"
#include "ProcessorError.h"
#include "RenderConfigurationBuilder.h"
#include "SecurityScopedAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <limits>

struct BatchQueue::PreviewRunResult
{
    enum class Status { completed, cancelled, failed };
    Status status = Status::completed;
    QString errorMessage; // failed
    qint64 processedCount = 0;
    int itemCount = 0; // of the run's list
    QList<ProcessingNotice> notices;
    QList<ProcessingError> errors;
    QList<QUrl> outputs;
};

namespace {

QUrl standardized(const QUrl& url)
{
    if (!url.isLocalFile())
        return url.adjusted(QUrl::NormalizePathSegments);
    return QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath()));
}

} // namespace

void BatchQueue::processCurrentPreviewImage()
{
    if (m_model.livePreview().previewSourceURL().isEmpty()) {
        m_model.setStatusText(L10n::t(L10nKey::noPreviewSelected));
        return;
    }
    syncCurrentPreviewStateIntoSelectedPreviewSessionItem();
    const std::optional<PreviewSessionItem> selected = m_model.previewSessionStore().selectedItem();
    if (selected && selected->sourceURL == m_model.livePreview().previewSourceURL()) {
        startProcessingPreviewSessionItems({*selected});
        return;
    }
    processInputURLs({m_model.livePreview().previewSourceURL()}, InputProcessingTrigger::currentPreview);
}

void BatchQueue::processAllPreviewSessionItems()
{
    syncCurrentPreviewStateIntoSelectedPreviewSessionItem();
    const QList<PreviewSessionItem> items = m_model.previewSessionStore().items();
    if (items.isEmpty()) {
        m_model.setStatusText(L10n::t(L10nKey::noPreviewSelected));
        return;
    }
    startProcessingPreviewSessionItems(items);
}

void BatchQueue::syncCurrentPreviewStateIntoSelectedPreviewSessionItem()
{
    PreviewSessionStore& store = m_model.previewSessionStore();
    if (store.items().isEmpty())
        return;
    store.applyFramePreset(m_model.settings().currentPresetSnapshot());
    store.syncPresetSelection(m_model.presetStore().activeIndex(), m_model.presetStore().modifiedIndex());
    store.applyImageEditSettings(m_model.livePreview().previewImageEditSettings());
    store.applyContentTransform(
        m_model.livePreview().previewImageContentTransform().value_or(ImageContentTransform::identity()));
}

BorderConfiguration BatchQueue::buildConfiguration(
    const PresetData& preset, const std::optional<QUrl>& outputDirectory) const
{
    // The output side (format, qualities, naming, originals, neutral adjustments, no crop, solid
    // background) comes from the settings as for every render; the look comes from the preset.
    BorderConfiguration configuration
        = RenderConfigurationBuilder::buildConfiguration(m_model.settings(), outputDirectory);

    // "pixel" is the one unit text for pixel widths here, anything else is a percentage.
    RenderConfigurationBuilder::applyLook(configuration, preset.look(WidthUnit::percent));
    return configuration;
}

QList<BatchQueue::PreviewRunItem> BatchQueue::makePreviewRunItems(const QList<PreviewSessionItem>& items)
{
    // One folder decision for the whole run, taken when the user asks for the save.
    bool fellBack = false;
    const std::optional<QUrl> outputDirectory = resolveOutputDirectoryForProcessingOrFallback(&fellBack);
    QList<PreviewRunItem> runItems;
    for (const PreviewSessionItem& item : items) {
        PreviewRunItem runItem;
        runItem.sourceURL = standardized(item.sourceURL);
        runItem.configuration = buildConfiguration(item.framePreset, outputDirectory);
        if (fellBack) {
            // As for a batch: plain names were meant for the other folder; beside the source such
            // a name is the original's own and would replace it in place.
            runItem.configuration.appendBorderInfoToFilename = true;
        }
        const QString path = runItem.sourceURL.toLocalFile();
        const QString folder = QFileInfo(path).absolutePath();
        if (m_securityScopedSourceBookmarksByPath.contains(path))
            runItem.sourceBookmark = m_securityScopedSourceBookmarksByPath.value(path);
        if (m_securityScopedDirectoryBookmarksByPath.contains(folder))
            runItem.folderBookmark = m_securityScopedDirectoryBookmarksByPath.value(folder);
        runItems.append(runItem);
    }
    return runItems;
}

void BatchQueue::startProcessingPreviewSessionItems(const QList<PreviewSessionItem>& items)
{
    if (items.isEmpty())
        return;
    if (m_isProcessing && m_isCancelling) {
        m_model.setStatusText(L10n::t(L10nKey::statusStopping));
        return;
    }
    const QList<PreviewRunItem> runItems = makePreviewRunItems(items);
    // The folder alert may have run a modal loop: decide from the state as it is now.
    if (!m_isProcessing) {
        startPreviewRun(runItems, true);
        return;
    }
    if (m_isCancelling) {
        m_model.setStatusText(L10n::t(L10nKey::statusStopping));
        return;
    }
    // Another run owns the thread, the counters and the stop request: this one waits its turn,
    // behind the batches already waiting, and joins the run's totals now.
    if (!m_watchesStopForPreviewRuns) {
        m_watchesStopForPreviewRuns = true;
        connect(this, &BatchQueue::isCancellingChanged, this, [this](bool cancelling) {
            if (cancelling)
                m_queuedPreviewRuns.clear();
        });
    }
    m_queuedPreviewRuns.append({runItems, static_cast<int>(m_queuedBatches.size())});
    setProcessingTotal(m_processingTotal + static_cast<int>(runItems.size()));
    setProgressStatus();
}

bool BatchQueue::startNextQueuedPreviewRunIfNeeded()
{
    if (m_isProcessing || m_queuedPreviewRuns.isEmpty())
        return false;
    if (m_queuedPreviewRuns.first().batchesAhead > 0 && !m_queuedBatches.isEmpty()) {
        // The caller is about to start the batch queued before these runs.
        for (QueuedPreviewRun& run : m_queuedPreviewRuns)
            run.batchesAhead = std::max(0, run.batchesAhead - 1);
        return false;
    }
    const QueuedPreviewRun run = m_queuedPreviewRuns.takeFirst();
    startPreviewRun(run.items, false);
    return true;
}

void BatchQueue::startPreviewRun(const QList<PreviewRunItem>& items, bool resetSessionProgress)
{
    const int itemCount = static_cast<int>(items.size());
    const quint64 generation = beginProcessingRun(itemCount, resetSessionProgress);

    auto cancelFlag = std::make_shared<std::atomic_bool>(false);
    m_processingCancelFlag = cancelFlag;
    const int progressBase = m_progressBase;
    const BatchRenderFunction render = m_batchRender;
    QPointer<BatchQueue> self(this);

    auto work = [self, items, cancelFlag, progressBase, render, generation] {
        PreviewRunResult result;
        result.itemCount = static_cast<int>(items.size());
        for (qsizetype index = 0; index < items.size(); ++index) {
            // A stop lets the image in the engine finish and starts no other.
            if (cancelFlag->load()) {
                result.status = PreviewRunResult::Status::cancelled;
                break;
            }
            const PreviewRunItem& item = items.at(index);
            const std::optional<QUrl>& outputDirectory = item.configuration.outputDirectory;
            ProcessingReport report;
            try {
                report = withSecurityScopedProcessingAccess(item.sourceURL, item.sourceBookmark,
                    item.folderBookmark, outputDirectory, !outputDirectory.has_value(),
                    [&] { return render(item.sourceURL, item.configuration); });
            } catch (...) {
                result.status = PreviewRunResult::Status::failed;
                result.errorMessage = ProcessorError::describe(std::current_exception());
                result.errors.append({item.sourceURL, result.errorMessage});
                break;
            }
            result.processedCount += report.outputs.size();
            result.outputs.append(report.outputs);
            result.notices.append(report.notices);
            const int done = progressBase + static_cast<int>(index) + 1;
            QMetaObject::invokeMethod(
                qApp,
                [self, generation, done] {
                    if (self && self->m_batchGeneration == generation)
                        self->setProcessingDone(done);
                },
                Qt::QueuedConnection);
        }
        return result;
    };
    // As for a batch: a stopped run still reports what it wrote.
    runInBackground(*m_batchPool, TaskPriority::userInitiated, this, std::move(work),
        [this, generation](const PreviewRunResult& result) { finishPreviewRun(generation, result); });
}

void BatchQueue::finishPreviewRun(quint64 generation, const PreviewRunResult& result)
{
    const bool failed = result.status == PreviewRunResult::Status::failed;
    rememberOwnOutputs(result.outputs);
    finishProcessingRun(generation, result.processedCount, result.notices, result.errors,
        result.status == PreviewRunResult::Status::cancelled,
        failed ? std::optional<QString>(result.errorMessage) : std::nullopt,
        std::max(0, result.itemCount - static_cast<int>(result.processedCount)));
}
