#pragma once
// The application model the panels and the shell call: it owns the settings and the stores, takes
// files in, runs the batches and publishes the status line and the progress. Main thread only.

#include "BorderConfiguration.h"
#include "Clock.h"
#include "ColorExtractor.h"
#include "ImageContentTransform.h"
#include "ImageEditSettings.h"
#include "L10nKey.h"
#include "LookEdit.h"
#include "OutputAspectRatioPreset.h"
#include "PreviewSignature.h"
#include "ProcessingNotice.h"
#include "SettingEnums.h"
#include "SmartColorMode.h"
#include "SmartColorTarget.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <concepts>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>

class AppSettings;
class ColorSlotStore;
class ImageEditCopyPasteStore;
class PresetStore;
class PreviewSessionStore;
class QThreadPool;

// A review prompt that is due: the total of processed images that made it due, shown in its text.
struct ReviewPromptState
{
    qint64 threshold = 100;
    friend bool operator==(const ReviewPromptState&, const ReviewPromptState&) = default;
};

class BorderWorkflowModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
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
    Q_PROPERTY(std::optional<ImageContentTransform> previewImageContentTransform READ
            previewImageContentTransform NOTIFY previewImageContentTransformChanged)
    Q_PROPERTY(QUrl previewSourceURL READ previewSourceURL NOTIFY previewSourceURLChanged)
    Q_PROPERTY(QImage previewOriginalImage READ previewOriginalImage NOTIFY previewOriginalImageChanged)
    Q_PROPERTY(QImage previewBorderedImage READ previewBorderedImage NOTIFY previewBorderedImageChanged)
    Q_PROPERTY(QRect previewContentRect READ previewContentRect NOTIFY previewContentRectChanged)
    Q_PROPERTY(bool previewImageEditWorkspacePresented READ previewImageEditWorkspacePresented NOTIFY
            previewImageEditWorkspacePresentedChanged)
    Q_PROPERTY(ImageEditSettings previewImageEditSettings READ previewImageEditSettings NOTIFY
            previewImageEditSettingsChanged)
    Q_PROPERTY(std::optional<ImageEditSettings> previewImageEditRenderOverride READ
            previewImageEditRenderOverride NOTIFY previewImageEditRenderOverrideChanged)

public:
    // Where a list of files came from. Only the panel's drop zone may ask about the preview's crop.
    enum class InputProcessingTrigger {
        external, // tray icon, drop-zone window, file manager, command line, hand-off, preset slots
        dropzone, // the panel's drop zone and its choose-files button
        currentPreview, // saving the current preview image
    };
    Q_ENUM(InputProcessingTrigger)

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
    struct PreviewCacheEntry
    {
        QImage original;
        QImage bordered;
        QRect contentRect;
        bool isFullQuality = true; // not an interactive render
        int maxEdge = 0; // the long-edge bound it was rendered with
    };

    // The two long-edge bounds of a preview render.
    struct PreviewRenderEdges
    {
        int full = 1000;
        int interactive = 460;
    };

    // The default memory budget of the preview cache: a few dozen full renders of a large screen.
    static constexpr qint64 defaultPreviewCacheByteBudget = qint64(256) * 1024 * 1024;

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
        bool aspectChosenByUser = false; // every file keeps the base aspect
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
    // Whether the status is the ready text of the language it was written in: the status line then
    // has nothing to say, also after the language changed.
    bool statusIsReady() const { return m_statusIsReady; }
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
    // The crop tool's entry: a crop within 0.0001 of none is none, zoom 1...4 and offsets -1...1;
    // a change goes to the selected preview image. Always requests a refresh.
    void setPreviewImageContentTransform(
        const std::optional<ImageContentTransform>& transform, bool interactive);

    // The live preview.
    QUrl previewSourceURL() const { return m_previewSourceURL; } // empty: no preview source
    void setPreviewSourceURL(const QUrl& url);
    QImage previewOriginalImage() const { return m_previewOriginalImage; } // null: none
    QImage previewBorderedImage() const { return m_previewBorderedImage; } // null: none
    QRect previewContentRect() const { return m_previewContentRect; }
    bool previewImageEditWorkspacePresented() const { return m_previewImageEditWorkspacePresented; }
    void setPreviewImageEditWorkspacePresented(bool presented);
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

    // Hands the current look to the preset store and the selected preview image.
    void notifySettingsChanged();
    bool isRestoringPreviewSessionItem() const { return m_isRestoringPreviewSessionItem; }

    // The one way a control edits the look: `change` writes the settings, then the preset bar, the
    // colour slots and the preview follow as `edit` says, always in the same order. A change that
    // returns false changed nothing (a width already at its limit) and nothing follows it. Returns
    // whether the rest ran.
    template <typename Change>
    requires std::invocable<Change&, AppSettings&>
    bool editLook(LookEdit edit, Change&& change)
    {
        if constexpr (std::is_same_v<std::invoke_result_t<Change&, AppSettings&>, bool>) {
            if (!change(settings()))
                return false;
        } else {
            change(settings());
        }
        followLookEdit(edit);
        return true;
    }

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

    // The preview cache is bounded in bytes; the least recently used renders go first, never the
    // one on screen.
    qint64 previewCacheByteBudget() const { return m_previewCacheByteBudget; }
    void setPreviewCacheByteBudget(qint64 bytes);
    qint64 previewCacheByteCount() const { return m_previewCacheBytes; }
    int previewCacheEntryCount() const { return int(m_previewCache.size()); }
    // Blocks until the renders already started have ended; their results still arrive through the
    // event loop. For an orderly quit and for tests.
    void waitForPreviewRenders();

    // The alerts go through here; the shell installs its dialogs, and without them the default
    // button answers.
    void setAlertPresenter(AlertPresenter presenter);
    // The engine call of every batch file (the engine's own by default).
    void setBatchRenderFunction(BatchRenderFunction render);
    // The engine call of the live preview (the engine's own by default); called off the main thread,
    // throws ProcessorError.
    using PreviewRenderFunction = std::function<PreviewSnapshot(
        const QUrl& source, const BorderConfiguration&, int maxEdge, bool preferFullResolutionSource)>;
    void setPreviewRenderFunction(PreviewRenderFunction render);

    // Resolves the files and folders off the main thread, then starts a batch or queues it behind
    // the running one. Returns at once.
    void processInputURLs(const QList<QUrl>& urls, InputProcessingTrigger trigger);
    // The continuation with resolved files: asks the crop question, freezes the settings, then
    // starts, queues or drops the batch.
    // `unreadable`: files left out because their names are not valid UTF-8, and `notImages`: files
    // left out because they are not images it can read; both reported with the run.
    void handleResolvedInputURLs(const QList<QUrl>& urls, InputProcessingTrigger trigger,
        const QList<QUrl>& unreadable = {}, const QList<QUrl>& notImages = {});
    // The stop request: the running batch ends after the files in the engine; waiting batches go.
    void cancelProcessing();

    ProcessingBatchSnapshot makeProcessingBatchSnapshot(
        const std::optional<ImageContentTransform>& overrideContentTransform = std::nullopt);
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
        const std::optional<ProcessingBatchSnapshot>& processingSnapshot = std::nullopt,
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

    // The text of the alert that reports what happened to originals at the end of a run, in German
    // for the language "de" and in English otherwise.
    // `readOnlyOriginals` are the write-protected originals that overwrite left alone.
    static QString processingNoticeMessage(qint64 processedCount, const QList<FallbackMove>& fallbackMoves,
        const QList<RetainedOriginal>& retainedOriginals, const QList<QUrl>& readOnlyOriginals = {});
    // The text of the alert that names the files a run could not render, followed by the notices.
    static QString processingErrorMessage(qint64 processedCount, const QList<ProcessingError>& errors,
        const QList<QUrl>& unstarted, const QList<FallbackMove>& fallbackMoves,
        const QList<RetainedOriginal>& retainedOriginals, const QList<QUrl>& readOnlyOriginals = {});
    // The count of the files and their first names, in `format` (%1 the count, %2 the names).
    static QString fileCountAndNamesText(L10nKey format, const QList<QUrl>& files);
    // The status naming the inputs left out (names not valid UTF-8, files that are not images), or
    // empty when none were.
    static QString skippedInputsText(const QList<QUrl>& unreadable, const QList<QUrl>& notImages);

    // The review prompt: due after 100, 200, 350 and 500 processed images and every 150 after that,
    // kept across launches until the user answers Later or Never.
    const std::optional<ReviewPromptState>& reviewPromptState() const { return m_reviewPromptState; }
    void queueReviewPromptIfNeeded();
    void presentPendingReviewPromptIfNeeded();
    void postponeReviewPrompt();
    void disableReviewPrompt();
    static qint64 nextDeferredReviewPromptThreshold(qint64 from, qint64 currentCount);

    // ==== Preview sources, navigation and the clipboard (BorderWorkflowModel+PreviewSession.cpp,
    // BorderWorkflowModel+Clipboard.cpp) ====
    Q_PROPERTY(QString previewSourceName READ previewSourceName NOTIFY previewSourceNameChanged)
    Q_PROPERTY(bool previewImageEditComparePresented READ previewImageEditComparePresented WRITE
            setPreviewImageEditComparePresented NOTIFY previewImageEditComparePresentedChanged)

public:
    // Whether the open editor shows its before picture: while it does, restoring a session item
    // does not keep the old picture on screen. Only the panel writes it.
    bool previewImageEditComparePresented() const { return m_previewImageEditComparePresented; }
    void setPreviewImageEditComparePresented(bool presented);

    // The file name of the preview source, extension included; empty without one.
    QString previewSourceName() const { return m_previewSourceName; }
    bool hasPreviewSourceLoaded() const;
    // Makes a new preview session of the first supported file; the index is not used.
    void setPreviewSources(const QList<QUrl>& urls, int selectedIndex = 0);

    // The look and slot markers a newly loaded image starts with: the active slot's stored look while
    // that slot is unmodified, else the live settings with the store's markers as they are.
    std::tuple<struct PresetData, std::optional<int>, std::optional<int>>
    previewSessionBasePresetSelection() const;
    // Shows the selected session item: its look into the settings, a kept render at once, a refresh.
    void applySelectedPreviewSessionItem();
    // Renders the items beside the selected one into the preview cache, in the background.
    void prewarmAdjacentPreviewItems();
    // Signatures whose neighbour render is running: none is rendered twice at once.
    const QSet<PreviewSignature>& previewSnapshotPrewarmTasks() const
    {
        return m_previewSnapshotPrewarmTasks;
    }

    // The open panel for one preview image.
    void choosePreviewImage();
    // The first supported image file among these local files, resolving folders fully; safe on any
    // thread.
    static std::optional<QUrl> firstImageURL(const QList<QUrl>& urls);
    // Answers at once from a shallow look taken off the main thread once per clipboard change; the
    // panel polls it. False while that look is still running.
    bool canLoadPreviewFromClipboard();
    // The user's paste: a supported file where it is, else the image data as a private TIFF copy.
    // Files are resolved off the main thread and taken when the resolution ends, unless another
    // paste or another preview came first; image data alone is taken at once.
    void loadPreviewFromClipboard();
    // Removes the preview source and everything derived from it, the pasted-image file included.
    void clearPreviewSession();
    // Renders the source at full size with the current look and puts the PNG on the clipboard, as a
    // file and as image data. Returns at once.
    void copyCurrentPreviewImageToClipboard();
    std::optional<QUrl> clipboardPreviewTempURL() const { return m_clipboardPreviewTempURL; }
    std::optional<QUrl> clipboardExportTempDirectoryURL() const { return m_clipboardExportTempDirectoryURL; }
    // Blocks until the clipboard looks and pastes already started have ended; their answers still
    // arrive through the event loop. For tests.
    void waitForClipboardChecks();

Q_SIGNALS:
    void previewSourceNameChanged(const QString& name);
    void previewImageEditComparePresentedChanged(bool presented);

public:
    // ==== end of preview sources ====

    // ==== Smart colours and random looks (BorderWorkflowModel+SmartColors.cpp,
    // BorderWorkflowModel+RandomBorders.cpp) ====
    Q_PROPERTY(QList<QColor> extractedColors READ extractedColors NOTIFY extractedColorsChanged)

public:
    // The seven colours of the current preview source for the smart-colour strip; empty: none yet.
    QList<QColor> extractedColors() const { return m_extractedColors; }
    std::optional<ColorExtractor::Result> extractedResult() const { return m_extractedResult; }
    // What switching colour harmony or the single smart colour back on restores.
    int lastActivePairIndex() const { return m_lastActivePairIndex; }
    SmartColorMode lastActiveMode() const { return m_lastActiveMode; }

    // Makes the file's colours current: at once when known, else once they are read off the main
    // thread (the latest request wins); colours the frames when smart colours are on.
    void extractColorsFromPreview(const QUrl& url);
    // Reads the colours of the other loaded preview images ahead of need; applies nothing.
    void prewarmExtractedColors(const QList<QUrl>& urls);
    // Both frames from pair `index` (1...26) of the current colours; anything else does nothing.
    void applyPairIfActive(int index);
    // The frame(s) the target setting names from one colour; `none` does nothing.
    void applyExtractedIfActive(SmartColorMode mode);
    // The strip's switch: harmony with a double frame, the single smart colour otherwise.
    void toggleFarbklang();
    // The strip's next and previous steps through the pairs (0 = off) or the modes (`none` = off).
    void cycleSmartColorMode();
    void cycleSmartColorModePrev();

    // The random-borders switch: on rolls a new seed and shows the look; off keeps the last look.
    void setRandomizeBordersEnabledFromUI(bool enabled);
    // Writes the random look of the preview source (or of no source) into the settings, keeping the
    // user's frame units; without `force` only while random borders are on.
    void applyRandomBordersToSettingsForCurrentContext(bool force);
    // Writes a look into the settings. Widths change unit where one is preserved, relative to the
    // shorter side of the reference size (1000 without one).
    void applyBorderSettings(const BorderConfiguration& look,
        std::optional<WidthUnit> preservingPrimaryWidthUnit,
        std::optional<WidthUnit> preservingSecondaryWidthUnit, std::optional<QSize> referenceImageSize);
    // Moves the smart colour on by one mode or pair after a new look, across a change of frame count.
    void reconcileSmartColorStateAfterRandomize(
        bool wasEnabled, SmartColorMode preferredSingleMode, int preferredDoublePairIndex);
    // After a preset was applied: the current harmony or smart colour into the frames again.
    void reapplyFarbklangColorsIfActive();
    // A ring width in pixels on a picture with this shorter side; at least 1.
    static int widthPixelValue(const WidthSpec& width, double referenceShortEdge);
    // The manual look as it was when random borders were switched on; null once they are off.
    const struct PresetData* manualPresetSnapshotBeforeRandomize() const
    {
        return m_manualPresetSnapshotBeforeRandomize.get();
    }
    // The aspect the last random look was derived from. A batch seeded with the settings' aspect
    // instead (which now hold the look's own) redraws a new aspect differently for that file. None
    // once the user sets an aspect: the batch then gives every file the user's.
    struct RandomLookBaseAspect
    {
        OutputAspectRatioPreset preset = OutputAspectRatioPreset::original;
        OutputAspectMode mode = OutputAspectMode::fit;
    };
    std::optional<RandomLookBaseAspect> randomLookBaseAspect() const { return m_randomLookBaseAspect; }
    // The user set the aspect since the last random look was drawn; until the next one.
    bool randomLookAspectChosenByUser() const { return m_randomLookAspectChosenByUser; }

Q_SIGNALS:
    void extractedColorsChanged(const QList<QColor>& colors);

public:
    // ==== end of smart colours ====

    // ==== Output actions and Quick Look (BorderWorkflowModel+OutputActions.cpp,
    // BorderWorkflowModel+QuickLook.cpp) ====
    // The named services of sharePreviewImage. Messages has no counterpart on this desktop, so it
    // always falls back to the share menu.
    enum class SharingServiceName { mail, messages };
    Q_ENUM(SharingServiceName)
    // Where the share menu opens: under `rect`, given in `widget`'s coordinates.
    struct SharePickerAnchor
    {
        class QWidget* widget = nullptr;
        QRect rect;
    };
    // Installed by the tray controller; none (or no answer) sends the copy straight to the
    // default application.
    using SharePickerAnchorProvider = std::function<std::optional<SharePickerAnchor>()>;
    // Opens the share menu for the file and reports to the bridge, which it keeps for as long as
    // the menu can still answer. The shell installs the share menu; without it, as without an
    // anchor, the copy goes straight to the default application.
    using SharePickerPresenter = std::function<void(const QString& filePath, const SharePickerAnchor& anchor,
        std::shared_ptr<class SharePickerDelegateBridge> bridge)>;
    // Prints the picture under the job title: asks the user where and how, then lays it out on the
    // page (printTargetRect). The shell installs the print dialog; without it nothing is printed.
    using PrintPresenter = std::function<void(const QImage& image, const QString& jobTitle)>;
    // The Quick Look window: shows a file under a title (empty: the file's name), says whether it
    // is up, hides it. The shell installs the preview window; without it nothing is shown.
    struct QuickLookPresenter
    {
        std::function<void(const QUrl& url, const QString& title)> show;
        std::function<bool()> isShown;
        std::function<void()> hide;
    };
    // The engine calls of the copies (the engine's own by default); called off the main thread.
    using ShareExportFunction
        = std::function<void(const QUrl& source, const BorderConfiguration&, const QUrl& destination)>;
    using QuickLookExportFunction = std::function<void(
        const QUrl& source, const BorderConfiguration&, const QUrl& destination, int maxEdge)>;

    // Prints the framed preview on screen, fitted and centred on the page.
    void printCurrentPreviewImage();
    // A full-size copy handed to the share menu; one menu at a time.
    void openShareMenuForCurrentPreviewImage();
    void sharePreviewImage(SharingServiceName service);
    // Shows the framed preview in the Quick Look window, reusing the prepared copy when it still
    // fits; with toggle true an open window is closed instead.
    void quickLookCurrentPreviewImage(bool toggle);
    // Shows the file in the Quick Look window on the next turn of the event loop.
    void presentQuickLook(const QUrl& url, const QString& title);
    // A JPEG at quality 95, readable by the user only; throws ProcessorError.
    static void writeQuickLookJPEG(const QImage& image, const QUrl& url);
    // Where a picture of `imageSize` points lies on a page whose printable area is `printableRect`:
    // reduced to fit with its aspect kept, never enlarged, centred.
    static QRectF printTargetRect(const QSizeF& imageSize, const QRectF& printableRect);
    // "appName – <source name>", or the application's name alone for an unnamed source.
    static QString printJobTitle(const QString& sourceName);

    void setSharePickerAnchorProvider(SharePickerAnchorProvider provider);
    void setSharePickerPresenter(SharePickerPresenter presenter);
    void setPrintPresenter(PrintPresenter presenter);
    void setQuickLookPresenter(QuickLookPresenter presenter);
    void setShareExportFunction(ShareExportFunction exportFunction);
    void setQuickLookExportFunction(QuickLookExportFunction exportFunction);
    // The share lock: set while a share menu opened by openShareMenuForCurrentPreviewImage is up.
    class SharePickerDelegateBridge* activeSharePickerDelegate() const
    {
        return m_activeSharePickerDelegate.get();
    }
    QPoint shareClickScreenPoint() const { return m_shareClickScreenPoint; }

    // Stops the pending and the running Quick Look prewarm; a result that still arrives is stale.
    void cancelQuickLookPrewarm();
    // Prepares the Quick Look copy once the look has not changed for 1.5 s.
    void scheduleQuickLookPrewarmAfterIdle(const QUrl& sourceURL);
    void startQuickLookPrewarmIfNeeded(quint64 generation, const QUrl& sourceURL);
    quint64 quickLookPrewarmGeneration() const { return m_quickLookPrewarmGeneration; }
    bool isQuickLookPrewarmRunning() const { return m_quickLookPrewarmTask.has_value(); }
    std::optional<QUrl> quickLookCachedURL() const { return m_quickLookCachedURL; }
    std::optional<PreviewSignature> quickLookCachedSignature() const { return m_quickLookCachedSignature; }
    std::optional<int> quickLookCachedMaxEdge() const { return m_quickLookCachedMaxEdge; }
    // Deletes the cached Quick Look file and forgets it.
    void discardQuickLookCache();
    // ==== end of output actions ====

    // ==== Open panels, drops and saving the preview images (BorderWorkflowModel+OpenPanels.cpp,
    // BorderWorkflowModel+Drops.cpp, BorderWorkflowModel+PreviewImages.cpp) ====
    // What an open panel asks for.
    struct OpenPanelRequest
    {
        QString title;
        QString prompt; // the accept button; empty: the dialog's own
        bool allowsMultipleSelection = false;
        bool canChooseFiles = true;
        bool canChooseDirectories = false;
        bool canCreateDirectories = false;
        QStringList allowedExtensions; // lower case, without dot; empty: any file
        QString startingFolder; // where the panel opens; never the process's working folder
    };
    struct OpenPanelResponse
    {
        bool accepted = false;
        QList<QUrl> urls;
    };
    // Shows the panel and calls completion on the main thread.
    using OpenPanelRunner
        = std::function<void(const OpenPanelRequest&, std::function<void(const OpenPanelResponse&)>)>;
    // The two kinds of open panel, each of which opens where its last choice was made: the images
    // (to process or to preview) and the custom output folder.
    enum class OpenPanelKind { images, outputFolder };
    // Where a panel of this kind opens: for images the folder of the last choice this session, for
    // the output folder the stored custom folder; else the desktop's Pictures folder, else home. A
    // folder that is gone since is passed over.
    QString openPanelStartingFolder(OpenPanelKind kind) const;
    // The Pictures folder where the desktop names one of its own (not home itself) and it exists;
    // else the home folder.
    static QString defaultOpenPanelFolder();
    // The shell installs the file dialog (tests one that answers at once); without a runner every
    // panel is answered as cancelled, as nobody could be asked.
    void setOpenPanelRunner(OpenPanelRunner runner);
    // Every open panel of the application goes through here: one "suspendPopoverAutoClose" before it
    // shows and one "resumePopoverAutoClose" when it ends, then completion, exactly once, on the main
    // thread.
    void runStandardOpenPanel(
        const OpenPanelRequest& request, std::function<void(const OpenPanelResponse&)> completion);

    // The image open panel (files and folders, several at once); what is chosen is taken in.
    void selectAndProcessImages(InputProcessingTrigger trigger);
    // The folder open panel of the custom output folder; onCancel runs when nothing was chosen.
    void chooseCustomOutputFolder(std::function<void()> onCancel = {});

    // A drop on the panel's drop zones: true when the data carries local file URLs; the files are
    // taken in on the next turn of the event loop.
    bool processDroppedProviders(const class QMimeData* data, InputProcessingTrigger trigger);
    // Whether a drag carries what processDroppedProviders takes: a target lights up for this alone.
    static bool carriesDroppedFiles(const class QMimeData* data);
    // A drop on the preview: the same test; the supported files become the preview, never a batch.
    bool processPreviewDroppedProviders(const class QMimeData* data);
    // One dropped item as a URL: UTF-8 bytes that hold a URL, or a URL value; anything else none.
    static std::optional<QUrl> extractFileURL(const QVariant& item);

    // Saves the picture shown in the preview with its own look: as a preview image when it is the
    // selected one, else through the batch road with the current settings.
    void processCurrentPreviewImage();
    // Saves every loaded preview image, in session order, each with its own look.
    void processAllPreviewSessionItems();
    // The live look, preset markers, adjustments and crop into the selected preview image.
    void syncCurrentPreviewStateIntoSelectedPreviewSessionItem();
    // Renders the items one after another. While another run is going on they wait behind it and
    // join it, like a queued batch; while a stop is under way they are dropped.
    void startProcessingPreviewSessionItems(const QList<struct PreviewSessionItem>& items);
    // One preview image's configuration: the rings and look stored in it, the output settings of now,
    // neutral adjustments, no crop and the solid background.
    BorderConfiguration buildConfiguration(
        const struct PresetData& preset, const std::optional<QUrl>& outputDirectory) const;
    // ==== end of open panels ====

    // ==== launch at login (BorderWorkflowModel+LaunchAtLogin.cpp) ====
    // Brings the login item in line with the setting; once, after launching. A failure shows in the
    // status line and leaves the setting as it is.
    void applyLaunchAtLoginPreferenceOnStartup();
    // The preferences' switch: stores the value, then writes or removes the login item; when that
    // fails the setting flips back and the status line says why.
    void updateLaunchAtLogin(bool enabled);
    // ==== end of launch at login ====

Q_SIGNALS:
    void reviewPromptStateChanged(const std::optional<ReviewPromptState>& state);
    void statusTextChanged(const QString& text);
    void isProcessingChanged(bool value);
    void isCancellingChanged(bool value);
    void processingTotalChanged(int value);
    void processingDoneChanged(int value);
    void processingStartedAtChanged(const std::optional<Clock::TimePoint>& value);
    void lastOutputCountChanged(int value);
    void processingCompletionPulseChanged(int value);
    void previewImageContentTransformChanged(const std::optional<ImageContentTransform>& value);
    void previewSourceURLChanged(const QUrl& url);
    void previewOriginalImageChanged(const QImage& image);
    void previewBorderedImageChanged(const QImage& image);
    void previewContentRectChanged(const QRect& rect);
    void previewImageEditWorkspacePresentedChanged(bool presented);
    void previewImageEditSettingsChanged(const ImageEditSettings& settings);
    void previewImageEditRenderOverrideChanged(const std::optional<ImageEditSettings>& settings);

private:
    struct BatchResult;

    // The stores and the refresh that follow a look edit of this kind.
    void followLookEdit(LookEdit edit);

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
    // Shows the notices and errors of a run that ended; the status line is the caller's.
    void presentRunAlert(qint64 processedCount, const QList<ProcessingNotice>& notices,
        const QList<ProcessingError>& errors, const QList<QUrl>& unstarted);
    // Posts the popover's suspension and resumption around the presenter.
    int presentAlert(const Alert& alert);
    static AlertPresenter defaultAlertPresenter();

    struct CachedPreview
    {
        PreviewCacheEntry entry;
        std::list<PreviewSignature>::iterator recency;
    };
    void renderPreviewAsync(const QUrl& sourceURL, const BorderConfiguration& configuration,
        const PreviewSignature& signature, qint64 revision, PreviewRenderQuality quality, int renderMaxEdge);
    void applyPreviewResult(const QImage& original, const QImage& bordered, const QRect& contentRect);
    void storeInPreviewCache(const PreviewSignature& signature, const PreviewCacheEntry& entry);
    const PreviewCacheEntry* findInPreviewCache(const PreviewSignature& signature);
    void trimPreviewCache();

    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<PresetStore> m_presetStore;
    std::unique_ptr<ColorSlotStore> m_colorSlotStore;
    std::unique_ptr<ImageEditCopyPasteStore> m_imageEditCopyPasteStore;
    std::unique_ptr<PreviewSessionStore> m_previewSessionStore;

    QString m_statusText;
    bool m_statusIsReady = true;
    std::optional<ReviewPromptState> m_reviewPromptState;
    bool m_isProcessing = false;
    bool m_isCancelling = false;
    int m_processingTotal = 0;
    int m_processingDone = 0;
    std::optional<Clock::TimePoint> m_processingStartedAt;
    int m_lastOutputCount = 0;
    int m_processingCompletionPulse = 0;
    std::optional<ImageContentTransform> m_previewImageContentTransform;

    QUrl m_previewSourceURL;
    QImage m_previewOriginalImage;
    QImage m_previewBorderedImage;
    QRect m_previewContentRect;
    bool m_previewImageEditWorkspacePresented = false;
    ImageEditSettings m_previewImageEditSettings;
    std::optional<ImageEditSettings> m_previewImageEditRenderOverride;
    bool m_isRestoringPreviewSessionItem = false;
    std::optional<Clock::TaskId> m_previewRefreshWorkItem;
    std::optional<Clock::TaskId> m_previewFinalizeWorkItem;
    qint64 m_previewRevision = 0;
    // The revision whose answer is on screen, and the signature of the newest scheduled request:
    // while they differ from the current ones, a request is still pending or rendering.
    qint64 m_shownPreviewRevision = 0;
    std::optional<PreviewSignature> m_scheduledPreviewSignature;
    std::optional<PreviewSignature> m_lastRenderedPreviewSignature;
    PreviewRenderQuality m_lastRenderedPreviewQuality = PreviewRenderQuality::full;
    std::optional<int> m_lastRenderedPreviewMaxEdge;
    QHash<PreviewSignature, CachedPreview> m_previewCache;
    std::list<PreviewSignature> m_previewCacheRecency; // least recently used first
    qint64 m_previewCacheBytes = 0;
    qint64 m_previewCacheByteBudget = defaultPreviewCacheByteBudget;
    QHash<QString, int> m_previewSourcePixelMaxEdgeCache;

    QList<QueuedBatch> m_queuedBatches;
    QList<ProcessingNotice> m_pendingProcessingNotices; // of the whole run
    QList<ProcessingError> m_runErrors; // of the whole run
    QList<QUrl> m_runUnstarted; // files of the run's failed batches that were never begun
    QSet<QString> m_ownOutputPaths; // every file the batches of this session wrote, by clean path
    // Nothing fills these yet: snapshots carry them so every render looks its bookmarks up.
    QHash<QString, QByteArray> m_securityScopedSourceBookmarksByPath;
    QHash<QString, QByteArray> m_securityScopedDirectoryBookmarksByPath;

    AlertPresenter m_alertPresenter;
    BatchRenderFunction m_batchRender;
    // The running batch's stop request, shared with its thread; none while idle.
    std::shared_ptr<std::atomic_bool> m_processingCancelFlag;
    quint64 m_batchGeneration = 0; // results of any other batch are stale
    int m_progressBase = 0; // outputs of the run before the running batch
    int m_runningBatchFileCount = 0;
    // Live-preview and snapshot renders; destroyed before the batch pool, it waits for the renders
    // still running (the destructor drops the queued ones), which touch nothing of the model, so no
    // render outlives the application's engine.
    std::unique_ptr<QThreadPool> m_previewPool;
    // The live preview's own few threads: the engine spreads each render over threads of its own,
    // and a drag asks for a render every few milliseconds.
    std::unique_ptr<QThreadPool> m_livePreviewPool;
    // Stops the newest live render asked for when a newer one is asked for: a render that is
    // superseded before it starts is not made at all.
    std::stop_source m_livePreviewStop;
    PreviewRenderFunction m_previewRender;
    // ==== preview sources: private ====
    QString m_previewSourceName;
    bool m_previewImageEditComparePresented = false;
    QSet<PreviewSignature> m_previewSnapshotPrewarmTasks;
    std::optional<QUrl> m_clipboardPreviewTempURL;
    std::optional<QUrl> m_clipboardExportTempDirectoryURL;
    // The clipboard decision: made once per change, off the main thread; a look whose generation is
    // no longer current answers for contents that are gone.
    bool m_clipboardWatched = false;
    bool m_clipboardLoadable = false;
    quint64 m_clipboardGeneration = 0;
    std::unique_ptr<QThreadPool> m_clipboardCheckPool; // made on first use; also resolves pastes
    quint64 m_clipboardPasteGeneration = 0;
    QThreadPool& clipboardPool();
    void loadPreviewFromClipboardImage(const QImage& image);
    void setPreviewSourceName(const QString& name);
    void watchClipboard();
    void refreshClipboardDecision();
    // ==== end ====

    // ==== smart colours: private ====
    QList<QColor> m_extractedColors;
    std::optional<ColorExtractor::Result> m_extractedResult;
    QHash<QString, ColorExtractor::Result> m_extractedColorCache;
    int m_lastActivePairIndex = 1;
    SmartColorMode m_lastActiveMode = SmartColorMode::dominant;
    // The path of the newest extraction request: an older one that finishes later is only cached.
    QString m_extractionRequestPath;
    // Shared, not optional: the header knows the preset type only by name.
    std::shared_ptr<const struct PresetData> m_manualPresetSnapshotBeforeRandomize;
    std::optional<RandomLookBaseAspect> m_randomLookBaseAspect;
    bool m_randomLookAspectChosenByUser = false;
    void forgetRandomLookBaseAspectWhenTheUserSetsTheAspect();
    void applyExtractedResult(const std::optional<ColorExtractor::Result>& result);
    void setExtractedColors(const QList<QColor>& colors);
    // ==== end ====

    // ==== output actions: private ====
    static ShareExportFunction defaultShareExport();
    static QuickLookExportFunction defaultQuickLookExport();
    void presentSharePicker(const QUrl& destination);
    // Makes `file` the cached Quick Look copy, deleting the one it replaces.
    void adoptQuickLookFile(const QUrl& file, const PreviewSignature& signature, int maxEdge);

    std::optional<QUrl> m_quickLookCachedURL;
    std::optional<PreviewSignature> m_quickLookCachedSignature;
    std::optional<int> m_quickLookCachedMaxEdge;
    quint64 m_quickLookPrewarmGeneration = 0;
    std::optional<Clock::TaskId> m_quickLookPrewarmWorkItem;
    // The memory handed back to the system after a run, once the screen has settled.
    static constexpr double freeMemoryReleaseDelaySeconds = 2.0;
    std::optional<Clock::TaskId> m_freeMemoryReleaseWorkItem;
    // The running Quick Look export's stop request; none while none runs.
    std::optional<std::stop_source> m_quickLookPrewarmTask;
    std::shared_ptr<class SharePickerDelegateBridge> m_activeSharePickerDelegate;
    QPoint m_shareClickScreenPoint;
    SharePickerAnchorProvider m_sharePickerAnchorProvider;
    SharePickerPresenter m_sharePickerPresenter;
    PrintPresenter m_printPresenter;
    QuickLookPresenter m_quickLookPresenter;
    ShareExportFunction m_shareExport = defaultShareExport();
    QuickLookExportFunction m_quickLookExport = defaultQuickLookExport();
    // ==== end ====

    // ==== open panels: private ====
    OpenPanelRunner m_openPanelRunner; // empty: every panel is answered as cancelled
    // The folder the images open panels last chose in, for this session.
    QString m_lastChosenImagesFolder;
    void rememberChosenImagesFolder(const QList<QUrl>& chosen);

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
    QList<QueuedPreviewRun> m_queuedPreviewRuns;
    bool m_watchesStopForPreviewRuns = false;
    QList<PreviewRunItem> makePreviewRunItems(const QList<struct PreviewSessionItem>& items);
    void startPreviewRun(const QList<PreviewRunItem>& items, bool resetSessionProgress);
    void finishPreviewRun(quint64 generation, const PreviewRunResult& result);
    // Starts the preview-image run at the head of its queue when no queued batch is ahead of it;
    // otherwise counts the batch about to start off. The batch road calls it first whenever it
    // looks for the next queued batch.
    bool startNextQueuedPreviewRunIfNeeded();
    // ==== end ====

    // Declared last: destroyed first, it waits for the batch thread while the rest still exists.
    std::unique_ptr<QThreadPool> m_batchPool;
};
