#pragma once
// The batch road of the model: files taken in (lists, drops, the image open panel, the preview
// images), the settings frozen for each batch, the batches run one at a time on a thread of their
// own and queued behind the running one, the progress published, and the run's alerts and report.
// Main thread only.

#include "BatchValues.h"
#include "BorderConfiguration.h"
#include "Clock.h"
#include "ImageContentTransform.h"
#include "ProcessingNotice.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class BorderWorkflowModel;
class QMimeData;
class QThreadPool;
class QVariant;
struct PresetData;
struct PreviewSessionItem;

// A review prompt that is due: the total of processed images that made it due, shown in its text.
struct ReviewPromptState
{
    qint64 threshold = 100;
    friend bool operator==(const ReviewPromptState&, const ReviewPromptState&) = default;
};

class BatchQueue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<ReviewPromptState> reviewPromptState READ reviewPromptState NOTIFY
            reviewPromptStateChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY isProcessingChanged)
    Q_PROPERTY(bool isCancelling READ isCancelling NOTIFY isCancellingChanged)
    Q_PROPERTY(int processingTotal READ processingTotal NOTIFY processingTotalChanged)
    Q_PROPERTY(int processingDone READ processingDone NOTIFY processingDoneChanged)
    Q_PROPERTY(std::optional<Clock::TimePoint> processingStartedAt READ processingStartedAt NOTIFY
            processingStartedAtChanged)
    Q_PROPERTY(int lastOutputCount READ lastOutputCount NOTIFY lastOutputCountChanged)
    Q_PROPERTY(
        int processingCompletionPulse READ processingCompletionPulse NOTIFY processingCompletionPulseChanged)

public:
    // Where a list of files came from. Only the panel's drop zone may ask about the preview's crop.
    enum class InputProcessingTrigger {
        external, // tray icon, drop-zone window, file manager, command line, hand-off, preset slots
        dropzone, // the panel's drop zone and its choose-files button
        currentPreview, // saving the current preview image
    };
    Q_ENUM(InputProcessingTrigger)

    // The answer to the crop question of a batch.
    struct BatchContentTransformDecision
    {
        enum class Kind { proceed, cancel };
        Kind kind = Kind::proceed;
        std::optional<ImageContentTransform> contentTransform; // proceed only

        static BatchContentTransformDecision proceed(std::optional<ImageContentTransform> transform = {})
        {
            return {Kind::proceed, transform};
        }
        static BatchContentTransformDecision cancel() { return {Kind::cancel, std::nullopt}; }
    };

    // A batch waiting behind the running one.
    struct QueuedBatch
    {
        QList<QUrl> urls;
        BatchValues snapshot;
    };

    // A file of the run that could not be rendered, with the engine's message.
    struct ProcessingError
    {
        QUrl sourceURL;
        QString message;
    };

    // An original that the system trash refused and that now lies in the fallback folder.
    struct FallbackMove
    {
        QUrl sourceURL;
        QUrl fallbackURL;
    };
    // An original that could go neither to the trash nor to the fallback folder.
    struct RetainedOriginal
    {
        QUrl sourceURL;
        QString systemTrashReason;
        QString fallbackReason;
    };

    // Renders one file of a batch; called on the worker threads, several at once; throws ProcessorError.
    using BatchRenderFunction = std::function<ProcessingReport(const QUrl& file, const BorderConfiguration&)>;

    // Shows a review prompt that became due in an earlier session.
    explicit BatchQueue(BorderWorkflowModel& model, QObject* parent = nullptr);
    // Stops a running batch: files in the engine are finished before the batch thread ends.
    ~BatchQueue() override;

    bool isProcessing() const { return m_isProcessing; }
    bool isCancelling() const { return m_isCancelling; }
    int processingTotal() const { return m_processingTotal; }
    int processingDone() const { return m_processingDone; }
    std::optional<Clock::TimePoint> processingStartedAt() const { return m_processingStartedAt; }
    int lastOutputCount() const { return m_lastOutputCount; }
    int processingCompletionPulse() const { return m_processingCompletionPulse; }

    // The engine call of every batch file (the engine's own by default).
    void setBatchRenderFunction(BatchRenderFunction render);

    // Resolves the files and folders off the main thread, then starts a batch or queues it behind
    // the running one. Returns at once.
    void processInputURLs(const QList<QUrl>& urls, InputProcessingTrigger trigger);
    // The stop request: the running batch ends after the files in the engine; waiting batches go.
    void cancelProcessing();

    BatchValues makeProcessingBatchSnapshot(
        const std::optional<ImageContentTransform>& overrideContentTransform = std::nullopt);

    // The review prompt: due after 100, 200, 350 and 500 processed images and every 150 after that,
    // kept across launches until the user answers Later or Never.
    const std::optional<ReviewPromptState>& reviewPromptState() const { return m_reviewPromptState; }
    void queueReviewPromptIfNeeded();
    void presentPendingReviewPromptIfNeeded();
    void postponeReviewPrompt();
    void disableReviewPrompt();
    static qint64 nextDeferredReviewPromptThreshold(qint64 from, qint64 currentCount);

    // The image open panel (files and folders, several at once); what is chosen is taken in.
    void selectAndProcessImages(InputProcessingTrigger trigger);

    // A drop on the panel's drop zones: true when the data carries local file URLs; the files are
    // taken in on the next turn of the event loop.
    bool processDroppedProviders(const QMimeData* data, InputProcessingTrigger trigger);
    // Whether a drag carries what processDroppedProviders takes: a target lights up for this alone.
    static bool carriesDroppedFiles(const QMimeData* data);
    // One dropped item as a URL: UTF-8 bytes that hold a URL, or a URL value; anything else none.
    static std::optional<QUrl> extractFileURL(const QVariant& item);

    // Saves the picture shown in the preview with its own look: as a preview image when it is the
    // selected one, else through the batch road with the current settings.
    void processCurrentPreviewImage();
    // Saves every loaded preview image, in session order, each with its own look.
    void processAllPreviewSessionItems();
    // One preview image's configuration: the rings and look stored in it, the output settings of now,
    // neutral adjustments, no crop and the solid background.
    BorderConfiguration buildConfiguration(
        const PresetData& preset, const std::optional<QUrl>& outputDirectory) const;

Q_SIGNALS:
    void reviewPromptStateChanged(const std::optional<ReviewPromptState>& state);
    void isProcessingChanged(bool value);
    void isCancellingChanged(bool value);
    void processingTotalChanged(int value);
    void processingDoneChanged(int value);
    void processingStartedAtChanged(const std::optional<Clock::TimePoint>& value);
    void lastOutputCountChanged(int value);
    void processingCompletionPulseChanged(int value);

private:
    struct BatchResult;

    // The continuation with resolved files: asks the crop question, freezes the settings, then
    // starts, queues or drops the batch.
    // `unreadable`: files left out because their names are not valid UTF-8, and `notImages`: files
    // left out because they are not images it can read; both reported with the run.
    void handleResolvedInputURLs(const QList<QUrl>& urls, InputProcessingTrigger trigger,
        const QList<QUrl>& unreadable = {}, const QList<QUrl>& notImages = {});
    // The custom output folder, or none when outputs go beside their sources. A custom folder that
    // is gone is reported and fellBack is set: this batch goes beside its sources, the stored
    // destination stays.
    std::optional<QUrl> resolveOutputDirectoryForProcessingOrFallback(bool* fellBack = nullptr);
    // Calls completion exactly once on the main thread, after the crop question when one is asked.
    void resolveBatchContentTransformDecision(
        InputProcessingTrigger trigger, const std::function<void(BatchContentTransformDecision)>& completion);
    void showOutputFolderMissingAlert(const QString& reason);
    // Starts the batch at once (the caller has checked that none runs).
    void startProcessingBatch(const QList<QUrl>& urls, bool resetSessionProgress,
        const std::optional<BatchValues>& processingSnapshot = std::nullopt,
        const std::optional<ImageContentTransform>& overrideContentTransform = std::nullopt);
    bool startNextQueuedBatchIfNeeded();
    // The end-of-run report: the status line, and one alert for notices and errors.
    void presentPendingProcessingNoticesIfNeeded(qint64 processedCount);

    // Each file-system path once, first occurrence kept, order kept.
    static QList<QUrl> deduplicated(const QList<QUrl>& urls);
    // `urls` without the files this instance wrote in this session: a folder handed over again
    // while (or after) its batch writes into it holds the new outputs, which are no photos to
    // border again.
    QList<QUrl> withoutOwnOutputs(const QList<QUrl>& urls) const;
    void rememberOwnOutputs(const QList<QUrl>& outputs);

    // The live look, preset markers, adjustments and crop into the selected preview image.
    void syncCurrentPreviewStateIntoSelectedPreviewSessionItem();
    // Renders the items one after another. While another run is going on they wait behind it and
    // join it, like a queued batch; while a stop is under way they are dropped.
    void startProcessingPreviewSessionItems(const QList<PreviewSessionItem>& items);

    void setIsProcessing(bool value);
    void setIsCancelling(bool value);
    void setProcessingTotal(int value);
    void setProcessingDone(int value);
    void setProcessingStartedAt(const std::optional<Clock::TimePoint>& value);
    void setLastOutputCount(int value);
    void setProgressStatus();

    // Marks the model busy and sets the counters for a batch or preview-items run of fileCount files
    // that starts a run or continues it; returns the generation whose results count.
    quint64 beginProcessingRun(int fileCount, bool resetSessionProgress);
    void finishBatch(quint64 generation, const BatchResult& result);
    // How a batch and a preview-image run end alike: failure is the message of a run that failed,
    // unreachedCount the files of it that never rendered; cancelled, the user stopped the run.
    void finishProcessingRun(quint64 generation, qint64 processedCount,
        const QList<ProcessingNotice>& notices, const QList<ProcessingError>& errors, bool cancelled,
        const std::optional<QString>& failure, int unreachedCount);
    void resetProgress();
    void scheduleFreeMemoryRelease();
    void scheduleFreeMemoryReleaseAfter(Clock::Duration delay);
    // Shows the notices and errors of a run that ended; the status line is the caller's.
    void presentRunAlert(qint64 processedCount, const QList<ProcessingNotice>& notices,
        const QList<ProcessingError>& errors, const QList<QUrl>& unstarted);

    // One preview image of a run, its configuration frozen when the save was asked for.
    struct PreviewRunItem
    {
        QUrl sourceURL; // standardized
        BorderConfiguration configuration;
        std::optional<QByteArray> sourceBookmark;
        std::optional<QByteArray> folderBookmark;
    };
    // A preview-image run waiting in the queue, behind batchesAhead queued batches.
    struct QueuedPreviewRun
    {
        QList<PreviewRunItem> items;
        int batchesAhead = 0;
    };
    struct PreviewRunResult;
    QList<PreviewRunItem> makePreviewRunItems(const QList<PreviewSessionItem>& items);
    void startPreviewRun(const QList<PreviewRunItem>& items, bool resetSessionProgress);
    void finishPreviewRun(quint64 generation, const PreviewRunResult& result);
    // Starts the preview-image run at the head of its queue when no queued batch is ahead of it;
    // otherwise counts the batch about to start off. The batch road calls it first whenever it
    // looks for the next queued batch.
    bool startNextQueuedPreviewRunIfNeeded();

    BorderWorkflowModel& m_model;

    std::optional<ReviewPromptState> m_reviewPromptState;
    bool m_isProcessing = false;
    bool m_isCancelling = false;
    int m_processingTotal = 0;
    int m_processingDone = 0;
    std::optional<Clock::TimePoint> m_processingStartedAt;
    int m_lastOutputCount = 0;
    int m_processingCompletionPulse = 0;

    QList<QueuedBatch> m_queuedBatches;
    QList<ProcessingNotice> m_pendingProcessingNotices; // of the whole run
    QList<ProcessingError> m_runErrors; // of the whole run
    QList<QUrl> m_runUnstarted; // files of the run's failed batches that were never begun
    QSet<QString> m_ownOutputPaths; // every file the batches of this session wrote, by clean path
    // Nothing fills these yet: snapshots carry them so every render looks its bookmarks up.
    QHash<QString, QByteArray> m_securityScopedSourceBookmarksByPath;
    QHash<QString, QByteArray> m_securityScopedDirectoryBookmarksByPath;

    BatchRenderFunction m_batchRender;
    // The running batch's stop request, shared with its thread; none while idle.
    std::shared_ptr<std::atomic_bool> m_processingCancelFlag;
    quint64 m_batchGeneration = 0; // results of any other batch are stale
    int m_progressBase = 0; // outputs of the run before the running batch
    int m_runningBatchFileCount = 0;
    // The memory handed back to the system after a run, once the screen has settled.
    static constexpr double freeMemoryReleaseDelaySeconds = 2.0;
    std::optional<Clock::TaskId> m_freeMemoryReleaseWorkItem;

    QList<QueuedPreviewRun> m_queuedPreviewRuns;
    bool m_watchesStopForPreviewRuns = false;

    // Declared last: destroyed first, it waits for the batch thread while the rest still exists.
    std::unique_ptr<QThreadPool> m_batchPool;
};
