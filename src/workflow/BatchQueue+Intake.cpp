// The door for lists of files, from callers and from the image open panel: resolved off the main
// thread, then started, queued behind the running batch, or dropped while a stop is under way.

#include "BackgroundTask.h"
#include "BatchQueue.h"
#include "BatchReportTexts.h"
#include "BorderWorkflowModel.h"
#include "ImageInputResolver.h"
#include "L10n.h"

#include <QPointer>
#include <QSet>
#include <QThreadPool>

void BatchQueue::processInputURLs(const QList<QUrl>& urls, InputProcessingTrigger trigger)
{
    if (urls.isEmpty()) {
        m_model.setStatusText(L10n::t(L10nKey::statusNoFiles));
        return;
    }
    struct Resolved
    {
        QList<QUrl> files;
        QList<QUrl> unreadable;
        QList<QUrl> notImages;
    };
    // The user is waiting for these: ahead of background work in the shared pool.
    runInBackground(
        *QThreadPool::globalInstance(), TaskPriority::userInitiated, this,
        [urls] {
            Resolved resolved;
            resolved.files
                = ImageInputResolver().resolveImageFiles(urls, &resolved.unreadable, &resolved.notImages);
            return resolved;
        },
        [this, trigger](const Resolved& resolved) {
            if (resolved.files.isEmpty()) {
                const QString skipped = skippedInputsText(resolved.unreadable, resolved.notImages);
                m_model.setStatusText(
                    skipped.isEmpty() ? L10n::t(L10nKey::statusNoSupportedImages) : skipped);
                return;
            }
            handleResolvedInputURLs(resolved.files, trigger, resolved.unreadable, resolved.notImages);
        });
}

void BatchQueue::handleResolvedInputURLs(const QList<QUrl>& urls, InputProcessingTrigger trigger,
    const QList<QUrl>& unreadable, const QList<QUrl>& notImages)
{
    const QList<QUrl> files = withoutOwnOutputs(deduplicated(urls));
    if (files.isEmpty()) {
        m_model.setStatusText(L10n::t(L10nKey::statusNoSupportedImages));
        return;
    }
    QPointer<BatchQueue> self(this);
    // The files left out are reported with the run's failures.
    const auto reportUnreadable = [self, unreadable, notImages] {
        for (const QUrl& file : unreadable)
            self->m_runErrors.append({file, L10n::t(L10nKey::errFileNameUnreadable)});
        for (const QUrl& file : notImages)
            self->m_runErrors.append({file, L10n::t(L10nKey::errNotAnImage)});
    };
    resolveBatchContentTransformDecision(
        trigger, [self, files, reportUnreadable](BatchContentTransformDecision decision) {
            if (!self)
                return;
            if (decision.kind == BatchContentTransformDecision::Kind::cancel) {
                self->m_model.setStatusText(L10n::t(L10nKey::statusCancelled));
                return;
            }
            // Frozen now, also for a batch that will wait: the files are rendered with the look the
            // user saw when handing them over.
            const BatchValues snapshot = self->makeProcessingBatchSnapshot(decision.contentTransform);
            // The folder alert may have run a modal loop: decide from the state as it is now.
            if (!self->m_isProcessing) {
                self->startProcessingBatch(files, true, snapshot, decision.contentTransform);
                reportUnreadable();
                return;
            }
            if (self->m_isCancelling) {
                self->m_model.setStatusText(L10n::t(L10nKey::statusStopping));
                return;
            }
            self->m_queuedBatches.append({files, snapshot});
            reportUnreadable();
            self->setProcessingTotal(self->m_processingTotal + static_cast<int>(files.size()));
            self->setProgressStatus();
        });
}

QList<QUrl> BatchQueue::deduplicated(const QList<QUrl>& urls)
{
    QList<QUrl> kept;
    QSet<QString> seen;
    for (const QUrl& url : urls) {
        const QString path = url.path();
        if (seen.contains(path))
            continue;
        seen.insert(path);
        kept.append(url);
    }
    return kept;
}

void BatchQueue::selectAndProcessImages(InputProcessingTrigger trigger)
{
    BorderWorkflowModel::OpenPanelRequest request;
    request.title = L10n::t(L10nKey::panelChooseImages);
    request.allowsMultipleSelection = true;
    request.canChooseFiles = true;
    request.canChooseDirectories = true;
    request.startingFolder = m_model.openPanelStartingFolder(BorderWorkflowModel::OpenPanelKind::images);
    // Anything may be chosen: the intake sorts out what is not an image.
    QPointer<BatchQueue> self(this);
    m_model.runStandardOpenPanel(
        request, [self, trigger](const BorderWorkflowModel::OpenPanelResponse& response) {
            if (!self)
                return;
            if (!response.accepted) {
                self->m_model.setStatusText(L10n::t(L10nKey::statusCancelled));
                return;
            }
            self->m_model.rememberChosenImagesFolder(response.urls);
            self->processInputURLs(response.urls, trigger);
        });
}
