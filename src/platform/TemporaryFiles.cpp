/*
 * Keeps short-lived files in one directory that belongs to the current user, and sweeps out old
 * ones. directory() picks the place and checks or creates it again on each call; the functions
 * that build paths or sweep start there and give up when it returns an empty string. The mutex
 * covers the test override and is held until the folder check is done.
 */
#include "TemporaryFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QMutex& directoryMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& testDirectory()
{
    static QString path;
    return path;
}

QString defaultParent()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The variable can outlive the folder it names, so it counts only while that folder exists.
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/tessaline");
    return QDir::tempPath() + QStringLiteral("/tessaline-") + QString::number(getuid());
}

// Creates the folder owner-only, or accepts an existing one only when it is a real folder of ours
// that nobody else can enter (another user could have planted it in a shared /tmp).
bool ensurePrivateDirectory(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // An existing entry is no failure yet: the checks below decide whether it can be used.
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    // lstat does not follow links, so a symbolic link at this path fails the directory test even
    // when it leads to a folder of ours.
    if (lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    // A folder of ours with mode 0755 has 0055 left under the mask and is tightened to 0700; it is
    // refused only when that fails.
    if ((info.st_mode & 0077) != 0 && chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

QString TemporaryFiles::directory()
{
    QMutexLocker lock(&directoryMutex());
    const QString path = testDirectory().isEmpty() ? defaultParent() : testDirectory();
    return ensurePrivateDirectory(path) ? path : QString();
}

QString TemporaryFiles::makeFilePath(const QString& prefix, const QString& extension)
{
    const QString folder = directory();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + prefix + uuidText() + QLatin1Char('.') + extension;
}

QString TemporaryFiles::makeDirectory(const QString& prefix)
{
    const QString folder = directory();
    if (folder.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + prefix + uuidText();
    // mkdir fails on a name already taken, so a returned folder is new and empty.
    if (mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        return {};
    return path;
}

bool TemporaryFiles::restrictToOwner(const QString& path)
{
    return chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

void TemporaryFiles::removeStaleEntries(std::chrono::seconds maxAge)
{
    const QString folder = directory();
    if (folder.isEmpty())
        return;
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-qint64(maxAge.count()));
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.lastModified().toUTC() >= limit)
            continue;
        // isDir() follows links, hence the second test: a link to a folder is removed itself, and
        // the contents of its target stay.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

void TemporaryFiles::setDirectoryForTesting(const QString& path)
{
    QMutexLocker lock(&directoryMutex());
    testDirectory() = path;
}
