#include "AppDelegate.h"

#include "BorderWorkflowModel.h"
#include "MessageBoxAlertPresenter.h"
#include "TemporaryFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QUrl>

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
    , m_model(std::make_unique<BorderWorkflowModel>())
{
    m_model->setAlertPresenter(messageBoxAlertPresenter());
    // Copies that a crash or a kill left behind; the folder is the user's own, so a slow disk must
    // not hold up the start.
    QThreadPool::globalInstance()->start([] { TemporaryFiles::removeStaleEntries(); });
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::processQueuedPaths()
{
    if (m_queuedPaths.isEmpty())
        return;
    QList<QUrl> urls;
    for (const QString& path : std::as_const(m_queuedPaths))
        urls.append(QUrl::fromLocalFile(path));
    m_queuedPaths.clear();
    m_model->processInputURLs(urls, BorderWorkflowModel::InputProcessingTrigger::external);
}

void AppDelegate::queueLaunchPaths(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-')))
            continue; // options are the shell's own
        QString path = argument;
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
            path.replace(0, 1, QDir::homePath());
        m_queuedPaths.append(QFileInfo(path).absoluteFilePath());
    }
}
