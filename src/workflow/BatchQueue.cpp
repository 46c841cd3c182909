// A batch: the settings frozen, the files rendered by parallel workers on a thread of the batch's
// own, the progress and the outcome brought back to the main thread, queued batches joining the
// run, and the report when the run ends.

#include "BatchQueue.h"

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BatchConcurrency.h"
#include "BatchReportTexts.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "LivePreview.h"
#include "ParallelBatchRunner.h"
#include "ProcessorError.h"
#include "RenderConfigurationBuilder.h"
#include "SecurityScopedAccess.h"
#include "SmartLooks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

struct BatchQueue::BatchResult
{
    ParallelBatchRunner::Status status = ParallelBatchRunner::Status::completed;
    QString errorMessage; // failed
    qint64 processedCount = 0;
    QList<ProcessingNotice> notices;
    QList<ProcessingError> errors; // every file that threw, in the order they threw
    QList<QUrl> unstarted; // the files a failed batch never began, in batch order
    QList<QUrl> outputs; // every file the batch wrote
};

namespace {

// The batch's render threads need the run's memory no more: give it back to the system. Not on the
// main thread: after a large batch the trim walks every arena and hands back its free pages for tens
// of milliseconds, and the panel on screen would stand still meanwhile.
void releaseFreeMemory()
{
#if defined(__GLIBC__)
    runInBackground(*QThreadPool::globalInstance(), TaskPriority::background, [] { malloc_trim(0); });
#endif
}

// Collects the files that were begun and those that threw, from all workers at once: the runner
// itself keeps only the first error, yet every file the user handed over and that was not rendered
// must be named, also those the failure left unstarted.
class RenderLog
{
public:
    void recordStart(const QUrl& file)
    {
        std::lock_guard lock(m_mutex);
        m_started.insert(file);
    }
    void recordError(const QUrl& file, const QString& message)
    {
        std::lock_guard lock(m_mutex);
        m_errors.append({file, message});
    }
    void recordOutputs(const QList<QUrl>& outputs)
    {
        std::lock_guard lock(m_mutex);
        m_outputs.append(outputs);
    }
    QList<QUrl> outputs() const
    {
        std::lock_guard lock(m_mutex);
        return m_outputs;
    }
    QList<BatchQueue::ProcessingError> errors() const
    {
        std::lock_guard lock(m_mutex);
        return m_errors;
    }
    // The render sees each file standardized; the list is the batch's own, so names stay as queued.
    QList<QUrl> unstarted(const QList<QUrl>& urls) const
    {
        std::lock_guard lock(m_mutex);
        QList<QUrl> never;
        for (const QUrl& url : urls) {
            if (!m_started.contains(url.adjusted(QUrl::NormalizePathSegments)))
                never.append(url);
        }
        return never;
    }

private:
    mutable std::mutex m_mutex;
    QSet<QUrl> m_started;
    QList<BatchQueue::ProcessingError> m_errors;
    QList<QUrl> m_outputs;
};

// The folders the batch's outputs land in: the chosen one, else every source's own.
QStringList destinationFolders(const QList<QUrl>& urls, const BorderConfiguration& configuration)
{
    if (configuration.outputDirectory)
        return {configuration.outputDirectory->toLocalFile()};
    QStringList folders;
    QSet<QString> seen;
    for (const QUrl& url : urls) {
        const QString folder = QFileInfo(url.toLocalFile()).absolutePath();
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders.append(folder);
        }
    }
    return folders;
}

} // namespace

BatchQueue::BatchQueue(BorderWorkflowModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_batchRender(ParallelBatchRunner::defaultRender())
    , m_batchPool(std::make_unique<QThreadPool>())
{
    // One batch runs at a time; its workers are threads of their own.
    m_batchPool->setMaxThreadCount(1);
    presentPendingReviewPromptIfNeeded();
}

BatchQueue::~BatchQueue()
{
    // The batch pool, declared last, is destroyed first: it waits for the batch thread, which ends
    // after the files already in the engine.
    if (m_processingCancelFlag)
        m_processingCancelFlag->store(true);
}

void BatchQueue::setIsProcessing(bool value)
{
    if (m_isProcessing == value)
        return;
    m_isProcessing = value;
    Q_EMIT isProcessingChanged(value);
}

void BatchQueue::setIsCancelling(bool value)
{
    if (m_isCancelling == value)
        return;
    m_isCancelling = value;
    Q_EMIT isCancellingChanged(value);
}

void BatchQueue::setProcessingTotal(int value)
{
    if (m_processingTotal == value)
        return;
    m_processingTotal = value;
    Q_EMIT processingTotalChanged(value);
}

void BatchQueue::setProcessingDone(int value)
{
    if (m_processingDone == value)
        return;
    m_processingDone = value;
    Q_EMIT processingDoneChanged(value);
}

void BatchQueue::setProcessingStartedAt(const std::optional<Clock::TimePoint>& value)
{
    if (m_processingStartedAt == value)
        return;
    m_processingStartedAt = value;
    Q_EMIT processingStartedAtChanged(value);
}

void BatchQueue::setLastOutputCount(int value)
{
    m_lastOutputCount = value;
    Q_EMIT lastOutputCountChanged(value);
}

void BatchQueue::setBatchRenderFunction(BatchRenderFunction render)
{
    m_batchRender = render ? std::move(render) : ParallelBatchRunner::defaultRender();
}

BatchValues BatchQueue::makeProcessingBatchSnapshot(
    const std::optional<ImageContentTransform>& overrideContentTransform)
{
    BatchValues snapshot;
    snapshot.sourceBookmarks = m_securityScopedSourceBookmarksByPath;
    snapshot.directoryBookmarks = m_securityScopedDirectoryBookmarksByPath;
    bool fellBack = false;
    const std::optional<QUrl> outputDirectory = resolveOutputDirectoryForProcessingOrFallback(&fellBack);
    snapshot.baseConfiguration = RenderConfigurationBuilder::buildConfiguration(m_model.settings(),
        outputDirectory, std::nullopt, std::nullopt, overrideContentTransform, std::nullopt);
    if (fellBack) {
        // The user chose another folder, so the names carry no suffix; beside the sources such a
        // name is the original's own, and an export would replace the original in place instead
        // of writing a new file and trashing the original as asked.
        snapshot.baseConfiguration.appendBorderInfoToFilename = true;
    }
    const AppSettings& s = m_model.settings();
    snapshot.randomizeBorders = s.randomizeBordersEnabled();
    snapshot.randomSeed = s.randomizeBordersSeed();
    snapshot.baseAspectPreset = s.outputAspectRatioPreset();
    snapshot.baseAspectMode = s.outputAspectMode();
    const std::optional<SmartLooks::RandomLookBaseAspect> randomLookBaseAspect
        = m_model.smartLooks().randomLookBaseAspect();
    if (snapshot.randomizeBorders && randomLookBaseAspect) {
        // The settings now hold the shown random look's own aspect; every file's look must be drawn
        // from the aspect that look was drawn from, or the batch differs from the preview.
        snapshot.baseAspectPreset = randomLookBaseAspect->preset;
        snapshot.baseAspectMode = randomLookBaseAspect->mode;
    }
    // An aspect the user set over the shown look is what the preview shows: every file keeps it.
    snapshot.aspectChosenByUser = snapshot.randomizeBorders && m_model.smartLooks().randomLookAspectChosenByUser();
    snapshot.smartColorFeatureEnabled = s.smartColorFeatureEnabled();
    snapshot.smartColorMode = s.smartColorMode();
    snapshot.smartColorTarget = s.smartColorTarget();
    snapshot.smartColorPairIndex = s.smartColorPairIndex();
    return snapshot;
}

std::optional<QUrl> BatchQueue::resolveOutputDirectoryForProcessingOrFallback(bool* fellBack)
{
    if (fellBack)
        *fellBack = false;
    AppSettings& s = m_model.settings();
    if (s.overwriteOriginal() || s.outputDestinationMode() != OutputDestinationMode::customFolder)
        return std::nullopt;

    // This batch alone goes beside its sources: the stored choice stays, so the next batch writes
    // into the folder again once it is back (a drive plugged in again).
    const auto fallBack = [&](const QString& reason) -> std::optional<QUrl> {
        showOutputFolderMissingAlert(reason);
        if (fellBack)
            *fellBack = true;
        return std::nullopt;
    };

    const std::optional<QByteArray> bookmark = s.outputDestinationBookmark();
    if (!bookmark || bookmark->isEmpty())
        return fallBack(L10n::t(L10nKey::prefsOutputFolderMissingNoSelection));
    // A bookmark is the folder's absolute path here; one that names no folder is a folder gone.
    const QString path = QString::fromUtf8(*bookmark);
    const QFileInfo folder(path);
    if (QDir::isAbsolutePath(path) && folder.exists() && !folder.isDir())
        return fallBack(L10n::tf(L10nKey::prefsOutputFolderNotAFolderFmt, path));
    if (!QDir::isAbsolutePath(path) || !folder.isDir())
        return fallBack(L10n::t(L10nKey::prefsOutputFolderMissingNotFound));
    return QUrl::fromLocalFile(folder.absoluteFilePath());
}

void BatchQueue::setProgressStatus()
{
    m_model.setStatusText(
        L10n::tf(L10nKey::statusProcessingFmt, std::max(1, m_processingTotal - m_processingDone)));
}

quint64 BatchQueue::beginProcessingRun(int fileCount, bool resetSessionProgress)
{
    setIsProcessing(true);
    setIsCancelling(false);
    if (resetSessionProgress || !m_processingStartedAt) {
        // A new run: what earlier runs left behind has been reported already.
        m_pendingProcessingNotices.clear();
        m_runErrors.clear();
        m_runUnstarted.clear();
        setProcessingTotal(fileCount);
        setProcessingDone(0);
        setProcessingStartedAt(Clock::shared().now());
        m_progressBase = 0;
    } else {
        // A queued batch continues the run: its files were added to the total when it was queued,
        // and its notices join those of the batches before it.
        setProcessingTotal(std::max(m_processingTotal, m_processingDone + fileCount));
        m_progressBase = m_processingDone;
    }
    m_runningBatchFileCount = fileCount;
    setProgressStatus();
    return ++m_batchGeneration;
}

void BatchQueue::startProcessingBatch(const QList<QUrl>& urls, bool resetSessionProgress,
    const std::optional<BatchValues>& processingSnapshot,
    const std::optional<ImageContentTransform>& overrideContentTransform)
{
    const BatchValues snapshot
        = processingSnapshot ? *processingSnapshot : makeProcessingBatchSnapshot(overrideContentTransform);
    const int fileCount = static_cast<int>(urls.size());
    const quint64 generation = beginProcessingRun(fileCount, resetSessionProgress);

    const BatchConcurrency limits = suggestedConcurrencyLimits(
        QThread::idealThreadCount(), urls, snapshot.baseConfiguration, snapshot.randomizeBorders);

    auto cancelFlag = std::make_shared<std::atomic_bool>(false);
    m_processingCancelFlag = cancelFlag;
    const int progressBase = m_progressBase;
    const BatchRenderFunction render = m_batchRender;
    QPointer<BatchQueue> self(this);

    auto work = [self, urls, values = snapshot, limits, cancelFlag, progressBase, render, generation] {
        // The output folder stays open for the whole batch, not only around each file.
        std::optional<SecurityScopedAccess> outputAccess;
        if (values.baseConfiguration.outputDirectory)
            outputAccess.emplace(
                *values.baseConfiguration.outputDirectory, std::nullopt, std::nullopt, std::nullopt, false);

        // A run killed while writing leaves its hidden temporary files behind for good: each folder
        // this batch writes into loses those of writers gone and any older than a day, once, before
        // the first file.
        const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addDays(-1);
        for (const QString& folder : destinationFolders(urls, values.baseConfiguration))
            BorderProcessor::removeStaleTemporaryFiles(folder, staleBefore);

        auto renderLog = std::make_shared<RenderLog>();
        const auto recordingRender
            = [render, renderLog](const QUrl& file, const BorderConfiguration& config) {
                  renderLog->recordStart(file);
                  try {
                      ProcessingReport report = render(file, config);
                      renderLog->recordOutputs(report.outputs);
                      return report;
                  } catch (...) {
                      renderLog->recordError(file, ProcessorError::describe(std::current_exception()));
                      throw;
                  }
              };
        const auto onProgress = [self, generation, progressBase](qint64 total) {
            QMetaObject::invokeMethod(
                qApp,
                [self, generation, progressBase, total] {
                    // Absolute values: a late report can never count a file twice.
                    if (self && self->m_batchGeneration == generation)
                        self->setProcessingDone(progressBase + static_cast<int>(total));
                },
                Qt::QueuedConnection);
        };

        ParallelBatchRunner runner(
            urls, values, limits.maxParallelTasks, limits.maxParallelHEICTasks, onProgress, recordingRender);
        ParallelBatchRunner::Outcome outcome = runner.run(*cancelFlag);
        outputAccess.reset();

        BatchResult result;
        result.status = outcome.status;
        if (outcome.error)
            result.errorMessage = ProcessorError::describe(outcome.error);
        result.processedCount = outcome.processedCount;
        result.notices = std::move(outcome.notices);
        result.errors = renderLog->errors();
        result.outputs = renderLog->outputs();
        if (outcome.error && result.errors.isEmpty())
            result.errors.append({QUrl(), result.errorMessage}); // it failed outside a file's render
        if (outcome.status == ParallelBatchRunner::Status::failed)
            result.unstarted = renderLog->unstarted(urls);
        return result;
    };
    // No stop token and no "still current" check: a stopped batch still reports what it wrote, and
    // finishBatch keeps the outputs of any batch before it compares generations.
    runInBackground(*m_batchPool, TaskPriority::userInitiated, this, std::move(work),
        [this, generation](const BatchResult& result) { finishBatch(generation, result); });
}

void BatchQueue::finishBatch(quint64 generation, const BatchResult& result)
{
    const bool failed = result.status == ParallelBatchRunner::Status::failed;
    // Before the next queued batch starts: it may hold these files, listed from their folder.
    rememberOwnOutputs(result.outputs);
    if (generation == m_batchGeneration)
        m_runUnstarted.append(result.unstarted);
    finishProcessingRun(generation, result.processedCount, result.notices, result.errors,
        result.status == ParallelBatchRunner::Status::cancelled,
        failed ? std::optional<QString>(result.errorMessage) : std::nullopt,
        std::max(0, m_runningBatchFileCount - static_cast<int>(result.processedCount)));
}

void BatchQueue::finishProcessingRun(quint64 generation, qint64 processedCount,
    const QList<ProcessingNotice>& notices, const QList<ProcessingError>& errors, bool cancelled,
    const std::optional<QString>& failure, int unreachedCount)
{
    if (generation != m_batchGeneration)
        return;
    m_processingCancelFlag.reset();

    // Whatever ended the batch or the run, the files it wrote are on disk: they count, and what
    // became of their originals must reach the user.
    m_pendingProcessingNotices.append(notices);
    m_runErrors.append(errors);
    setLastOutputCount(static_cast<int>(processedCount));
    if (processedCount > 0)
        m_model.settings().incrementTotalProcessed(processedCount);
    queueReviewPromptIfNeeded();

    if (cancelled) {
        m_model.setStatusText(L10n::t(L10nKey::statusCancelled));
        setIsProcessing(false);
        setIsCancelling(false);
        m_queuedBatches.clear();
        m_queuedPreviewRuns.clear();
        const int processedInRun = m_processingDone;
        resetProgress();
        const QList<ProcessingNotice> runNotices = std::exchange(m_pendingProcessingNotices, {});
        const QList<ProcessingError> runErrors = std::exchange(m_runErrors, {});
        const QList<QUrl> runUnstarted = std::exchange(m_runUnstarted, {});
        // The status line says the run was stopped; the alert tells what the written files did.
        presentRunAlert(processedInRun, runNotices, runErrors, runUnstarted);
        scheduleFreeMemoryRelease();
        return;
    }
    if (failure) {
        // The files the failed batch or run never reached leave the run, so that the progress of
        // what is queued behind it can still reach its total.
        const int done = m_progressBase + static_cast<int>(processedCount);
        setProcessingDone(done);
        setProcessingTotal(std::max(done, m_processingTotal - unreachedCount));
        m_model.setStatusText(*failure);
    } else {
        ++m_processingCompletionPulse;
        Q_EMIT processingCompletionPulseChanged(m_processingCompletionPulse);
    }

    // The run goes on with the next queued batch or preview-image run, or ends here and is
    // reported.
    setIsProcessing(false);
    setIsCancelling(false);
    if (startNextQueuedBatchIfNeeded() || startNextQueuedPreviewRunIfNeeded())
        return;
    const int processedInRun = m_processingDone;
    resetProgress();
    presentPendingProcessingNoticesIfNeeded(processedInRun);
    scheduleFreeMemoryRelease();
}

void BatchQueue::scheduleFreeMemoryRelease()
{
    scheduleFreeMemoryReleaseAfter(seconds(freeMemoryReleaseDelaySeconds));
}

void BatchQueue::scheduleFreeMemoryReleaseAfter(Clock::Duration delay)
{
    // After a quiet moment rather than at once: the trim holds each malloc arena while it walks it,
    // over 100 ms after a large batch, and every allocation of the main thread waits for it: the
    // run's last updates on screen (the flash, the card going, the counters), and a slider being
    // dragged, whose every move paints and asks for a preview. So the trim also waits until no
    // preview has been asked for as long. A run started meanwhile trims at its end.
    if (m_freeMemoryReleaseWorkItem)
        Clock::shared().cancel(*m_freeMemoryReleaseWorkItem);
    m_freeMemoryReleaseWorkItem = Clock::shared().schedule(delay, this, [this] {
        m_freeMemoryReleaseWorkItem.reset();
        if (m_isProcessing)
            return;
        const Clock::TimePoint quietFrom
            = m_model.livePreview().lastPreviewRefreshRequestAt() + seconds(freeMemoryReleaseDelaySeconds);
        const Clock::TimePoint now = Clock::shared().now();
        if (now < quietFrom) {
            scheduleFreeMemoryReleaseAfter(quietFrom - now);
            return;
        }
        releaseFreeMemory();
    });
}

void BatchQueue::resetProgress()
{
    setProcessingDone(0);
    setProcessingTotal(0);
    setProcessingStartedAt(std::nullopt);
}

bool BatchQueue::startNextQueuedBatchIfNeeded()
{
    if (m_isProcessing)
        return false;
    if (startNextQueuedPreviewRunIfNeeded())
        return true;
    while (!m_queuedBatches.isEmpty()) {
        const QueuedBatch batch = m_queuedBatches.takeFirst();
        // Listed while the batches before it were still writing: what they wrote since is known now.
        const QList<QUrl> urls = withoutOwnOutputs(batch.urls);
        setProcessingTotal(
            std::max(m_processingDone, m_processingTotal - int(batch.urls.size() - urls.size())));
        if (urls.isEmpty())
            continue;
        startProcessingBatch(urls, false, batch.snapshot);
        return true;
    }
    return false;
}

namespace {
QString cleanLocalPath(const QUrl& url)
{
    return QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
}
} // namespace

QList<QUrl> BatchQueue::withoutOwnOutputs(const QList<QUrl>& urls) const
{
    if (m_ownOutputPaths.isEmpty())
        return urls;
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (!m_ownOutputPaths.contains(cleanLocalPath(url)))
            kept.append(url);
    }
    return kept;
}

void BatchQueue::rememberOwnOutputs(const QList<QUrl>& outputs)
{
    for (const QUrl& output : outputs) {
        if (output.isLocalFile())
            m_ownOutputPaths.insert(cleanLocalPath(output));
    }
}

void BatchQueue::cancelProcessing()
{
    if (!m_isProcessing || m_isCancelling)
        return;
    setIsCancelling(true);
    m_queuedBatches.clear();
    m_model.setStatusText(L10n::t(L10nKey::statusStopping));
    if (m_processingCancelFlag)
        m_processingCancelFlag->store(true);
}

void BatchQueue::presentPendingProcessingNoticesIfNeeded(qint64 processedCount)
{
    const QList<ProcessingNotice> notices = std::exchange(m_pendingProcessingNotices, {});
    const QList<ProcessingError> errors = std::exchange(m_runErrors, {});
    const QList<QUrl> unstarted = std::exchange(m_runUnstarted, {});
    if (notices.isEmpty() && errors.isEmpty()) {
        m_model.setStatusText(L10n::tf(L10nKey::statusFinishedFmt, processedCount));
        return;
    }

    if (!errors.isEmpty()) {
        // A later batch of the run may have replaced the error in the status line: put it back,
        // with the files the failure kept from being started.
        // Named, unless the message names the file itself.
        const QString firstName = QFileInfo(errors.first().sourceURL.path()).fileName();
        QString status = errors.first().message;
        if (!firstName.isEmpty() && !status.contains(firstName))
            status = firstName + QStringLiteral(": ") + status;
        if (!unstarted.isEmpty())
            status
                += QStringLiteral(" · ") + fileCountAndNamesText(L10nKey::statusNotProcessedFmt, unstarted);
        m_model.setStatusText(status);
    } else {
        qsizetype moved = 0;
        qsizetype retained = 0;
        qsizetype readOnly = 0;
        for (const ProcessingNotice& notice : notices) {
            switch (notice.kind) {
            case ProcessingNotice::Kind::originalMovedToFallbackTrash:
                ++moved;
                break;
            case ProcessingNotice::Kind::originalRetainedAfterExport:
                ++retained;
                break;
            case ProcessingNotice::Kind::originalReadOnlyKept:
                ++readOnly;
                break;
            }
        }
        if (readOnly > 0 && retained == 0)
            m_model.setStatusText(L10n::tf(L10nKey::statusDoneReadOnlyKeptFmt, processedCount, readOnly));
        else if (retained > 0)
            m_model.setStatusText(L10n::tf(L10nKey::statusDoneRetainedFmt, processedCount, retained));
        else
            m_model.setStatusText(L10n::tf(L10nKey::statusDoneMovedFmt, processedCount, moved));
    }
    presentRunAlert(processedCount, notices, errors, unstarted);
}
