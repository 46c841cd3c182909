#pragma once
// The application model the panels and the shell call: it owns the settings and the stores, takes
// files in, runs the batches and publishes the status line and the progress. Main thread only.

#include "BorderConfiguration.h"
#include "Clock.h"
#include "ImageContentTransform.h"
#include "OutputAspectRatioPreset.h"
#include "ProcessingNotice.h"
#include "SettingEnums.h"
#include "SmartColorMode.h"
#include "SmartColorTarget.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class ColorSlotStore;
class ImageEditCopyPasteStore;
class PresetStore;
class PreviewSessionStore;
class QThreadPool;

class BorderWorkflowModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY isProcessingChanged)
    Q_PROPERTY(bool isCancelling READ isCancelling NOTIFY isCancellingChanged)
    Q_PROPERTY(int processingTotal READ processingTotal NOTIFY processingTotalChanged)
    Q_PROPERTY(int processingDone READ processingDone NOTIFY processingDoneChanged)
    Q_PROPERTY(std::optional<Clock::TimePoint> processingStartedAt READ processingStartedAt NOTIFY
            processingStartedAtChanged)
    Q_PROPERTY(int lastOutputCount READ lastOutputCount NOTIFY lastOutputCountChanged)
    Q_PROPERTY(
        int processingCompletionPulse READ processingCompletionPulse NOTIFY processingCompletionPulseChanged)
    Q_PROPERTY(std::optional<ImageContentTransform> previewImageContentTransform READ
            previewImageContentTransform NOTIFY previewImageContentTransformChanged)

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

    // The settings frozen for one batch when its files arrive.
    struct ProcessingBatchSnapshot
    {
        QHash<QString, QByteArray> sourceBookmarks;
        QHash<QString, QByteArray> directoryBookmarks;
        BorderConfiguration baseConfiguration;
        bool randomizeBorders = false;
        quint64 randomSeed = 0;
        OutputAspectRatioPreset baseAspectPreset = OutputAspectRatioPreset::original;
        OutputAspectMode baseAspectMode = OutputAspectMode::fit;
        bool smartColorFeatureEnabled = false;
        SmartColorMode smartColorMode = SmartColorMode::none;
        SmartColorTarget smartColorTarget = SmartColorTarget::primary;
        int smartColorPairIndex = 0;
    };

    // A batch waiting behind the running one.
    struct QueuedBatch
    {
        QList<QUrl> urls;
        ProcessingBatchSnapshot snapshot;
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

    // What an alert of the model shows. The first button is the default one.
    struct Alert
    {
        enum class Style { informational, warning };
        Style style = Style::informational;
        QString messageText;
        QString informativeText;
        QStringList buttonTitles;
        QStringList buttonIconNames; // freedesktop icon names, one per button or none
    };
    // Shows the alert and returns the index of the chosen button, or -1 when it was closed otherwise.
    using AlertPresenter = std::function<int(const Alert&)>;
    // Renders one file of a batch; called on the worker threads, several at once; throws ProcessorError.
    using BatchRenderFunction = std::function<ProcessingReport(const QUrl& file, const BorderConfiguration&)>;

    // Creates the settings, then the preset, colour-slot, copy-buffer and preview-session stores.
    explicit BorderWorkflowModel(QObject* parent = nullptr);
    // Stops a running batch: files in the engine are finished before the model's threads end.
    ~BorderWorkflowModel() override;

    AppSettings& settings() const { return *m_settings; }
    PresetStore& presetStore() const { return *m_presetStore; }
    ColorSlotStore& colorSlotStore() const { return *m_colorSlotStore; }
    ImageEditCopyPasteStore& imageEditCopyPasteStore() const { return *m_imageEditCopyPasteStore; }
    PreviewSessionStore& previewSessionStore() const { return *m_previewSessionStore; }

    QString statusText() const { return m_statusText; }
    void setStatusText(const QString& text);
    bool isProcessing() const { return m_isProcessing; }
    bool isCancelling() const { return m_isCancelling; }
    int processingTotal() const { return m_processingTotal; }
    int processingDone() const { return m_processingDone; }
    std::optional<Clock::TimePoint> processingStartedAt() const { return m_processingStartedAt; }
    int lastOutputCount() const { return m_lastOutputCount; }
    int processingCompletionPulse() const { return m_processingCompletionPulse; }
    std::optional<ImageContentTransform> previewImageContentTransform() const
    {
        return m_previewImageContentTransform;
    }
    void setPreviewImageContentTransform(const std::optional<ImageContentTransform>& transform);

    // The alerts go through here; the shell installs its dialogs, and without them the default
    // button answers.
    void setAlertPresenter(AlertPresenter presenter);
    // The engine call of every batch file (the engine's own by default).
    void setBatchRenderFunction(BatchRenderFunction render);

    // Resolves the files and folders off the main thread, then starts a batch or queues it behind
    // the running one. Returns at once.
    void processInputURLs(const QList<QUrl>& urls, InputProcessingTrigger trigger);
    // The continuation with resolved files: asks the crop question, freezes the settings, then
    // starts, queues or drops the batch.
    void handleResolvedInputURLs(const QList<QUrl>& urls, InputProcessingTrigger trigger);
    // The stop request: the running batch ends after the files in the engine; waiting batches go.
    void cancelProcessing();

    ProcessingBatchSnapshot makeProcessingBatchSnapshot(
        const std::optional<ImageContentTransform>& overrideContentTransform = std::nullopt);
    // The custom output folder, or none when outputs go beside their sources. A custom folder that
    // is gone is reported, the destination switches back to the source folder, and fellBack is set.
    std::optional<QUrl> resolveOutputDirectoryForProcessingOrFallback(bool* fellBack = nullptr);
    // Calls completion exactly once on the main thread, after the crop question when one is asked.
    void resolveBatchContentTransformDecision(
        InputProcessingTrigger trigger, const std::function<void(BatchContentTransformDecision)>& completion);
    void showOutputFolderMissingAlert(const QString& reason);
    // Starts the batch at once (the caller has checked that none runs).
    void startProcessingBatch(const QList<QUrl>& urls, bool resetSessionProgress,
        const std::optional<ProcessingBatchSnapshot>& processingSnapshot = std::nullopt,
        const std::optional<ImageContentTransform>& overrideContentTransform = std::nullopt);
    bool startNextQueuedBatchIfNeeded();
    // The end-of-run report: the status line, and one alert for notices and errors.
    void presentPendingProcessingNoticesIfNeeded(qint64 processedCount);

    // Each file-system path once, first occurrence kept, order kept.
    static QList<QUrl> deduplicated(const QList<QUrl>& urls);

    // The text of the alert that reports what happened to originals at the end of a run, in German
    // for the language "de" and in English otherwise.
    static QString processingNoticeMessage(qint64 processedCount, const QList<FallbackMove>& fallbackMoves,
        const QList<RetainedOriginal>& retainedOriginals);
    // The text of the alert that names the files a run could not render, followed by the notices.
    static QString processingErrorMessage(qint64 processedCount, const QList<ProcessingError>& errors,
        const QList<FallbackMove>& fallbackMoves, const QList<RetainedOriginal>& retainedOriginals);

Q_SIGNALS:
    void statusTextChanged(const QString& text);
    void isProcessingChanged(bool value);
    void isCancellingChanged(bool value);
    void processingTotalChanged(int value);
    void processingDoneChanged(int value);
    void processingStartedAtChanged(const std::optional<Clock::TimePoint>& value);
    void lastOutputCountChanged(int value);
    void processingCompletionPulseChanged(int value);
    void previewImageContentTransformChanged(const std::optional<ImageContentTransform>& value);

private:
    struct BatchResult;

    void setIsProcessing(bool value);
    void setIsCancelling(bool value);
    void setProcessingTotal(int value);
    void setProcessingDone(int value);
    void setProcessingStartedAt(const std::optional<Clock::TimePoint>& value);
    void setLastOutputCount(int value);
    void setProgressStatus();

    void finishBatch(quint64 generation, const BatchResult& result);
    void resetProgress();
    // Shows the notices and errors of a run that ended; the status line is the caller's.
    void presentRunAlert(
        qint64 processedCount, const QList<ProcessingNotice>& notices, const QList<ProcessingError>& errors);
    // Posts the popover's suspension and resumption around the presenter.
    int presentAlert(const Alert& alert);
    static AlertPresenter defaultAlertPresenter();

    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<PresetStore> m_presetStore;
    std::unique_ptr<ColorSlotStore> m_colorSlotStore;
    std::unique_ptr<ImageEditCopyPasteStore> m_imageEditCopyPasteStore;
    std::unique_ptr<PreviewSessionStore> m_previewSessionStore;

    QString m_statusText;
    bool m_isProcessing = false;
    bool m_isCancelling = false;
    int m_processingTotal = 0;
    int m_processingDone = 0;
    std::optional<Clock::TimePoint> m_processingStartedAt;
    int m_lastOutputCount = 0;
    int m_processingCompletionPulse = 0;
    std::optional<ImageContentTransform> m_previewImageContentTransform;

    QList<QueuedBatch> m_queuedBatches;
    QList<ProcessingNotice> m_pendingProcessingNotices; // of the whole run
    QList<ProcessingError> m_runErrors; // of the whole run
    // Nothing fills these yet: snapshots carry them so every render looks its bookmarks up.
    QHash<QString, QByteArray> m_securityScopedSourceBookmarksByPath;
    QHash<QString, QByteArray> m_securityScopedDirectoryBookmarksByPath;

    AlertPresenter m_alertPresenter;
    BatchRenderFunction m_batchRender;
    // The running batch's stop request, shared with its thread; none while idle.
    std::shared_ptr<std::atomic_bool> m_processingCancelFlag;
    quint64 m_batchGeneration = 0; // results of any other batch are stale
    int m_progressBase = 0; // outputs of the run before the running batch
    // Declared last: destroyed first, it waits for the batch thread while the rest still exists.
    std::unique_ptr<QThreadPool> m_batchPool;
};
