// The Quick Look window of the preview: a JPEG copy made from the picture on screen or rendered
// for the screen's size, prepared ahead while the user is idle and reused while nothing changed.

#include "AppSettings.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "FinderQuickLookController.h"
#include "L10n.h"
#include "RenderConfigurationBuilder.h"
#include "TaskPriority.h"
#include "TemporaryFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>
#include <QThreadPool>

namespace {

// In seconds. Each new scheduling cancels the pending one, so the wait counts from the latest
// request.
constexpr double prewarmIdleDelay = 1.5;

// Both background exports and the direct JPEG write take their file name here. They treat an empty
// result as having nowhere to write.
QString newQuickLookPath()
{
    return TemporaryFiles::makeFilePath(QStringLiteral("Tessaline-QuickLook-"), QStringLiteral("jpg"));
}

// Asks the export in flight, if any, to stop, and puts the stop request of the one about to start
// in its place: only the newest export's copy is wanted.
std::shared_ptr<std::atomic_bool> replaceTask(std::shared_ptr<std::atomic_bool>& task)
{
    // The worker holds its own shared pointer to the old flag, so it can still read the stop
    // request after the member has been replaced.
    if (task)
        task->store(true);
    task = std::make_shared<std::atomic_bool>(false);
    return task;
}

// Two empty URLs do not count as equal, so a preview without a source matches nothing.
bool samePath(const QUrl& a, const QUrl& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.toLocalFile() == b.toLocalFile();
}

} // namespace

// Each call builds its own BorderProcessor, so exports on different pool threads share no
// processor. Failures leave as exceptions, which the callers catch on the pool thread.
BorderWorkflowModel::QuickLookExportFunction BorderWorkflowModel::defaultQuickLookExport()
{
    return
        [](const QUrl& source, const BorderConfiguration& configuration, const QUrl& destination,
            int maxEdge) { BorderProcessor().exportQuickLook(source, configuration, destination, maxEdge); };
}

// An empty function restores the default, which keeps the member callable. An export already
// started works with the copy it took and is not affected.
void BorderWorkflowModel::setQuickLookExportFunction(QuickLookExportFunction exportFunction)
{
    m_quickLookExport = exportFunction ? std::move(exportFunction) : defaultQuickLookExport();
}

// Stops the work at every stage it can be in: the timer that has not fired, the export that is
// running, and the finished result still waiting in the event queue. The last is caught by the
// generation, which no longer matches. Exports made on request use the same flag and generation,
// so this ends them too.
void BorderWorkflowModel::cancelQuickLookPrewarm()
{
    if (m_quickLookPrewarmWorkItem)
        Clock::shared().cancel(*m_quickLookPrewarmWorkItem);
    m_quickLookPrewarmWorkItem.reset();
    // A running export is not interrupted by this; the worker reads the flag before and after the
    // export and then deletes its file.
    if (m_quickLookPrewarmTask)
        m_quickLookPrewarmTask->store(true);
    m_quickLookPrewarmTask.reset();
    // Unsigned: wraps to 0 past the largest value, which still differs from every generation in flight.
    ++m_quickLookPrewarmGeneration;
}

void BorderWorkflowModel::scheduleQuickLookPrewarmAfterIdle(const QUrl& sourceURL)
{
    cancelQuickLookPrewarm();
    // Read after the cancel, which raises the number: if it was 7, the cancel makes it 8 and the
    // timer carries 8. Taken before, it would be out of date at once and the timer would do
    // nothing.
    const quint64 generation = m_quickLookPrewarmGeneration;
    m_quickLookPrewarmWorkItem = Clock::shared().schedule(seconds(prewarmIdleDelay), this,
        [this, generation, sourceURL] { startQuickLookPrewarmIfNeeded(generation, sourceURL); });
}

void BorderWorkflowModel::startQuickLookPrewarmIfNeeded(quint64 generation, const QUrl& sourceURL)
{
    // A batch has the machine; the copy is made on request instead.
    if (generation != m_quickLookPrewarmGeneration || !samePath(m_previewSourceURL, sourceURL)
        || m_isProcessing)
        return;
    // Signature, edge and configuration are fixed here on the model's side, so the worker never
    // reads the settings. The signature is compared again when the result arrives.
    const PreviewSignature signature = previewSignature(sourceURL, std::nullopt);
    const int edge = quickLookTargetMaxEdge();
    const BorderConfiguration configuration = RenderConfigurationBuilder::buildConfiguration(*m_settings);
    // The file itself is checked as well, since a temporary file can vanish while the fields still
    // point to it.
    if (m_quickLookCachedURL && m_quickLookCachedSignature == signature && m_quickLookCachedMaxEdge == edge
        && QFileInfo::exists(m_quickLookCachedURL->toLocalFile()))
        return;
    const std::shared_ptr<std::atomic_bool> cancelled = replaceTask(m_quickLookPrewarmTask);

    // The worker may outlive the model. It only carries this pointer along; the pointer is tested
    // and used in the calls queued to the application object.
    QPointer<BorderWorkflowModel> self(this);
    const QuickLookExportFunction exportFunction = m_quickLookExport;
    m_previewPool->start(
        [self, exportFunction, cancelled, generation, sourceURL, configuration, signature, edge] {
            const QString path = newQuickLookPath();
            bool ok = false;
            if (!path.isEmpty() && !cancelled->load()) {
                try {
                    exportFunction(sourceURL, configuration, QUrl::fromLocalFile(path), edge);
                    // A stop request that came during the export makes a complete file unwanted
                    // too, and it is removed below.
                    ok = !cancelled->load();
                } catch (const std::exception&) {
                }
            }
            if (!ok) {
                QFile::remove(path);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, generation] {
                        // With another generation the flag may already belong to a newer export,
                        // and resetting it would leave that one without a way to be stopped.
                        if (self && self->m_quickLookPrewarmGeneration == generation)
                            self->m_quickLookPrewarmTask.reset();
                    },
                    Qt::QueuedConnection);
                return;
            }
            TemporaryFiles::restrictToOwner(path);
            // The receiver is the application object, not the model, so the call still runs when
            // the model is gone and can delete the file nobody will take.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, generation, sourceURL, signature, edge, path] {
                    // Anything that changed the look since the start makes the copy worthless.
                    if (!self || self->m_quickLookPrewarmGeneration != generation
                        || !samePath(self->m_previewSourceURL, sourceURL)
                        || self->previewSignature(sourceURL, std::nullopt) != signature) {
                        QFile::remove(path);
                        return;
                    }
                    // From here the model owns the file and deletes it when it is replaced or
                    // discarded.
                    self->adoptQuickLookFile(QUrl::fromLocalFile(path), signature, edge);
                    self->m_quickLookPrewarmTask.reset();
                },
                Qt::QueuedConnection);
        },
        poolPriority(TaskPriority::utility));
}

// The file and the three fields that describe it go together; the lookups rely on the URL,
// signature and edge belonging to the same copy.
void BorderWorkflowModel::discardQuickLookCache()
{
    if (m_quickLookCachedURL)
        QFile::remove(m_quickLookCachedURL->toLocalFile());
    m_quickLookCachedURL.reset();
    m_quickLookCachedSignature.reset();
    m_quickLookCachedMaxEdge.reset();
}

// Takes over the file and deletes the copy it replaces, so at most one cached copy is kept.
// Adopting the same URL again must not delete the file, hence the comparison.
void BorderWorkflowModel::adoptQuickLookFile(const QUrl& file, const PreviewSignature& signature, int maxEdge)
{
    if (m_quickLookCachedURL && *m_quickLookCachedURL != file)
        QFile::remove(m_quickLookCachedURL->toLocalFile());
    m_quickLookCachedURL = file;
    m_quickLookCachedSignature = signature;
    m_quickLookCachedMaxEdge = maxEdge;
}

// Queued, so the window opens only after the current call has returned to the event loop. URL and
// title are copied for that, and the call is dropped if the model is destroyed first.
void BorderWorkflowModel::presentQuickLook(const QUrl& url, const QString& title)
{
    QMetaObject::invokeMethod(
        this, [url, title] { FinderQuickLookController::shared().show(url, title, false); },
        Qt::QueuedConnection);
}

// Reports every failure as encodeFailed with the bare file name. The image is checked before the
// file is opened, so a null image leaves no empty file behind.
void BorderWorkflowModel::writeQuickLookJPEG(const QImage& image, const QUrl& url)
{
    const QString path = url.toLocalFile();
    const QString name = QFileInfo(path).fileName();
    if (image.isNull())
        throw ProcessorError::encodeFailed(name);
    // Created owner-only: the copy of the user's photo is never readable by others, not even
    // while it is being written.
    QFile file(path);
    // These permissions take effect only when open() creates the file; one that already exists
    // keeps its own, which the call at the end then narrows.
    if (!file.open(
            QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ProcessorError::encodeFailed(name);
    // Transparent parts over black, as in the engine's own JPEG copies.
    const QImage flat
        = image.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(95);
    const bool written = writer.write(flat);
    file.close();
    // Checked after close(), when buffered data has been passed on. A refusal by the encoder and
    // an error on the file both count, and the partial file is removed.
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(path);
        throw ProcessorError::encodeFailed(name);
    }
    TemporaryFiles::restrictToOwner(path);
}

// Tries the cheapest source first: the cached copy, then the picture on screen, then a render in
// the background. Only the last one returns before the file exists. The cancel at the top also
// raises the generation, so a result still under way from an earlier request is dropped.
void BorderWorkflowModel::quickLookCurrentPreviewImage(bool toggle)
{
    cancelQuickLookPrewarm();
    FinderQuickLookController& controller = FinderQuickLookController::shared();
    // Visibility is asked only of a panel that exists. Without toggle a visible panel stays and
    // gets the current picture.
    if (toggle && controller.panelExists() && controller.isPanelVisible()) {
        controller.hide();
        return;
    }
    if (m_previewSourceURL.isEmpty()) {
        setStatusText(L10n::t(L10nKey::noPreviewSelected));
        return;
    }
    const QUrl source = m_previewSourceURL;
    const PreviewSignature signature = previewSignature(source, std::nullopt);
    const int edge = quickLookTargetMaxEdge();
    const QString title = m_previewSourceName;

    // The same conditions as in the idle preparation, so a copy made there is found here as long
    // as look and screen edge are unchanged.
    if (m_quickLookCachedURL && m_quickLookCachedSignature == signature && m_quickLookCachedMaxEdge == edge
        && QFileInfo::exists(m_quickLookCachedURL->toLocalFile())) {
        presentQuickLook(*m_quickLookCachedURL, title);
        return;
    }

    // The picture on screen is already the right one at the right size: no render needed.
    if (m_lastRenderedPreviewSignature == signature
        && m_lastRenderedPreviewQuality == PreviewRenderQuality::full && m_lastRenderedPreviewMaxEdge == edge
        && !m_previewBorderedImage.isNull()) {
        // The edge had to match exactly: a picture rendered at 1600 is not used for a target of
        // 2560. The JPEG is written on the calling thread, without the pool.
        const QString path = newQuickLookPath();
        if (!path.isEmpty()) {
            try {
                writeQuickLookJPEG(m_previewBorderedImage, QUrl::fromLocalFile(path));
                adoptQuickLookFile(QUrl::fromLocalFile(path), signature, edge);
                presentQuickLook(QUrl::fromLocalFile(path), title);
                return;
            } catch (const ProcessorError&) {
                // Rendered afresh below.
            }
        }
    }

    // Any later cancel, new request or idle scheduling raises the member, and the comparison at
    // the end then rejects this result.
    const quint64 generation = m_quickLookPrewarmGeneration;
    const BorderConfiguration configuration = RenderConfigurationBuilder::buildConfiguration(*m_settings);
    const QString processingText = L10n::t(L10nKey::statusProcessingFmt).arg(1);
    setStatusText(processingText);
    // Shares its slot with the idle preparation, so cancelQuickLookPrewarm() stops this export as
    // well.
    const std::shared_ptr<std::atomic_bool> cancelled = replaceTask(m_quickLookPrewarmTask);

    QPointer<BorderWorkflowModel> self(this);
    const QuickLookExportFunction exportFunction = m_quickLookExport;
    // A request that comes to nothing must not leave the status line saying it is still working.
    const auto settleStatus = [processingText](BorderWorkflowModel* model) {
        // Only the text set by this request is replaced; a message that came in the meantime
        // stays.
        if (model->m_statusText == processingText)
            model->setStatusText(L10n::t(L10nKey::statusReady));
    };
    m_previewPool->start(
        [self, exportFunction, cancelled, generation, source, configuration, signature, edge, title,
            settleStatus] {
            const QString path = newQuickLookPath();
            std::optional<QString> failure;
            if (path.isEmpty())
                failure = ProcessorError::encodeFailed(QFileInfo(source.toLocalFile()).fileName())
                              .localizedDescription();
            else if (!cancelled->load()) {
                // The exception is caught here because it must not escape from a pool thread; only
                // its text travels back to the model.
                try {
                    exportFunction(source, configuration, QUrl::fromLocalFile(path), edge);
                } catch (const std::exception& error) {
                    failure = ProcessorError::describe(error);
                }
            }
            // Reached by a stop request, a missing path or a failed export. The status is changed
            // through the queued call, since this code runs on a pool thread.
            if (cancelled->load() || failure) {
                QFile::remove(path);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, failure, settleStatus] {
                        if (!self)
                            return;
                        if (failure)
                            self->setStatusText(L10n::t(L10nKey::errEncodeFailedFmt).arg(*failure));
                        else
                            settleStatus(self);
                    },
                    Qt::QueuedConnection);
                return;
            }
            TemporaryFiles::restrictToOwner(path);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, generation, source, signature, edge, title, path, settleStatus] {
                    // The user may have chosen another image or changed the look during the
                    // render. The file is deleted even when the model is gone; the status is
                    // settled only if it still exists.
                    if (!self || self->m_quickLookPrewarmGeneration != generation
                        || !samePath(self->m_previewSourceURL, source)
                        || self->previewSignature(source, std::nullopt) != signature) {
                        QFile::remove(path);
                        if (self)
                            settleStatus(self);
                        return;
                    }
                    self->setStatusText(L10n::t(L10nKey::statusReady));
                    // Adopted before it is shown, so the file has an owner and the next request
                    // for the same look and edge finds it in the cache.
                    self->adoptQuickLookFile(QUrl::fromLocalFile(path), signature, edge);
                    self->presentQuickLook(QUrl::fromLocalFile(path), title);
                    self->m_quickLookPrewarmTask.reset();
                },
                Qt::QueuedConnection);
        },
        poolPriority(TaskPriority::userInitiated));
}
