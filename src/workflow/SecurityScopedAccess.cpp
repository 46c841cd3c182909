#include "SecurityScopedAccess.h"

#include <QDir>
#include <QLoggingCategory>

namespace {

// Info and above by default: one line per file and folder of every render would flood a batch.
Q_LOGGING_CATEGORY(sandboxLog, "tessaline.sandbox", QtInfoMsg)

QUrl standardized(const QUrl& url)
{
    return url.adjusted(QUrl::NormalizePathSegments);
}

QUrl resolvedBookmark(const std::optional<QByteArray>& bookmark, const QUrl& fallback)
{
    if (bookmark) {
        const QString path = QString::fromUtf8(*bookmark);
        if (QDir::isAbsolutePath(path))
            return standardized(QUrl::fromLocalFile(path));
    }
    return standardized(fallback);
}

} // namespace

SecurityScopedAccess::SecurityScopedAccess(const QUrl& sourceURL,
    const std::optional<QByteArray>& sourceBookmark, const std::optional<QByteArray>& sameFolderBookmark,
    const std::optional<QUrl>& outputDirectory, bool writesIntoSourceFolder)
{
    QList<QUrl> candidates {resolvedBookmark(sourceBookmark, sourceURL)};
    if (outputDirectory) {
        candidates.append(standardized(*outputDirectory));
    } else if (writesIntoSourceFolder) {
        const QUrl folder = standardized(sourceURL).adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
        candidates.append(resolvedBookmark(sameFolderBookmark, folder));
    }
    QStringList seenPaths;
    for (const QUrl& candidate : std::as_const(candidates)) {
        const QString path = candidate.path();
        if (seenPaths.contains(path))
            continue;
        seenPaths.append(path);
        // Nothing can refuse access here; the file system answers for itself when the engine runs.
        m_accessed.append(candidate);
        qCDebug(sandboxLog).noquote() << "[Sandbox] startAccess OK:" << path;
    }
}
