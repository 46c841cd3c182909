#pragma once
// Access to the files of one render, opened before the engine runs and closed after it. Linux has no
// sandbox to ask, so every access is granted and the operation simply runs; the routine keeps its
// shape so every render goes through one place, which logs what it touched. Any thread.

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <optional>
#include <utility>

class SecurityScopedAccess
{
public:
    // A bookmark is the absolute path of the file or folder; one that does not resolve falls back to
    // the plain URL. The destination is the output folder when there is one, else, when writing into
    // the source folder, the source's folder.
    SecurityScopedAccess(const QUrl& sourceURL, const std::optional<QByteArray>& sourceBookmark,
        const std::optional<QByteArray>& sameFolderBookmark, const std::optional<QUrl>& outputDirectory,
        bool writesIntoSourceFolder);
    SecurityScopedAccess(const SecurityScopedAccess&) = delete;
    SecurityScopedAccess& operator=(const SecurityScopedAccess&) = delete;

    // The standardized source, then the destination, each path once.
    const QList<QUrl>& accessedURLs() const { return m_accessed; }

private:
    QList<QUrl> m_accessed;
};

// Runs the operation with access to its files and returns its result; its error reaches the caller
// unchanged. The access lives exactly as long as the operation runs.
template <typename Operation>
auto withSecurityScopedProcessingAccess(const QUrl& sourceURL,
    const std::optional<QByteArray>& sourceBookmark, const std::optional<QByteArray>& sameFolderBookmark,
    const std::optional<QUrl>& outputDirectory, bool writesIntoSourceFolder, Operation&& operation)
{
    const SecurityScopedAccess access(
        sourceURL, sourceBookmark, sameFolderBookmark, outputDirectory, writesIntoSourceFolder);
    return std::forward<Operation>(operation)();
}
