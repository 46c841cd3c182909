/*
 * Holds the before pictures with the photo and selection they stand for, and tracks the one render
 * request whose answer may replace them. beginBaselineRequest hands out a fresh identity,
 * scheduleTimeout watches over it, and finishBaselineRequest accepts an answer only under that
 * identity. The methods that replace or reset the baseline pass through invalidateRequest, so an
 * answer or time-out still under way for the earlier request no longer matches. The setters return
 * early when they are given the value already held, which keeps repeated calls from signalling
 * again.
 */
#include "ImageEditCompareController.h"

ImageEditCompareController::ImageEditCompareController(QObject* parent)
    : QObject(parent)
{
}

ImageEditCompareController::~ImageEditCompareController()
{
    cancelTimeout();
}

void ImageEditCompareController::setBeforeBorderedPreview(const QImage& image)
{
    // The key identifies the shared pixel data, not its content: a copy of the held image is
    // skipped, while an equal picture rendered anew is stored and signalled. Null images share one
    // key, so clearing twice signals once.
    if (m_beforeBorderedPreview.cacheKey() == image.cacheKey())
        return;
    m_beforeBorderedPreview = image;
    Q_EMIT beforeBorderedPreviewChanged(image);
}

void ImageEditCompareController::setBeforeImageOnlyPreview(const QImage& image)
{
    if (m_beforeImageOnlyPreview.cacheKey() == image.cacheKey())
        return;
    m_beforeImageOnlyPreview = image;
    Q_EMIT beforeImageOnlyPreviewChanged(image);
}

void ImageEditCompareController::setBaselineSourcePath(const std::optional<QString>& path)
{
    if (m_baselineSourcePath == path)
        return;
    m_baselineSourcePath = path;
    Q_EMIT baselineSourcePathChanged(path);
}

void ImageEditCompareController::setBaselineSelectionIndex(int index)
{
    if (m_baselineSelectionIndex == index)
        return;
    m_baselineSelectionIndex = index;
    Q_EMIT baselineSelectionIndexChanged(index);
}

void ImageEditCompareController::setBaselineNeedsRefresh(bool needsRefresh)
{
    if (m_baselineNeedsRefresh == needsRefresh)
        return;
    m_baselineNeedsRefresh = needsRefresh;
    Q_EMIT baselineNeedsRefreshChanged(needsRefresh);
}

void ImageEditCompareController::setRequestInFlight(bool inFlight)
{
    if (m_requestInFlight == inFlight)
        return;
    m_requestInFlight = inFlight;
    Q_EMIT requestInFlightChanged(inFlight);
}

bool ImageEditCompareController::hasDisplayableBaselinePreview(ImageEditPreviewStyle style) const
{
    const QImage& preferred
        = style == ImageEditPreviewStyle::withFrame ? m_beforeBorderedPreview : m_beforeImageOnlyPreview;
    const QImage& other
        = style == ImageEditPreviewStyle::withFrame ? m_beforeImageOnlyPreview : m_beforeBorderedPreview;
    return !preferred.isNull() || !other.isNull();
}

bool ImageEditCompareController::shouldRearm(bool compareVisible,
    const std::optional<QString>& currentSourcePath, ImageEditPreviewStyle previewStyle) const
{
    if (!compareVisible)
        return false;
    // Tested before the running request: a render for another photo is no reason to wait. For the
    // same photo, a missing or outdated picture asks for a new one only when no request is in
    // flight.
    if (m_baselineSourcePath != currentSourcePath)
        return true;
    if (hasDisplayableBaselinePreview(previewStyle) && !m_baselineNeedsRefresh)
        return false;
    return !m_requestInFlight;
}

void ImageEditCompareController::apply(const ImageEditSessionTransition& transition)
{
    setBaselineSelectionIndex(transition.baselineSelectionIndex);
    resetRetryState();
    setBaselineSourcePath(transition.baselineSourcePath);
    setBaselineNeedsRefresh(transition.baselineNeedsRefresh);
    invalidateRequest();
    if (transition.shouldClearSnapshots) {
        setBeforeBorderedPreview({});
        setBeforeImageOnlyPreview({});
    }
}

void ImageEditCompareController::resetRetryState()
{
    m_retryCount = 0;
    cancelTimeout();
}

void ImageEditCompareController::rearm(
    const std::optional<QString>& sourcePath, int selectionIndex, bool preserveSnapshot)
{
    setBaselineSelectionIndex(selectionIndex);
    resetRetryState();
    invalidateRequest();
    // The pictures go before the new path is set, so a slot called directly by the path's signal
    // does not find the old photo's pictures under the new path.
    if (!preserveSnapshot) {
        setBeforeBorderedPreview({});
        setBeforeImageOnlyPreview({});
    }
    setBaselineSourcePath(sourcePath);
    setBaselineNeedsRefresh(true);
}

void ImageEditCompareController::invalidateRequest()
{
    cancelTimeout();
    // A new identity takes the place of the old one, so finishBaselineRequest turns down whatever
    // the abandoned render still delivers.
    m_requestID = QUuid::createUuid();
    setRequestInFlight(false);
    m_requestSourcePath.reset();
}

void ImageEditCompareController::useCurrentPreviewAsBaseline(
    const QImage& bordered, const QImage& imageOnly, const QString& sourcePath)
{
    setBeforeBorderedPreview(bordered);
    setBeforeImageOnlyPreview(imageOnly);
    setBaselineSourcePath(sourcePath);
    setBaselineNeedsRefresh(false);
    resetRetryState();
    invalidateRequest();
}

// With needsRefresh set, the snapshot can be shown while a better render is still due. A caller
// that wants that render must begin its request after this call, because the invalidation at the
// end would discard one begun before.
void ImageEditCompareController::useSnapshotAsBaseline(
    const PreviewSnapshot& snapshot, const QString& sourcePath, bool needsRefresh)
{
    setBeforeBorderedPreview(snapshot.bordered);
    setBeforeImageOnlyPreview(snapshot.original);
    setBaselineSourcePath(sourcePath);
    setBaselineNeedsRefresh(needsRefresh);
    resetRetryState();
    invalidateRequest();
}

std::optional<QUuid> ImageEditCompareController::beginBaselineRequest(
    const std::optional<QString>& sourcePath, int selectionIndex)
{
    // A request without a path never counts as the same, so it is replaced by a new one. The retry
    // count is left alone here, which lets it add up over successive requests for one baseline.
    if (m_requestInFlight && m_requestSourcePath && m_requestSourcePath == sourcePath
        && m_baselineSelectionIndex == selectionIndex)
        return std::nullopt;
    const QUuid id = QUuid::createUuid();
    m_requestID = id;
    setRequestInFlight(true);
    m_requestSourcePath = sourcePath;
    setBaselineSelectionIndex(selectionIndex);
    setBaselineSourcePath(sourcePath);
    setBaselineNeedsRefresh(true);
    return id;
}

bool ImageEditCompareController::finishBaselineRequest(const QUuid& requestID)
{
    if (requestID != m_requestID)
        return false;
    setRequestInFlight(false);
    m_requestSourcePath.reset();
    cancelTimeout();
    return true;
}

void ImageEditCompareController::scheduleTimeout(
    const QUuid& requestID, double after, std::function<void()> action)
{
    cancelTimeout();
    // The clock drops the step with the controller; the identity test keeps a finished or superseded
    // request from timing out.
    m_timeoutWorkItem = Clock::shared().schedule(seconds(after), this, [this, requestID, action] {
        // The step has fired, so its id is spent: hasPendingTimeout must read false and
        // cancelTimeout must not use the id again.
        m_timeoutWorkItem.reset();
        // Finishing a request leaves its identity in place, so the in-flight flag is what rules
        // out a finished one.
        if (m_requestID != requestID || !m_requestInFlight)
            return;
        // Queued, so the action runs from the event loop and not inside the clock's callback, and
        // is dropped if the controller is destroyed first.
        QMetaObject::invokeMethod(this, action, Qt::QueuedConnection);
    });
}

void ImageEditCompareController::cancelTimeout()
{
    if (!m_timeoutWorkItem)
        return;
    Clock::shared().cancel(*m_timeoutWorkItem);
    m_timeoutWorkItem.reset();
}
