// The model's alerts on the road of a batch: the output folder that is gone, the crop question of
// the drop zone, and the report of a run's notices and errors. Each is bracketed by the popover's
// suspension and resumption, so the popover stays open while the user reads.

#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"

#include <QFileInfo>

#include <cmath>

namespace {

bool isIdentity(const ImageContentTransform& transform)
{
    constexpr double tolerance = 0.0001;
    return std::abs(transform.zoom - 1) < tolerance && std::abs(transform.offsetX) < tolerance
        && std::abs(transform.offsetY) < tolerance;
}

QString fileName(const QUrl& url)
{
    return QFileInfo(url.path()).fileName();
}

} // namespace

BorderWorkflowModel::AlertPresenter BorderWorkflowModel::defaultAlertPresenter()
{
    // Until the shell installs its dialogs (and in a headless run of files given on the command
    // line) there is nobody to ask: the default button answers.
    return [](const Alert&) { return 0; };
}

int BorderWorkflowModel::presentAlert(const Alert& alert)
{
    NotificationHub::shared().post(QString::fromLatin1(Notifications::suspendPopoverAutoClose));
    const int response = m_alertPresenter ? m_alertPresenter(alert) : 0;
    NotificationHub::shared().post(QString::fromLatin1(Notifications::resumePopoverAutoClose));
    return response;
}

void BorderWorkflowModel::showOutputFolderMissingAlert(const QString& reason)
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.messageText = L10n::t(L10nKey::prefsOutputFolderMissingTitle);
    alert.informativeText = L10n::tf(L10nKey::prefsOutputFolderMissingBodyFmt, reason);
    alert.buttonTitles = {L10n::t(L10nKey::close)};
    presentAlert(alert);
}

void BorderWorkflowModel::resolveBatchContentTransformDecision(
    InputProcessingTrigger trigger, const std::function<void(BatchContentTransformDecision)>& completion)
{
    switch (trigger) {
    case InputProcessingTrigger::external:
        completion(BatchContentTransformDecision::proceed());
        return;
    case InputProcessingTrigger::currentPreview:
        completion(BatchContentTransformDecision::proceed(m_previewImageContentTransform));
        return;
    case InputProcessingTrigger::dropzone:
        break;
    }
    // Read once: the second button gives the crop the user saw when asked.
    const std::optional<ImageContentTransform> transform = m_previewImageContentTransform;
    if (!transform || isIdentity(*transform)) {
        completion(BatchContentTransformDecision::proceed());
        return;
    }
    Alert alert;
    alert.messageText = L10n::t(L10nKey::cropBatchAlertTitle);
    alert.informativeText = L10n::t(L10nKey::cropBatchAlertBody);
    alert.buttonTitles = {L10n::t(L10nKey::cropBatchAlertWithoutCrop),
        L10n::t(L10nKey::cropBatchAlertApplyCrop), L10n::t(L10nKey::cancelAction)};
    alert.buttonIconNames = {
        QStringLiteral("image-x-generic"), QStringLiteral("transform-crop"), QStringLiteral("dialog-cancel")};
    switch (presentAlert(alert)) {
    case 0:
        completion(BatchContentTransformDecision::proceed());
        return;
    case 1:
        completion(BatchContentTransformDecision::proceed(transform));
        return;
    default:
        completion(BatchContentTransformDecision::cancel());
        return;
    }
}

void BorderWorkflowModel::presentRunAlert(qint64 processedCount, const QList<ProcessingNotice>& notices,
    const QList<ProcessingError>& errors, const QList<QUrl>& unstarted)
{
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
        alert.style = Alert::Style::informational;
        alert.messageText = L10n::t(L10nKey::batchAlertMovedTitle);
        alert.informativeText = processingNoticeMessage(processedCount, moves, retained, readOnly);
    }
    presentAlert(alert);
}

QString BorderWorkflowModel::fileCountAndNamesText(L10nKey format, const QList<QUrl>& files)
{
    // A stopped batch of hundreds would fill the screen: the first few names, then a count.
    constexpr qsizetype namedFiles = 3;
    QStringList names;
    for (qsizetype i = 0; i < std::min(namedFiles, files.size()); ++i)
        names.append(fileName(files.at(i)));
    QString list = names.join(QStringLiteral(", "));
    if (files.size() > namedFiles)
        list = L10n::tf(L10nKey::namesAndMoreFmt, list, files.size() - namedFiles);
    return L10n::tf(format, files.size(), list);
}

QString BorderWorkflowModel::processingErrorMessage(qint64 processedCount,
    const QList<ProcessingError>& errors, const QList<QUrl>& unstarted,
    const QList<FallbackMove>& fallbackMoves, const QList<RetainedOriginal>& retainedOriginals,
    const QList<QUrl>& readOnlyOriginals)
{
    QStringList lines;
    lines.append(L10n::tf(L10nKey::batchAlertFailedFilesFmt, errors.size()));
    for (const ProcessingError& error : errors) {
        const QString name = fileName(error.sourceURL);
        lines.append(name.isEmpty() ? error.message : name + QStringLiteral(": ") + error.message);
    }
    if (!unstarted.isEmpty())
        lines.append(fileCountAndNamesText(L10nKey::alertNotProcessedFmt, unstarted));
    // What became of the originals of the files that were written, and how many were saved.
    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
        + processingNoticeMessage(processedCount, fallbackMoves, retainedOriginals, readOnlyOriginals);
}
