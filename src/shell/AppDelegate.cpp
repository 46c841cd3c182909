#include "AppDelegate.h"

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "FileDialogOpenPanelRunner.h"
#include "ImageInputResolver.h"
#include "L10n.h"
#include "LaunchAtLoginManager.h"
#include "MessageBoxAlertPresenter.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "OutputActions.h"
#include "PanelWindows.h"
#include "PrintDialogPrintPresenter.h"
#include "QuickLookWindowPresenter.h"
#include "ShareMenuPresenter.h"
#include "StatusBarController.h"
#include "TemporaryFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QWidget>

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
    , m_model(std::make_unique<BorderWorkflowModel>())
{
    m_model->setAlertPresenter(messageBoxAlertPresenter());
    m_model->setOpenPanelRunner(fileDialogOpenPanelRunner());
    m_model->outputActions().setPrintPresenter(printDialogPrintPresenter());
    m_model->outputActions().setSharePickerPresenter(shareMenuPresenter());
    m_model->outputActions().setQuickLookPresenter(quickLookWindowPresenter());
    // Copies that a crash or a kill left behind; the folder is the user's own, so a slow disk must
    // not hold up the start.
    runInBackground(*QThreadPool::globalInstance(), TaskPriority::background,
        [] { TemporaryFiles::removeStaleEntries(); });
}

AppDelegate::~AppDelegate() = default;

QList<QUrl> AppDelegate::parseCommandLineInputURLs(const QStringList& arguments)
{
    QList<QUrl> urls;
    bool optionsEnded = false;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.isEmpty())
            continue;
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString path = argument;
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
            path.replace(0, 1, QDir::homePath());
        // Made absolute here rather than by QFileInfo, which takes a name starting with ':' for
        // one of the application's own resources.
        if (!path.startsWith(QLatin1Char('/')))
            path = QDir::currentPath() + QLatin1Char('/') + path;
        const QFileInfo info(path);
        // A file may well be called "-rf.jpg": what names an existing file is never an option.
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && !info.exists())
            continue; // options are the shell's own
        // Cleaned, so a path starting with "//" does not become a URL naming a host.
        urls.append(QUrl::fromLocalFile(QDir::cleanPath(info.absoluteFilePath())));
    }
    return urls;
}

bool AppDelegate::hasAutostartOption(const QStringList& arguments)
{
    return arguments.mid(1).contains(QLatin1String(LaunchAtLoginManager::autostartOption));
}

void AppDelegate::applicationDidFinishLaunching(const QList<QUrl>& commandLineURLs, bool startedByLoginItem)
{
    queueInputURLs(commandLineURLs);
    // The files go to the model first: their batch starts on its own threads while the tray, the
    // panel and their prewarms are built, and before the login item is touched.
    processPendingInputURLs();
    if (m_createsStatusBarController)
        m_statusBarController = std::make_unique<StatusBarController>(*m_model);
    connectLastWindowQuit();
    // A start by the login item stays in the tray; a start by the user shows the panel.
    performStartupNudge(startedByLoginItem && m_model->settings().launchAtLogin());

    QPointer<AppDelegate> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_model->applyLaunchAtLoginPreferenceOnStartup();
        },
        Qt::QueuedConnection);
}

void AppDelegate::handleInputHandoff(const SingleInstance::Request& request)
{
    if (request.files.isEmpty()) {
        if (m_openPanel)
            m_openPanel();
        else
            NotificationHub::shared().post(QLatin1String(Notifications::requestOpenPopover));
        return;
    }
    queueInputURLs(request.files);
    processPendingInputURLs();
}

void AppDelegate::queueInputURLs(const QList<QUrl>& urls)
{
    const QList<QUrl> sanitized = ImageInputResolver().sanitizeInputURLs(urls);
    QSet<QString> pendingPaths;
    for (const QUrl& url : std::as_const(m_pendingInputURLs))
        pendingPaths.insert(url.toLocalFile());
    // The set stays as it was: a path named twice in one request is queued twice, and the model's
    // resolver takes it once.
    for (const QUrl& url : sanitized) {
        if (!pendingPaths.contains(url.toLocalFile()))
            m_pendingInputURLs.append(url);
    }
}

void AppDelegate::processPendingInputURLs()
{
    if (m_pendingInputURLs.isEmpty())
        return;
    const QList<QUrl> urls = std::exchange(m_pendingInputURLs, {});
    m_model->batchQueue().processInputURLs(urls, BatchQueue::InputProcessingTrigger::external);
}

void AppDelegate::performStartupNudge(bool isAutoLaunchAtLogin)
{
    if (m_startupNudge) {
        m_startupNudge(isAutoLaunchAtLogin);
        return;
    }
    if (m_statusBarController)
        m_statusBarController->panelWindows().performStartupNudgeIfNeeded(isAutoLaunchAtLogin);
}

void AppDelegate::connectLastWindowQuit()
{
    if (!m_statusBarController)
        return;
    connect(&m_statusBarController->panelWindows(), &PanelWindows::lastWindowCloseRequested, this,
        &AppDelegate::quitFromLastWindow);
    // Queued: a batch waiting behind the one that ended starts in the same turn.
    connect(&m_model->batchQueue(), &BatchQueue::isProcessingChanged, this,
        &AppDelegate::quitAfterBatchIfDone, Qt::QueuedConnection);
}

void AppDelegate::quitFromLastWindow()
{
    if (!m_model->batchQueue().isProcessing()) {
        quit();
        return;
    }
    BorderWorkflowModel::Alert alert;
    alert.style = BorderWorkflowModel::Alert::Style::warning;
    alert.messageText = L10n::t(L10nKey::quitAfterBatchTitle);
    alert.informativeText = L10n::t(L10nKey::quitAfterBatchBody);
    alert.buttonTitles = {L10n::t(L10nKey::quitAfterBatchConfirm), L10n::t(L10nKey::cancelAction)};
    const int answer
        = m_quitQuestionPresenter ? m_quitQuestionPresenter(alert) : messageBoxAlertPresenter()(alert);
    if (answer != 0)
        return;
    m_quitsAfterBatch = true;
    if (m_statusBarController)
        m_statusBarController->panelWindows().closeDetachedWindow();
    quitAfterBatchIfDone();
}

void AppDelegate::quitAfterBatchIfDone()
{
    if (!m_quitsAfterBatch || m_model->batchQueue().isProcessing())
        return;
    // A later launch brought the window back: the user stays.
    if (m_statusBarController && m_statusBarController->panelWindows().isDetachedWindowVisible()) {
        m_quitsAfterBatch = false;
        return;
    }
    // The batch's closing alert (its notices, its errors) is read before the application goes.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        connect(modal, &QObject::destroyed, this, &AppDelegate::quitAfterBatchIfDone,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    m_quitsAfterBatch = false;
    quit();
}

void AppDelegate::quit()
{
    // The user has decided: closing the windows again would only ask the same question.
    if (m_quit)
        m_quit();
    else
        QCoreApplication::exit(0);
}
