// The open panels: choosing images, choosing the custom output folder, and the one runner behind
// every panel, which hangs the file dialog on the panel window, keeps it on screen by moving that
// window sideways, puts the window back afterwards and keeps the popover open meanwhile.

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "Clock.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(panelLog, "tessaline.panel", QtInfoMsg)

struct BorderWorkflowModel::OpenPanelMonitor
{
    QTimer timer;
    QPointer<QWidget> panel;
    QPointer<QWidget> hostWindow;
};

namespace {

constexpr int monitorIntervalMilliseconds = 120;
constexpr int restoreAnimationMilliseconds = 160;
constexpr double restoreSnapDelay = 0.2;
constexpr double screenMargin = 10;
constexpr double smallestMove = 0.5;

// A file dialog that may also accept folders: Qt's own dialog otherwise opens a selected folder
// instead of returning it.
class OpenPanelDialog : public QFileDialog
{
public:
    OpenPanelDialog(QWidget* parent, const QString& title, bool acceptsFilesAndFolders)
        : QFileDialog(parent, title)
        , m_acceptsFilesAndFolders(acceptsFilesAndFolders)
    {
    }

    QList<QUrl> chosenURLs() const { return m_chosen.isEmpty() ? selectedUrls() : m_chosen; }

    void accept() override
    {
        if (m_acceptsFilesAndFolders) {
            const QStringList selected = selectedFiles();
            QList<QUrl> existing;
            for (const QString& path : selected) {
                if (QFileInfo::exists(path))
                    existing.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
            }
            if (!existing.isEmpty() && existing.size() == selected.size()) {
                m_chosen = existing;
                done(QDialog::Accepted);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool m_acceptsFilesAndFolders = false;
    QList<QUrl> m_chosen;
};

QString joinedExtensions(const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return patterns.join(QLatin1Char(' '));
}

QScreen* screenFor(const QWidget* window)
{
    if (QScreen* screen = window->screen())
        return screen;
    const QRect frame = window->frameGeometry();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(frame))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

} // namespace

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
        runFileDialogPanel(request, onMainThread);
}

QWidget* BorderWorkflowModel::visiblePopoverWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && window->property(panelWindowProperty).toBool())
            return window;
    }
    return nullptr;
}

QWidget* BorderWorkflowModel::openPanelHostWindow() const
{
    if (QWidget* panel = visiblePopoverWindow())
        return panel;
    return QApplication::activeWindow();
}

void BorderWorkflowModel::runFileDialogPanel(
    const OpenPanelRequest& request, std::function<void(const OpenPanelResponse&)> completion)
{
    QElapsedTimer started;
    started.start();
    QWidget* host = openPanelHostWindow();
    const bool filesAndFolders = request.canChooseFiles && request.canChooseDirectories;
    auto* dialog = new OpenPanelDialog(host, request.title, filesAndFolders);
    if (!request.prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.canChooseFiles) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog->setFileMode(request.allowsMultipleSelection || filesAndFolders ? QFileDialog::ExistingFiles
                                                                               : QFileDialog::ExistingFile);
    }
    // The desktop's own dialog cannot return files and folders from one selection.
    if (filesAndFolders)
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::ReadOnly, !request.canCreateDirectories);
    if (!request.allowedExtensions.isEmpty())
        dialog->setNameFilter(QStringLiteral("(%1)").arg(joinedExtensions(request.allowedExtensions)));

    QPointer<BorderWorkflowModel> self(this);
    QPointer<QWidget> hostWindow(host);
    const QPoint savedPosition = host ? host->pos() : QPoint();
    // The dialog, not the model, carries the connection: the resumption is posted even when the
    // model went away while the dialog was up.
    QObject::connect(dialog, &QDialog::finished, dialog,
        [self, dialog, hostWindow, savedPosition, completion = std::move(completion)](int result) {
            OpenPanelResponse response;
            response.accepted = result == QDialog::Accepted;
            if (response.accepted)
                response.urls = dialog->chosenURLs();
            dialog->deleteLater();
            if (self) {
                self->stopOpenPanelMonitor();
                if (hostWindow)
                    self->restoreHostWindowAfterPanelClose(hostWindow, savedPosition);
            }
            completion(response);
        });

    if (!host) {
        qCInfo(panelLog) << "[OpenPanel]   kein Host-Fenster → runModal-Pfad";
        // open() would make it window-modal on nothing; shown this way it blocks the whole
        // application until answered, without a nested event loop.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        return;
    }

    startOpenPanelMonitor(dialog, host);
    qCInfo(panelLog).noquote() << QStringLiteral("[OpenPanel]   beginSheetModal(%1)... %2ms")
                                      .arg(QString::fromLatin1(host->metaObject()->className()))
                                      .arg(started.elapsed());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    qCInfo(panelLog).noquote()
        << QStringLiteral("[OpenPanel]   beginSheetModal returned: %1ms").arg(started.elapsed());
    // Whether the dialog really came up, for reports of panels that never showed.
    for (const int delay : {250, 500, 1000, 2000, 4000}) {
        QPointer<QWidget> watched(dialog);
        Clock::shared().schedule(seconds(delay / 1000.0), dialog, [watched, delay] {
            if (watched)
                qCInfo(panelLog).noquote() << QStringLiteral("[OpenPanel]   +%1ms: panel.isVisible=%2")
                                                  .arg(delay)
                                                  .arg(watched->isVisible() ? 1 : 0);
        });
    }
}

void BorderWorkflowModel::selectAndProcessImages(InputProcessingTrigger trigger)
{
    OpenPanelRequest request;
    request.title = L10n::t(L10nKey::panelChooseImages);
    request.allowsMultipleSelection = true;
    request.canChooseFiles = true;
    request.canChooseDirectories = true;
    // Anything may be chosen: the intake sorts out what is not an image.
    QPointer<BorderWorkflowModel> self(this);
    runStandardOpenPanel(request, [self, trigger](const OpenPanelResponse& response) {
        if (!self)
            return;
        if (!response.accepted) {
            self->setStatusText(L10n::t(L10nKey::statusCancelled));
            return;
        }
        self->processInputURLs(response.urls, trigger);
    });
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
            self->setStatusText(L10n::tf(
                L10nKey::statusPreviewFailedFmt, L10n::t(L10nKey::prefsOutputFolderMissingNotFound)));
            return;
        }
        const QString path = QDir::cleanPath(folder.absoluteFilePath());
        AppSettings& settings = self->settings();
        settings.setOutputDestinationBookmark(path.toUtf8(), path);
        settings.setOutputDestinationMode(OutputDestinationMode::customFolder);
    });
}

void BorderWorkflowModel::startOpenPanelMonitor(QWidget* panel, QWidget* hostWindow)
{
    stopOpenPanelMonitor();
    auto monitor = std::make_shared<OpenPanelMonitor>();
    monitor->panel = panel;
    monitor->hostWindow = hostWindow;
    monitor->timer.setInterval(monitorIntervalMilliseconds);
    QObject::connect(&monitor->timer, &QTimer::timeout, this, [this] { handleOpenPanelMonitorTick(); });
    monitor->timer.start();
    m_openPanelMonitor = std::move(monitor);
}

void BorderWorkflowModel::stopOpenPanelMonitor()
{
    // The timer may be the one whose tick is calling: let it end before it goes.
    if (std::shared_ptr<OpenPanelMonitor> monitor = std::exchange(m_openPanelMonitor, nullptr)) {
        monitor->timer.stop();
        QMetaObject::invokeMethod(
            qApp, [monitor] {}, Qt::QueuedConnection);
    }
}

void BorderWorkflowModel::handleOpenPanelMonitorTick()
{
    if (!m_openPanelMonitor)
        return;
    QWidget* panel = m_openPanelMonitor->panel;
    QWidget* host = m_openPanelMonitor->hostWindow;
    if (!panel || !host || !panel->isVisible()) {
        stopOpenPanelMonitor();
        return;
    }
    QScreen* screen = screenFor(host);
    if (!screen)
        return;
    const double shift = shiftHostWindowToKeepPanelVisible(
        QRectF(panel->frameGeometry()), QRectF(host->frameGeometry()), QRectF(screen->availableGeometry()));
    if (shift == 0)
        return;
    // The dialog is a window of its own here, not a sheet that follows its host: both move.
    const int dx = static_cast<int>(std::lround(shift));
    host->move(host->x() + dx, host->y());
    panel->move(panel->x() + dx, panel->y());
}

double BorderWorkflowModel::shiftHostWindowToKeepPanelVisible(
    const QRectF& panelFrame, const QRectF& hostFrame, const QRectF& screenVisibleFrame)
{
    if (panelFrame.width() <= 0 || panelFrame.height() <= 0 || hostFrame.isEmpty()
        || screenVisibleFrame.isEmpty())
        return 0;
    const QRectF allowed
        = screenVisibleFrame.adjusted(screenMargin, screenMargin, -screenMargin, -screenMargin);
    double shift = 0;
    if (allowed.width() <= panelFrame.width() || allowed.left() > panelFrame.left())
        shift = allowed.left() - panelFrame.left();
    else if (allowed.right() < panelFrame.right())
        shift = allowed.right() - panelFrame.right();
    return std::abs(shift) > smallestMove ? shift : 0;
}

void BorderWorkflowModel::restoreHostWindowAfterPanelClose(QWidget* hostWindow, QPoint savedPosition)
{
    QPointer<QWidget> host(hostWindow);
    QPointer<BorderWorkflowModel> self(this);
    const auto isBack = [savedPosition](const QWidget* window) {
        return std::abs(window->x() - savedPosition.x()) <= smallestMove
            && std::abs(window->y() - savedPosition.y()) <= smallestMove;
    };
    // After the dialog has finished closing.
    QMetaObject::invokeMethod(
        this,
        [self, host, savedPosition, isBack] {
            if (!self || !host || !host->isVisible() || isBack(host))
                return;
            QPointer<QPropertyAnimation> glide = new QPropertyAnimation(host, "pos", host);
            glide->setDuration(restoreAnimationMilliseconds);
            glide->setEasingCurve(QEasingCurve::InOutQuad);
            glide->setEndValue(savedPosition);
            glide->start(QAbstractAnimation::DeleteWhenStopped);
            Clock::shared().schedule(seconds(restoreSnapDelay), self, [host, glide, savedPosition, isBack] {
                if (!host || !host->isVisible())
                    return;
                if (!isBack(host)) {
                    // The glide may not have ended (or run at all): the window goes back regardless.
                    if (glide)
                        glide->stop();
                    host->move(savedPosition);
                }
                NotificationHub::shared().post(QString::fromLatin1(Notifications::requestRealignPopover));
            });
        },
        Qt::QueuedConnection);
}
