/*
 * Supplies the unedited "before" picture for the editor's comparison. A re-arm prepares the
 * neutral render and queues a refresh; the refresh shows a picture already at hand if there is
 * one, opens a request and starts the render, whose answer is either stored or sent to the retry.
 * The controller holds the pictures, the request ID and the retry count, while this class
 * remembers the photo that has used up its one automatic re-arm. Answers are checked against the
 * current photo and selection, because both can change while a render runs.
 */
#include "ImageEditCompareBaselineDriver.h"

#include "ImageEditCompareController.h"
#include "LivePreview.h"
#include "PanelState.h"
#include "PreviewImageEditSession.h"
#include "PreviewSessionStore.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcCompare, "tessaline.editor")

using Flag = PanelState::Flag;

ImageEditCompareBaselineDriver::ImageEditCompareBaselineDriver(BorderWorkflowModel& model, PanelState& panel,
    PreviewImageEditSession& session, ImageEditCompareController& controller, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_panel(panel)
    , m_session(session)
    , m_controller(controller)
{
    // The default renders go to the live preview with neutral settings; setNeutralRenders() can
    // put others in their place.
    m_renders.prepare = [this](bool requireFullQuality) {
        m_model.livePreview().prewarmPreviewSnapshot(ImageEditSettings::neutral(), requireFullQuality);
    };
    m_renders.render
        = [this](bool requireFullQuality, std::function<void(std::optional<PreviewSnapshot>)> completion) {
              // No edge length asks for the full size; otherwise the interactive edge limits the
              // render.
              const std::optional<int> edge = requireFullQuality
                  ? std::nullopt
                  : std::optional<int>(m_model.livePreview().currentPreviewRenderEdges().interactive);
              m_model.livePreview().renderPreviewSnapshot(
                  ImageEditSettings::neutral(), edge, std::move(completion));
          };

    connect(&m_session, &PreviewImageEditSession::compareBaselineRearmRequested, this,
        [this](bool requireFullQuality) {
            // A request from the session begins a new round, so a photo that had used up its
            // re-arm gets another.
            startAfresh();
            rearmPreviewImageEditCompareBaseline(requireFullQuality);
        });
    connect(
        &m_session, &PreviewImageEditSession::draftEditedWhileShowingBefore, this, [this] { draftEdited(); });
    connect(&m_panel, &PanelState::flagChanged, this, [this](Flag which, bool on) {
        if (which == Flag::isPreviewImageEditVisible)
            editorVisibilityChanged(on);
    });
    // After the session has taken the new photo's adjustments, which it does on the next turn.
    connect(&m_model.livePreview(), &LivePreview::previewSourceURLChanged, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { previewSourceChanged(); }, Qt::QueuedConnection);
    });
}

void ImageEditCompareBaselineDriver::setNeutralRenders(NeutralRenders renders)
{
    // Both functions must be set, since they are called without a check.
    m_renders = std::move(renders);
}

std::optional<QString> ImageEditCompareBaselineDriver::currentSourcePath() const
{
    const QUrl url = m_model.livePreview().previewSourceURL();
    if (url.isEmpty())
        return std::nullopt;
    // The path serves as the photo's identity in the comparisons below, so a URL that is not a
    // local file still needs one.
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

bool ImageEditCompareBaselineDriver::isEditorOpen() const
{
    return m_panel.flag(Flag::isPreviewImageEditVisible);
}

bool ImageEditCompareBaselineDriver::isShowingBefore() const
{
    return m_panel.flag(Flag::isPreviewImageEditShowingBefore);
}

int ImageEditCompareBaselineDriver::selectedIndex() const
{
    return m_model.previewSessionStore().selectedIndex();
}

void ImageEditCompareBaselineDriver::startAfresh()
{
    m_rearmSpentFor.reset();
}

void ImageEditCompareBaselineDriver::rearmPreviewImageEditCompareBaseline(bool requireFullQuality)
{
    if (!isEditorOpen() || !isShowingBefore())
        return;
    // The controller is re-armed and the render prepared before the refresh is queued. The refresh
    // runs on a later turn of the event loop, when the editor may have closed or the comparison
    // ended, so both are tested again there. Qt drops the queued call if this object is gone by
    // then.
    m_controller.rearm(currentSourcePath(), selectedIndex(), false);
    m_renders.prepare(requireFullQuality);
    QMetaObject::invokeMethod(
        this,
        [this, requireFullQuality] {
            if (isEditorOpen() && isShowingBefore())
                refreshPreviewImageEditCompareBaseline(requireFullQuality);
        },
        Qt::QueuedConnection);
}

void ImageEditCompareBaselineDriver::refreshPreviewImageEditCompareBaseline(bool requireFullQuality)
{
    const std::optional<QString> path = currentSourcePath();
    // Without a photo there is nothing to render: the pictures and their path are cleared and any
    // open request is given up, while the baseline stays marked as needing a refresh.
    if (!path) {
        m_controller.setBeforeBorderedPreview({});
        m_controller.setBeforeImageOnlyPreview({});
        m_controller.setBaselineSourcePath(std::nullopt);
        m_controller.setBaselineNeedsRefresh(true);
        m_controller.invalidateRequest();
        return;
    }

    // Shown at once while the neutral render is on its way. Storing it starts the retries afresh,
    // which would let a render that keeps failing be retried for ever: the count of this round stays.
    const int retries = m_controller.retryCount();
    const ImageEditSettings& neutral = ImageEditSettings::neutral();
    // The first source that fits is used. With a neutral draft the preview on screen already is
    // the before picture; next comes a cached neutral snapshot of full quality, and a lesser one
    // is looked up only when full quality was asked for. The draft is clamped first, so values
    // that clamp to neutral count as neutral.
    if (m_session.draft().clamped() == neutral && !m_model.livePreview().previewBorderedImage().isNull()
        && !m_model.livePreview().previewOriginalImage().isNull()) {
        m_controller.useCurrentPreviewAsBaseline(
            m_model.livePreview().previewBorderedImage(), m_model.livePreview().previewOriginalImage(), *path);
    } else if (const auto full = m_model.livePreview().cachedPreviewSnapshot(neutral, true)) {
        m_controller.useSnapshotAsBaseline(*full, *path, false);
    } else if (requireFullQuality) {
        if (const auto lower = m_model.livePreview().cachedPreviewSnapshot(neutral, false))
            m_controller.useSnapshotAsBaseline(*lower, *path, true);
    }

    m_controller.setRetryCount(retries);

    const int index = selectedIndex();
    // No ID means that no request was opened, so neither a timeout nor a render may start.
    const std::optional<QUuid> requestID = m_controller.beginBaselineRequest(path, index);
    if (!requestID)
        return;
    const QUuid id = *requestID;
    // The timeout and the render carry the same ID, path and index. The timeout leads to the
    // retry, which ignores it unless that request is still the current one.
    m_controller.scheduleTimeout(id, baselineTimeoutSeconds,
        [this, id, path, index] { retryPreviewImageEditCompareBaseline(id, path, index); });
    // The completion is a plain function that Qt does not disconnect when this object is
    // destroyed, so it has to check for itself.
    QPointer<ImageEditCompareBaselineDriver> self(this);
    m_renders.render(requireFullQuality, [self, id, path, index](std::optional<PreviewSnapshot> snapshot) {
        if (self)
            self->renderFinished(id, path, index, snapshot);
    });
}

void ImageEditCompareBaselineDriver::renderFinished(const QUuid& requestID,
    const std::optional<QString>& sourcePath, int selectionIndex,
    const std::optional<PreviewSnapshot>& snapshot)
{
    // The request is closed first, whatever the render brought; the result is needed only for a
    // successful one.
    const bool current = m_controller.finishBaselineRequest(requestID);
    // One of the two pictures is enough, as it is for hasBaseline().
    const bool rendered = snapshot && (!snapshot->bordered.isNull() || !snapshot->original.isNull());
    if (!rendered) {
        retryPreviewImageEditCompareBaseline(requestID, sourcePath, selectionIndex);
        return;
    }
    // The picture belongs to the photo it was requested for. If another photo or selection is
    // current by now, storing it would show the wrong before picture.
    if (!current || currentSourcePath() != sourcePath || selectedIndex() != selectionIndex)
        return;
    m_controller.setBeforeBorderedPreview(snapshot->bordered);
    m_controller.setBeforeImageOnlyPreview(snapshot->original);
    m_controller.setBaselineSourcePath(sourcePath);
    m_controller.setBaselineNeedsRefresh(false);
    m_controller.resetRetryState();
}

void ImageEditCompareBaselineDriver::retryPreviewImageEditCompareBaseline(
    const QUuid& currentRequestID, const std::optional<QString>& sourcePath, int selectionIndex)
{
    // A late timeout or failure counts only while its request is current, the comparison is still
    // showing and the photo and selection are the same.
    if (currentRequestID != m_controller.requestID() || !isEditorOpen() || !isShowingBefore()
        || currentSourcePath() != sourcePath || selectedIndex() != selectionIndex)
        return;
    // With a count of 0 or 1 the render is simply tried again, which makes the count 1 or 2. At 2
    // the photo is re-armed once; when the same photo gets here again, the attempts end.
    if (m_controller.retryCount() > 1) {
        const std::pair<std::optional<QString>, int> photo {sourcePath, selectionIndex};
        if (m_rearmSpentFor == photo) {
            // Re-arming again would only repeat the same failing render; nothing is loading any more.
            qCWarning(lcCompare) << "[Compare] no neutral render of the current photo; the before picture "
                                    "stays off until the next edit";
            m_controller.invalidateRequest();
            // This also ends the loading display, which compareLoadingVisible() ties to the need
            // for a refresh.
            m_controller.setBaselineNeedsRefresh(false);
            return;
        }
        // Re-arming does not clear this mark; only startAfresh() does, on an edit, a new photo, a
        // request from the session or the closing of the editor. That keeps a failing render from
        // going round without end.
        m_rearmSpentFor = photo;
        rearmPreviewImageEditCompareBaseline(true);
        return;
    }
    m_controller.setRetryCount(m_controller.retryCount() + 1);
    // Queued rather than called, so a render that fails at once does not nest refresh and retry
    // ever deeper.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isEditorOpen() && isShowingBefore())
                refreshPreviewImageEditCompareBaseline(true);
        },
        Qt::QueuedConnection);
}

void ImageEditCompareBaselineDriver::applyPreviewImageEditSessionTransition(
    const ImageEditSessionTransition& transition)
{
    // The controller takes the whole transition; the session and the model then get the parts that
    // concern them, so all three agree on whether the before picture is showing.
    m_controller.apply(transition);
    m_session.setResetToFitPending(transition.shouldResetToFitPending);
    m_session.setShowingBefore(transition.showingBefore);
    mirrorComparisonIntoModel(transition.showingBefore);
}

void ImageEditCompareBaselineDriver::resetPreviewImageEditComparisonState(
    const std::optional<QString>& sourcePath, bool needsRefresh, bool showingBefore)
{
    // Brings the session, the model and the controller to the given state without a transition,
    // and leaves the session's pending reset to fit as it is.
    m_controller.resetRetryState();
    m_session.setShowingBefore(showingBefore);
    mirrorComparisonIntoModel(showingBefore);
    m_controller.setBaselineSourcePath(sourcePath);
    m_controller.setBaselineNeedsRefresh(needsRefresh);
    m_controller.invalidateRequest();
}

void ImageEditCompareBaselineDriver::mirrorComparisonIntoModel(bool showingBefore)
{
    // As the session does: a hidden second panel never overwrites what the shown one told the model.
    if (!m_session.isPanelShown())
        return;
    m_model.livePreview().setPreviewImageEditComparePresented(showingBefore);
    // The override is dropped whether the comparison starts or ends.
    m_model.livePreview().setPreviewImageEditRenderOverride(std::nullopt);
}

bool ImageEditCompareBaselineDriver::baselineMatchesCurrentSource() const
{
    // Without a photo or without a stored path nothing matches, so two missing paths do not count
    // as equal. The two getters below rely on this to hold back a picture that belongs to another
    // photo.
    const std::optional<QString> current = currentSourcePath();
    return m_controller.baselineSourcePath() && current && *m_controller.baselineSourcePath() == *current;
}

QImage ImageEditCompareBaselineDriver::beforeBorderedPreview() const
{
    return baselineMatchesCurrentSource() ? m_controller.beforeBorderedPreview() : QImage();
}

QImage ImageEditCompareBaselineDriver::beforeImageOnlyPreview() const
{
    return baselineMatchesCurrentSource() ? m_controller.beforeImageOnlyPreview() : QImage();
}

bool ImageEditCompareBaselineDriver::hasBaseline() const
{
    return !beforeBorderedPreview().isNull() || !beforeImageOnlyPreview().isNull();
}

bool ImageEditCompareBaselineDriver::hasCurrentPreview() const
{
    return !m_model.livePreview().previewBorderedImage().isNull()
        || !m_model.livePreview().previewOriginalImage().isNull();
}

bool ImageEditCompareBaselineDriver::compareRenderable() const
{
    // A comparison needs both sides: a before picture of this photo and a current preview.
    return isShowingBefore() && hasBaseline() && hasCurrentPreview();
}

bool ImageEditCompareBaselineDriver::compareLoadingVisible() const
{
    // Loading shows only while a refresh is still due, so it disappears once the retries have
    // given up, even though there is no before picture.
    return isShowingBefore() && !hasBaseline() && hasCurrentPreview() && m_controller.baselineNeedsRefresh();
}

void ImageEditCompareBaselineDriver::draftEdited()
{
    // An edit allows a fresh round even for a photo whose renders kept failing; whether one starts
    // is decided by the controller.
    startAfresh();
    if (m_controller.shouldRearm(true, currentSourcePath(), m_panel.previewImageEditPreviewStyle))
        rearmPreviewImageEditCompareBaseline(true);
}

void ImageEditCompareBaselineDriver::editorVisibilityChanged(bool visible)
{
    if (visible)
        return;
    // Done and Cancel end the comparison; the baseline stays for this photo, ready for next time.
    ImageEditSessionTransition transition;
    transition.showingBefore = false;
    transition.baselineSourcePath = currentSourcePath();
    transition.baselineSelectionIndex = 0;
    applyPreviewImageEditSessionTransition(transition);
    startAfresh();
}

void ImageEditCompareBaselineDriver::previewSourceChanged()
{
    startAfresh();
    // With the editor closed, clearing the mark is all that is needed.
    if (!isEditorOpen())
        return;
    // Another photo: its own before picture, and a fitted zoom once its preview arrives.
    const bool showingBefore = isShowingBefore();
    ImageEditSessionTransition transition;
    transition.showingBefore = showingBefore;
    transition.baselineSourcePath = currentSourcePath();
    transition.baselineSelectionIndex = selectedIndex();
    // A refresh is due only while the before picture is showing; otherwise nothing is started that
    // could meet the need.
    transition.baselineNeedsRefresh = showingBefore;
    // The transition already names the new photo's path, so pictures of the old photo kept under
    // it would pass for the new one's.
    transition.shouldClearSnapshots = true;
    transition.shouldResetToFitPending = true;
    applyPreviewImageEditSessionTransition(transition);
    // Comes after the transition, so the re-arm works on the new photo's state and is not
    // overwritten by it.
    if (showingBefore)
        rearmPreviewImageEditCompareBaseline(true);
}
