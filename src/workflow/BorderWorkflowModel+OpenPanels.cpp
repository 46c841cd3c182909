// The open panels: where they open, choosing the custom output folder, and the one road every panel
// takes, which keeps the popover open while the panel is up. The dialog itself is the shell's.

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

Q_LOGGING_CATEGORY(panelLog, "tessaline.panel", QtInfoMsg)

namespace {

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The Pictures folder where the desktop names one of its own (not home itself) and it exists;
// else the home folder.
QString defaultOpenPanelFolder()
{
    const QString home = QDir::homePath();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Without a Pictures folder of its own the desktop names home itself, or a folder nobody made.
    if (isFolder(pictures) && QDir(pictures) != QDir(home))
        return QDir::cleanPath(pictures);
    return home;
}

} // namespace

QString BorderWorkflowModel::openPanelStartingFolder(OpenPanelKind kind) const
{
    if (kind == OpenPanelKind::images && isFolder(m_lastChosenImagesFolder))
        return m_lastChosenImagesFolder;
    // The folder chooser's last choice is the stored folder, also from an earlier session.
    if (kind == OpenPanelKind::outputFolder) {
        if (const std::optional<QString> stored = settings().outputDestinationPath();
            stored && isFolder(*stored))
            return *stored;
    }
    return defaultOpenPanelFolder();
}

void BorderWorkflowModel::rememberChosenImagesFolder(const QList<QUrl>& chosen)
{
    // The folder the choice was made in, whether photos or a folder of photos were chosen.
    if (!chosen.isEmpty() && chosen.first().isLocalFile())
        m_lastChosenImagesFolder = QDir::cleanPath(QFileInfo(chosen.first().toLocalFile()).absolutePath());
}

void BorderWorkflowModel::setOpenPanelRunner(OpenPanelRunner runner)
{
    m_openPanelRunner = std::move(runner);
}

void BorderWorkflowModel::runStandardOpenPanel(
    const OpenPanelRequest& request, std::function<void(const OpenPanelResponse&)> completion)
{
    QElapsedTimer started;
    started.start();
    qCInfo(panelLog) << "[OpenPanel] ▶︎ runStandardOpenPanel()";
    NotificationHub::shared().post(QString::fromLatin1(Notifications::suspendPopoverAutoClose));
    qCInfo(panelLog).noquote()
        << QStringLiteral("[OpenPanel]   suspend gepostet: %1ms").arg(started.elapsed());

    // A runner that answers twice, or from another thread, must not reach the caller twice or off
    // the main thread: the suspension is matched exactly once.
    auto answered = std::make_shared<bool>(false);
    auto finish = [answered, completion = std::move(completion)](const OpenPanelResponse& response) {
        if (*answered)
            return;
        *answered = true;
        NotificationHub::shared().post(QString::fromLatin1(Notifications::resumePopoverAutoClose));
        if (completion)
            completion(response);
    };
    auto onMainThread = [finish](const OpenPanelResponse& response) {
        if (QThread::currentThread() == qApp->thread()) {
            finish(response);
            return;
        }
        QMetaObject::invokeMethod(
            qApp, [finish, response] { finish(response); }, Qt::QueuedConnection);
    };

    if (m_openPanelRunner)
        m_openPanelRunner(request, onMainThread);
    else
        onMainThread(OpenPanelResponse {}); // a run without windows: nobody to ask
}

void BorderWorkflowModel::chooseCustomOutputFolder(std::function<void()> onCancel)
{
    OpenPanelRequest request;
    request.title = L10n::t(L10nKey::prefsChooseFolder);
    request.prompt = L10n::t(L10nKey::prefsChooseFolder);
    request.allowsMultipleSelection = false;
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    request.canCreateDirectories = true;
    request.startingFolder = openPanelStartingFolder(OpenPanelKind::outputFolder);
    QPointer<BorderWorkflowModel> self(this);
    runStandardOpenPanel(request, [self, onCancel = std::move(onCancel)](const OpenPanelResponse& response) {
        if (!self)
            return;
        if (!response.accepted || response.urls.isEmpty()) {
            if (onCancel)
                onCancel();
            return;
        }
        // With no sandbox, a folder's bookmark is its absolute path; only an existing local folder
        // makes one, so the destination never names something the batch cannot write into.
        const QUrl url = response.urls.first();
        const QFileInfo folder(url.toLocalFile());
        if (!url.isLocalFile() || !folder.isDir()) {
            const QString reason = url.isLocalFile() && folder.exists()
                ? L10n::tf(L10nKey::prefsOutputFolderNotAFolderFmt, url.toLocalFile())
                : L10n::t(L10nKey::prefsOutputFolderMissingNotFound);
            self->setStatusText(L10n::tf(L10nKey::statusPreviewFailedFmt, reason));
            return;
        }
        const QString path = QDir::cleanPath(folder.absoluteFilePath());
        AppSettings& settings = self->settings();
        settings.setOutputDestinationBookmark(path.toUtf8(), path);
        settings.setOutputDestinationMode(OutputDestinationMode::customFolder);
    });
}
