// The alerts on the road of a batch: the output folder that is gone, the crop question of
// the drop zone, and the report of a run's notices and errors. Each is bracketed by the popover's
// suspension and resumption, so the popover stays open while the user reads.

#include "BatchQueue.h"
#include "BatchReportTexts.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "LivePreview.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include <QFileInfo>

#include <cmath>

using Alert = BorderWorkflowModel::Alert;

namespace {

// True when zoom is within 0.0001 of 1 and both offsets are within 0.0001 of 0, so rounding left
// over from a reset does not count as a crop: zoom 1.00005 passes, 1.001 does not.
bool isIdentity(const ImageContentTransform& transform)
{
    constexpr double tolerance = 0.0001;
    return std::abs(transform.zoom - 1) < tolerance && std::abs(transform.offsetX) < tolerance
        && std::abs(transform.offsetY) < tolerance;
}

} // namespace

// The reason is inserted into the body text. There is a single button, so the result of the alert
// is not looked at.
void BatchQueue::showOutputFolderMissingAlert(const QString& reason)
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.messageText = L10n::t(L10nKey::prefsOutputFolderMissingTitle);
    alert.informativeText = L10n::tf(L10nKey::prefsOutputFolderMissingBodyFmt, reason);
    alert.buttonTitles = {L10n::t(L10nKey::close)};
    m_model.presentAlert(alert);
}

// Calls completion exactly once on each path, before returning. Only the drop zone can lead to a
// question; the other triggers are answered directly. After the alert nothing of this object is
// used, only the local transform and completion, and the intake's completion checks for itself
// that the queue still exists.
void BatchQueue::resolveBatchContentTransformDecision(
    InputProcessingTrigger trigger, const std::function<void(BatchContentTransformDecision)>& completion)
{
    switch (trigger) {
    case InputProcessingTrigger::external:
        completion(BatchContentTransformDecision::proceed());
        return;
    case InputProcessingTrigger::currentPreview:
        // Passes the preview's transform on as it is, an empty one included, without the identity
        // test used below.
        completion(BatchContentTransformDecision::proceed(m_model.livePreview().previewImageContentTransform()));
        return;
    case InputProcessingTrigger::dropzone:
        break;
    }
    // Read once: the second button gives the crop the user saw when asked.
    const std::optional<ImageContentTransform> transform = m_model.livePreview().previewImageContentTransform();
    // Without a visible crop both answers would mean the same, so the question is skipped. The
    // empty case is tested first because the transform is dereferenced after it.
    if (!transform || isIdentity(*transform)) {
        completion(BatchContentTransformDecision::proceed());
        return;
    }
    Alert alert;
    alert.messageText = L10n::t(L10nKey::cropBatchAlertTitle);
    alert.informativeText = L10n::t(L10nKey::cropBatchAlertBody);
    alert.buttonTitles = {L10n::t(L10nKey::cropBatchAlertWithoutCrop),
        L10n::t(L10nKey::cropBatchAlertApplyCrop), L10n::t(L10nKey::cancelAction)};
    // Icons match the titles by position, and the switch below relies on the same order: 0 without
    // crop, 1 with crop, 2 cancel. Reordering the buttons means changing all three places.
    alert.buttonIconNames = {
        QStringLiteral("image-x-generic"), QStringLiteral("transform-crop"), QStringLiteral("dialog-cancel")};
    switch (m_model.presentAlert(alert)) {
    case 0:
        completion(BatchContentTransformDecision::proceed());
        return;
    case 1:
        completion(BatchContentTransformDecision::proceed(transform));
        return;
    // Any result other than the first two counts as cancel, so no batch starts without an explicit
    // choice.
    default:
        completion(BatchContentTransformDecision::cancel());
        return;
    }
}

// Sorts the notices by kind into three lists, then shows one alert whose style and title follow
// the most serious outcome.
void BatchQueue::presentRunAlert(qint64 processedCount, const QList<ProcessingNotice>& notices,
    const QList<ProcessingError>& errors, const QList<QUrl>& unstarted)
{
    // Unstarted files alone raise no alert; they are mentioned only in the text for errors.
    if (notices.isEmpty() && errors.isEmpty())
        return;
    QList<FallbackMove> moves;
    QList<RetainedOriginal> retained;
    QList<QUrl> readOnly;
    for (const ProcessingNotice& notice : notices) {
        switch (notice.kind) {
        case ProcessingNotice::Kind::originalMovedToFallbackTrash:
            moves.append({notice.sourceURL, notice.fallbackURL});
            break;
        case ProcessingNotice::Kind::originalRetainedAfterExport:
            retained.append({notice.sourceURL, notice.systemTrashReason, notice.fallbackReason});
            break;
        case ProcessingNotice::Kind::originalReadOnlyKept:
            readOnly.append(notice.sourceURL);
            break;
        }
    }

    Alert alert;
    alert.buttonTitles = {QStringLiteral("OK")};
    // Errors come first, and their text also receives the three notice lists, so a run with both
    // still needs just one alert.
    if (!errors.isEmpty()) {
        alert.style = Alert::Style::warning;
        alert.messageText = L10n::t(L10nKey::batchAlertErrorsTitle);
        alert.informativeText
            = processingErrorMessage(processedCount, errors, unstarted, moves, retained, readOnly);
    } else if (!retained.isEmpty() || !readOnly.isEmpty()) {
        alert.style = Alert::Style::warning;
        alert.messageText = L10n::t(L10nKey::batchAlertNoteTitle);
        alert.informativeText = processingNoticeMessage(processedCount, moves, retained, readOnly);
    } else {
        // Reached only when every notice is a move to the fallback trash: there are no errors, the
        // other two lists are empty, and the early return has ruled out an empty run.
        alert.style = Alert::Style::informational;
        alert.messageText = L10n::t(L10nKey::batchAlertMovedTitle);
        alert.informativeText = processingNoticeMessage(processedCount, moves, retained, readOnly);
    }
    m_model.presentAlert(alert);
}
