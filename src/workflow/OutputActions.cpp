// Taking the preview out of the application: printing it and sharing a full-size copy through the
// share menu or a named service.

#include "OutputActions.h"

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "LivePreview.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PreviewSession.h"
#include "RenderConfigurationBuilder.h"
#include "SharePickerDelegateBridge.h"
#include "ShareServices.h"
#include "TaskPriority.h"
#include "TemporaryFiles.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

// Printing hands the picture on screen to a presenter after a short delay, while sharing renders
// the source again on the preview pool into a temporary file and passes that file on. Once a share
// export has finished, control returns through a callback that either reports the failure in the
// status line or goes on to the menu, the default application or mail. The delegate held in
// m_activeSharePickerDelegate is the lock that admits one share menu at a time. A request for the
// menu also suspends the popover's auto-close, so the ways out of that path have to post the
// resume.
Q_LOGGING_CATEGORY(shareLog, "tessaline.share")

namespace {

constexpr double printDelay = 0.08;
constexpr double mailClosePopoverDelay = 0.05;
// Seconds after which a menu that has given no answer loses the lock, so that sharing does not
// stay blocked.
constexpr double sharePickerSafetyRelease = 20.0;

void post(const char* name)
{
    NotificationHub::shared().post(QLatin1String(name));
}

// The copy keeps the source's format; a source without an extension is shared as PNG.
QString shareExtension(const QUrl& source)
{
    // Only the part after the last dot counts, with its case kept: "trip.day1.JPG" gives "JPG".
    const QString suffix = QFileInfo(source.toLocalFile()).suffix();
    return suffix.isEmpty() ? QStringLiteral("png") : suffix;
}

// Runs the export off the main thread and hands the outcome back; an empty failure means success.
// A failed copy is removed: a half-written photo has no use. The application is the context: the
// outcome arrives even when the model has gone, so the popover's auto-close is always resumed.
void exportInBackground(QThreadPool& pool, const OutputActions::ShareExportFunction& exportFunction,
    const QUrl& source, const BorderConfiguration& configuration, const QString& path,
    std::function<void(std::optional<QString> failure)> done)
{
    // The work captures copies of its inputs, so it touches neither the model nor the settings
    // from the pool's thread. No stop token is passed: a share export runs to its end.
    runInBackground(
        pool, TaskPriority::userInitiated, QCoreApplication::instance(),
        [exportFunction, source, configuration, path] {
            std::optional<QString> failure;
            if (path.isEmpty()) {
                // No private folder: the copy is not written anywhere others could read it.
                failure = ProcessorError::encodeFailed(QFileInfo(source.toLocalFile()).fileName())
                              .localizedDescription();
            } else {
                // An exception ends here as text, because the callback knows failure only as a
                // string. Restricting the file lies inside the try as well, so an exception there
                // also removes the copy.
                try {
                    exportFunction(source, configuration, QUrl::fromLocalFile(path));
                    TemporaryFiles::restrictToOwner(path);
                } catch (const std::exception& error) {
                    failure = ProcessorError::describe(error);
                    QFile::remove(path);
                }
            }
            return failure;
        },
        std::move(done));
}

} // namespace

OutputActions::OutputActions(BorderWorkflowModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
}

// Only asks the Quick Look export to stop and does not wait for it; that work holds its own copies
// of what it needs.
OutputActions::~OutputActions()
{
    if (m_quickLookPrewarmTask)
        m_quickLookPrewarmTask->request_stop();
}

// Each call makes its own processor, so exports running side by side on the pool do not share one.
OutputActions::ShareExportFunction OutputActions::defaultShareExport()
{
    return [](const QUrl& source, const BorderConfiguration& configuration, const QUrl& destination) {
        BorderProcessor().exportImage(source, configuration, destination);
    };
}

// Provider and presenter may both stay empty: presentSharePicker then opens the copy in the
// default application.
void OutputActions::setSharePickerAnchorProvider(SharePickerAnchorProvider provider)
{
    m_sharePickerAnchorProvider = std::move(provider);
}

void OutputActions::setSharePickerPresenter(SharePickerPresenter presenter)
{
    m_sharePickerPresenter = std::move(presenter);
}

void OutputActions::setPrintPresenter(PrintPresenter presenter)
{
    m_printPresenter = std::move(presenter);
}

// The callbacks show, hide and isShown may each be empty; the Quick Look methods test them before
// calling.
void OutputActions::setQuickLookPresenter(QuickLookPresenter presenter)
{
    m_quickLookPresenter = std::move(presenter);
}

// An empty function puts the default export back, because the worker calls m_shareExport without
// testing it.
void OutputActions::setShareExportFunction(ShareExportFunction exportFunction)
{
    m_shareExport = exportFunction ? std::move(exportFunction) : defaultShareExport();
}

QString OutputActions::printJobTitle(const QString& sourceName)
{
    const QString appName = L10n::t(L10nKey::appName);
    return sourceName.isEmpty() ? appName : appName + QStringLiteral(" \u2013 ") + sourceName;
}

// Shrinks to fit but never enlarges, then centres. With a printable area of 600 x 800 at (20, 20),
// a 3000 x 2000 image becomes 600 x 400 at (20, 220), while a 300 x 200 image keeps its size and
// lands at (170, 320).
QRectF OutputActions::printTargetRect(const QSizeF& imageSize, const QRectF& printableRect)
{
    // Sides below 1 count as 1, so an empty size still has proportions to keep.
    const QSizeF natural(std::max(imageSize.width(), 1.0), std::max(imageSize.height(), 1.0));
    QSizeF fitted = natural;
    if (natural.width() > printableRect.width() || natural.height() > printableRect.height())
        fitted = natural.scaled(printableRect.size(), Qt::KeepAspectRatio);
    return QRectF(printableRect.x() + (printableRect.width() - fitted.width()) / 2.0,
        printableRect.y() + (printableRect.height() - fitted.height()) / 2.0, fitted.width(),
        fitted.height());
}

void OutputActions::printCurrentPreviewImage()
{
    // Tested before the close request, so the popover stays open to show the message.
    if (m_model.livePreview().previewBorderedImage().isNull()) {
        m_model.setStatusText(L10n::t(L10nKey::noPreviewSelected));
        return;
    }
    post(Notifications::requestClosePopover);
    // The picture of the moment of the request, even if the preview changes while the panel closes.
    const QImage image = m_model.livePreview().previewBorderedImage();
    const QString sourceName = m_model.previewSession().previewSourceName();
    Clock::shared().schedule(seconds(printDelay), this, [this, image, sourceName] {
        // Tested when the delay has passed, so a presenter set in the meantime is still used.
        if (!m_printPresenter) {
            qCWarning(shareLog) << "[Print] no printer to print on";
            return;
        }
        m_printPresenter(image, printJobTitle(sourceName));
    });
}

void OutputActions::openShareMenuForCurrentPreviewImage()
{
    qCInfo(shareLog) << "▶︎ openShareMenuForCurrentPreviewImage() aufgerufen";
    // Sees only a menu that has been presented: the lock is taken after the export, so
    // presentSharePicker has to test it again.
    if (m_activeSharePickerDelegate) {
        qCWarning(shareLog) << "✗ Guard: Share bereits aktiv";
        return;
    }
    if (m_model.livePreview().previewBorderedImage().isNull()) {
        qCWarning(shareLog) << "✗ Guard: kein previewBorderedImage";
        m_model.setStatusText(L10n::t(L10nKey::noPreviewSelected));
        return;
    }
    if (m_model.livePreview().previewSourceURL().isEmpty()) {
        qCWarning(shareLog) << "✗ Guard: kein previewSourceURL";
        m_model.setStatusText(L10n::t(L10nKey::noPreviewSelected));
        return;
    }
    const QUrl source = m_model.livePreview().previewSourceURL();
    qCInfo(shareLog).noquote() << "  sourceURL:" << QFileInfo(source.toLocalFile()).fileName();
    // Read at the click, since the pointer may have moved on by the time the export is done.
    m_shareClickScreenPoint = QCursor::pos();
    // Posted after the guards, so a refused request has nothing to resume. From here on a failed
    // export, a vanished model, a lock already held, the menu's answer, the timeout and a missing
    // anchor each post the resume.
    post(Notifications::suspendPopoverAutoClose);

    // An empty path is not handled here: the worker turns it into an ordinary export failure.
    const QString path
        = TemporaryFiles::makeFilePath(QStringLiteral("Tessaline-Preview-"), shareExtension(source));
    // Built before the export starts, so a setting changed while it runs does not alter this copy.
    const BorderConfiguration configuration
        = RenderConfigurationBuilder::buildConfiguration(m_model.settings());
    m_model.setStatusText(L10n::t(L10nKey::statusProcessingFmt).arg(1));
    qCInfo(shareLog) << "  [BG] Export startet...";
    // The callback outlives this object because its context is the application; the guarded
    // pointer turns null when the object is destroyed.
    QPointer<OutputActions> self(this);
    exportInBackground(m_model.livePreview().previewPool(), m_shareExport, source, configuration, path,
        [self, path](std::optional<QString> failure) {
            if (failure) {
                qCWarning(shareLog).noquote() << "  [BG] Export FEHLER:" << *failure;
                if (self)
                    self->m_model.setStatusText(L10n::t(L10nKey::errEncodeFailedFmt).arg(*failure));
                post(Notifications::resumePopoverAutoClose);
                return;
            }
            qCInfo(shareLog) << "  [BG] Export OK";
            qCInfo(shareLog) << "  [Main] Hauptthread erreicht";
            if (!self) {
                qCWarning(shareLog) << "  [Main] self nil – abgebrochen";
                post(Notifications::resumePopoverAutoClose);
                return;
            }
            self->presentSharePicker(QUrl::fromLocalFile(path));
        });
}

void OutputActions::presentSharePicker(const QUrl& destination)
{
    m_model.setStatusText(L10n::t(L10nKey::statusReady));
    // Two requests whose exports overlapped: the first menu holds the lock, and a second menu
    // would take the lock from it.
    if (m_activeSharePickerDelegate) {
        qCWarning(shareLog) << "✗ Guard: Share bereits aktiv";
        post(Notifications::resumePopoverAutoClose);
        return;
    }
    // Deletion goes through the event loop, so dropping the last reference does not destroy the
    // bridge at once, perhaps in the middle of one of its own calls.
    const std::shared_ptr<SharePickerDelegateBridge> bridge(
        new SharePickerDelegateBridge, [](SharePickerDelegateBridge* object) { object->deleteLater(); });
    // The bridge stores the callback below; a shared pointer captured there would make the bridge
    // keep itself alive.
    const std::weak_ptr<SharePickerDelegateBridge> weakBridge = bridge;
    // Read when the menu opens: a later change of the setting does not affect this menu's answer.
    const bool autoClose = m_model.settings().autoCloseEnabled();
    QPointer<OutputActions> self(this);
    bridge->onChoose = [self, weakBridge, autoClose](bool didChooseService) {
        qCInfo(shareLog).noquote() << "[Picker] onChoose: didChooseService=" << didChooseService;
        // Queued, so the lock is released after the bridge's own call has returned. With the
        // application as context, the resume is posted even when the model has gone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, weakBridge, autoClose, didChooseService] {
                // A late answer of a menu whose lock the safety release already gave away must
                // not release the lock of the menu that is up now.
                if (self && self->m_activeSharePickerDelegate == weakBridge.lock())
                    self->m_activeSharePickerDelegate.reset();
                post(Notifications::resumePopoverAutoClose);
                if (didChooseService && autoClose)
                    post(Notifications::requestClosePopover);
            },
            Qt::QueuedConnection);
    };
    // Taken before the menu is shown: if showing it runs an event loop, the answer can arrive
    // before the presenter returns and must find the lock in place.
    m_activeSharePickerDelegate = bridge;

    // The provider is asked only when there is also a presenter to use its anchor.
    const std::optional<SharePickerAnchor> anchor = m_sharePickerAnchorProvider && m_sharePickerPresenter
        ? m_sharePickerAnchorProvider()
        : std::nullopt;
    if (anchor && anchor->widget) {
        qCInfo(shareLog).noquote() << "[Main] picker.show()";
        m_sharePickerPresenter(destination.toLocalFile(), *anchor, bridge);
        qCInfo(shareLog) << "[Main] picker.show() returned";
        Clock::shared().schedule(seconds(sharePickerSafetyRelease), this, [this, weakBridge] {
            // The timer is not cancelled by an answer, so it must recognise its own menu. If menu
            // A is answered after 5 seconds and menu B opens at 10, A's timer finds A gone or B
            // holding the lock, and leaves B alone.
            const std::shared_ptr<SharePickerDelegateBridge> held = weakBridge.lock();
            if (!held || m_activeSharePickerDelegate != held)
                return;
            qCWarning(shareLog) << "[Safety] Timeout – Share-Lock wird gelöst";
            m_activeSharePickerDelegate.reset();
            post(Notifications::resumePopoverAutoClose);
        });
        return;
    }
    // Nowhere to anchor the menu: the copy goes straight to the default application.
    qCWarning(shareLog) << "[Main] Kein Anker → Standardprogramm";
    // No menu will answer on this path, so the lock goes back here; kept, it would refuse the next
    // share request.
    m_activeSharePickerDelegate.reset();
    post(Notifications::resumePopoverAutoClose);
    ShareServices::perform(ShareServices::Service::openWithDefaultApplication, destination.toLocalFile(),
        [](bool ok, const QString& error) {
            if (!ok)
                qCWarning(shareLog).noquote() << "[Main] open failed:" << error;
        });
}

// Mail needs neither the lock nor the suspended auto-close, since no menu is shown.
void OutputActions::sharePreviewImage(SharingServiceName service)
{
    if (m_model.livePreview().previewBorderedImage().isNull() || m_model.livePreview().previewSourceURL().isEmpty()) {
        m_model.setStatusText(L10n::t(L10nKey::noPreviewSelected));
        return;
    }
    // Without the service the share menu takes over and makes its own copy; a copy made here too
    // would be rendered for nothing and left behind.
    if (service != SharingServiceName::mail || !ShareServices::isAvailable(ShareServices::Service::mail)) {
        openShareMenuForCurrentPreviewImage();
        return;
    }
    const QUrl source = m_model.livePreview().previewSourceURL();
    const QString path
        = TemporaryFiles::makeFilePath(QStringLiteral("Tessaline-Share-"), shareExtension(source));
    const BorderConfiguration configuration
        = RenderConfigurationBuilder::buildConfiguration(m_model.settings());
    m_model.setStatusText(L10n::t(L10nKey::statusProcessingFmt).arg(1));
    QPointer<OutputActions> self(this);
    exportInBackground(m_model.livePreview().previewPool(), m_shareExport, source, configuration, path,
        [self, path](std::optional<QString> failure) {
            if (!self)
                return;
            if (failure) {
                self->m_model.setStatusText(L10n::t(L10nKey::errEncodeFailedFmt).arg(*failure));
                return;
            }
            self->m_model.setStatusText(L10n::t(L10nKey::statusReady));
            // The status line already says ready at this point; a failure of the mail service is
            // only logged.
            ShareServices::perform(ShareServices::Service::mail, path, [](bool ok, const QString& error) {
                if (!ok)
                    qCWarning(shareLog).noquote() << "[Mail] failed:" << error;
            });
            // Both conditions are read after the export, so what counts is the state at hand-over.
            // The popover stays open while the edit workspace is presented.
            if (self->m_model.settings().autoCloseEnabled()
                && !self->m_model.livePreview().previewImageEditWorkspacePresented()) {
                Clock::shared().schedule(
                    seconds(mailClosePopoverDelay), self, [] { post(Notifications::requestClosePopover); });
            }
        });
}
