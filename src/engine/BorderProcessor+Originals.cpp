#include "BorderProcessor+Originals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BorderStages {

namespace {

QString errnoText(int error)
{
    return qt_error_string(error);
}

// File systems without renameat2 flags or hard links (FAT, some network and FUSE mounts) answer
// with one of these; anything else is a real failure.
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EPERM
        || error == EMLINK;
}

QString fallbackFolderName()
{
    return QStringLiteral("Quorvel Trash");
}

} // namespace

int renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    if (error == EEXIST || !unsupported(error))
        return error;

    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return 0;
    }
    error = errno;
    if (error == EEXIST || !unsupported(error))
        return error;

    // Claim the name with an exclusive create, then move over our own placeholder.
    const int placeholder = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (placeholder < 0)
        return errno;
    ::close(placeholder);
    if (::rename(source.constData(), target.constData()) != 0) {
        error = errno;
        ::unlink(target.constData());
        return error;
    }
    return 0;
}

QString replacementTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? path : target;
}

bool replaceKeepingAttributes(const QString& replacement, const QString& target, QString* reason)
{
    const QByteArray from = QFile::encodeName(replacement);
    const QByteArray to = QFile::encodeName(target);
    struct stat original = {};
    if (::stat(to.constData(), &original) == 0) {
        // The new file is created with the process's umask; the user's file keeps its own mode.
        if (::chmod(from.constData(), original.st_mode & 07777) != 0) {
            *reason = errnoText(errno);
            return false;
        }
        // Only a privileged process may give the file away; otherwise it is ours already.
        if (::chown(from.constData(), original.st_uid, original.st_gid) != 0 && errno != EPERM) {
            *reason = errnoText(errno);
            return false;
        }
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        *reason = errnoText(errno);
        return false;
    }
    return true;
}

bool moveToSystemTrash(const QString& path, QString* reason)
{
    GFile* file = g_file_new_for_path(QFile::encodeName(path).constData());
    GError* error = nullptr;
    const bool trashed = g_file_trash(file, nullptr, &error);
    if (!trashed) {
        *reason = error ? QString::fromUtf8(error->message) : errnoText(EIO);
        g_clear_error(&error);
    }
    g_object_unref(file);
    return trashed;
}

QUrl uniqueFallbackTrashDestination(const QUrl& source, const QString& folder)
{
    const QFileInfo info(source.fileName());
    const QString base = info.completeBaseName();
    const QString ext = info.suffix();
    const QDir dir(folder);
    for (int counter = 1;; ++counter) {
        QString name = counter == 1 ? base : base + QLatin1Char('-') + QString::number(counter);
        if (!ext.isEmpty())
            name += QLatin1Char('.') + ext;
        const QFileInfo candidate(dir.filePath(name));
        if (!candidate.exists() && !candidate.isSymLink())
            return QUrl::fromLocalFile(candidate.filePath());
    }
}

QUrl moveOriginalToFallbackTrash(const QUrl& source, QString* reason)
{
    const QString sourcePath = source.toLocalFile();
    const QString folder = QDir(QFileInfo(sourcePath).absolutePath()).filePath(fallbackFolderName());
    const QByteArray folderName = QFile::encodeName(folder);
    if (::mkdir(folderName.constData(), 0777) != 0 && errno != EEXIST) {
        *reason = errnoText(errno);
        return {};
    }
    struct stat folderStat = {};
    if (::stat(folderName.constData(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) {
        *reason = errnoText(ENOTDIR);
        return {};
    }

    // The free name is only a first guess: another worker may trash a file of the same name at
    // the same moment, so the move itself refuses to replace and we go on counting.
    QUrl destination = uniqueFallbackTrashDestination(source, folder);
    const QFileInfo info(source.fileName());
    for (int counter = 2;; ++counter) {
        const int error = renameWithoutReplacing(sourcePath, destination.toLocalFile());
        if (error == 0)
            return destination;
        if (error != EEXIST) {
            *reason = errnoText(error);
            return {};
        }
        QString name = info.completeBaseName() + QLatin1Char('-') + QString::number(counter);
        if (!info.suffix().isEmpty())
            name += QLatin1Char('.') + info.suffix();
        destination = QUrl::fromLocalFile(QDir(folder).filePath(name));
    }
}

QList<ProcessingNotice> trashOriginal(const QUrl& source)
{
    QString systemReason;
    if (moveToSystemTrash(source.toLocalFile(), &systemReason))
        return {};
    QString fallbackReason;
    const QUrl fallback = moveOriginalToFallbackTrash(source, &fallbackReason);
    if (!fallback.isEmpty())
        return {ProcessingNotice::movedToFallbackTrash(source, fallback)};
    return {ProcessingNotice::retainedAfterExport(source, systemReason, fallbackReason)};
}

} // namespace BorderStages
