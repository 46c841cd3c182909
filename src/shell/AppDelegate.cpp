#include "AppDelegate.h"

#include "BorderWorkflowModel.h"

#include <QDir>
#include <QFileInfo>

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
    , m_model(std::make_unique<BorderWorkflowModel>())
{
}

AppDelegate::~AppDelegate() = default;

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
