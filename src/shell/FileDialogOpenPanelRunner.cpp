#include "FileDialogOpenPanelRunner.h"

#include "Clock.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PanelHostWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(openPanelLog, "tessaline.panel", QtInfoMsg)

using Request = BorderWorkflowModel::OpenPanelRequest;
using Response = BorderWorkflowModel::OpenPanelResponse;

constexpr int monitorIntervalMilliseconds = 120;
constexpr int restoreAnimationMilliseconds = 160;
constexpr double restoreSnapDelay = 0.2;
constexpr double smallestMove = 0.5;
constexpr double screenMargin = 10;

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

// The watch of the one dialog that is up: a new dialog ends the watch of the one before.
struct OpenPanelWatch
{
    QPointer<QTimer> timer;

    void stop()
    {
        // The timer may be the one whose tick is calling: let it end before it goes.
        if (QTimer* running = timer.data()) {
            running->stop();
            running->deleteLater();
        }
        timer.clear();
    }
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

// One look at the dialog: the host moves sideways so that the dialog stays on screen.
void keepDialogOnScreen(OpenPanelWatch& watch, QWidget* dialog, QWidget* host)
{
    if (!dialog || !host || !dialog->isVisible()) {
        watch.stop();
        return;
    }
    QScreen* screen = screenFor(host);
    if (!screen)
        return;
    const double shift = shiftHostWindowToKeepPanelVisible(
        QRectF(dialog->frameGeometry()), QRectF(host->frameGeometry()), QRectF(screen->availableGeometry()));
    if (shift == 0)
        return;
    // The dialog is a window of its own here, not a sheet that follows its host: both move.
    const int dx = static_cast<int>(std::lround(shift));
    host->move(host->x() + dx, host->y());
    dialog->move(dialog->x() + dx, dialog->y());
}

void startWatch(const std::shared_ptr<OpenPanelWatch>& watch, QWidget* dialog, QWidget* host)
{
    watch->stop();
    auto* timer = new QTimer(dialog);
    timer->setInterval(monitorIntervalMilliseconds);
    QPointer<QWidget> watchedDialog(dialog);
    QPointer<QWidget> watchedHost(host);
    QObject::connect(timer, &QTimer::timeout, timer,
        [watch, watchedDialog, watchedHost] { keepDialogOnScreen(*watch, watchedDialog, watchedHost); });
    timer->start();
    watch->timer = timer;
}

// The host glides back to where it was before the dialog moved it, and the popover is set right.
void restoreHostWindowAfterPanelClose(QWidget* hostWindow, QPoint savedPosition)
{
    QPointer<QWidget> host(hostWindow);
    const auto isBack = [savedPosition](const QWidget* window) {
        return std::abs(window->x() - savedPosition.x()) <= smallestMove
            && std::abs(window->y() - savedPosition.y()) <= smallestMove;
    };
    // After the dialog has finished closing.
    QMetaObject::invokeMethod(
        hostWindow,
        [host, savedPosition, isBack] {
            if (!host || !host->isVisible() || isBack(host))
                return;
            QPointer<QPropertyAnimation> glide = new QPropertyAnimation(host, "pos", host);
            glide->setDuration(restoreAnimationMilliseconds);
            glide->setEasingCurve(QEasingCurve::InOutQuad);
            glide->setEndValue(savedPosition);
            glide->start(QAbstractAnimation::DeleteWhenStopped);
            Clock::shared().schedule(seconds(restoreSnapDelay), host, [host, glide, savedPosition, isBack] {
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

void runFileDialog(const std::shared_ptr<OpenPanelWatch>& watch, const Request& request,
    std::function<void(const Response&)> completion)
{
    // Without a widget application (a headless run of files given on the command line) there is
    // nobody to ask.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        completion(Response {});
        return;
    }
    QElapsedTimer started;
    started.start();
    QWidget* host = PanelHostWindow::forDialogs();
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
    // Unset, the dialog would open in the process's working folder, which means nothing to the user.
    if (!request.startingFolder.isEmpty())
        dialog->setDirectory(request.startingFolder);
    if (!request.allowedExtensions.isEmpty())
        dialog->setNameFilter(QStringLiteral("(%1)").arg(joinedExtensions(request.allowedExtensions)));

    QPointer<QWidget> hostWindow(host);
    const QPoint savedPosition = host ? host->pos() : QPoint();
    // The dialog carries the connection: the answer arrives whoever asked.
    QObject::connect(dialog, &QDialog::finished, dialog,
        [watch, dialog, hostWindow, savedPosition, completion = std::move(completion)](int result) {
            Response response;
            response.accepted = result == QDialog::Accepted;
            if (response.accepted)
                response.urls = dialog->chosenURLs();
            dialog->deleteLater();
            watch->stop();
            if (hostWindow)
                restoreHostWindowAfterPanelClose(hostWindow, savedPosition);
            completion(response);
        });

    if (!host) {
        qCInfo(openPanelLog) << "[OpenPanel]   kein Host-Fenster → runModal-Pfad";
        // open() would make it window-modal on nothing; shown this way it blocks the whole
        // application until answered, without a nested event loop.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        return;
    }

    startWatch(watch, dialog, host);
    qCInfo(openPanelLog).noquote() << QStringLiteral("[OpenPanel]   beginSheetModal(%1)... %2ms")
                                          .arg(QString::fromLatin1(host->metaObject()->className()))
                                          .arg(started.elapsed());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    qCInfo(openPanelLog).noquote()
        << QStringLiteral("[OpenPanel]   beginSheetModal returned: %1ms").arg(started.elapsed());
    // Whether the dialog really came up, for reports of panels that never showed.
    for (const int delay : {250, 500, 1000, 2000, 4000}) {
        QPointer<QWidget> watched(dialog);
        Clock::shared().schedule(seconds(delay / 1000.0), dialog, [watched, delay] {
            if (watched)
                qCInfo(openPanelLog).noquote() << QStringLiteral("[OpenPanel]   +%1ms: panel.isVisible=%2")
                                                      .arg(delay)
                                                      .arg(watched->isVisible() ? 1 : 0);
        });
    }
}

} // namespace

BorderWorkflowModel::OpenPanelRunner fileDialogOpenPanelRunner()
{
    auto watch = std::make_shared<OpenPanelWatch>();
    return [watch](const Request& request, std::function<void(const Response&)> completion) {
        runFileDialog(watch, request, std::move(completion));
    };
}

double shiftHostWindowToKeepPanelVisible(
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
