// The wording of a run's report: the notices about originals at its end, the files it could not
// render and the inputs left out, in the interface language.

#include "BatchReportTexts.h"

#include "L10n.h"

#include <QFileInfo>
#include <QStringList>

namespace {
// Takes the name from the decoded path, so percent escapes in the URL do not reach the report. A
// path that ends in a slash gives an empty name.
QString fileName(const QUrl& url)
{
    return QFileInfo(url.path()).fileName();
}

// Strips the file name first, then keeps the last part of what remains: /a/b/c.jpg gives /a/b,
// then "b". A file directly under the root gives an empty string.
QString folderName(const QUrl& url)
{
    return QFileInfo(QFileInfo(url.path()).path()).fileName();
}

// `name` turns an entry into its text, so one loop serves moves, retained originals and plain
// URLs.
template <typename Entry, typename Name>
QString namesOfFirst(const QList<Entry>& entries, qsizetype count, Name name, bool unique)
{
    QStringList names;
    // `count` limits the entries looked at, not the names returned. With count 2 and unique set,
    // folders A, A, B give just "A", as the third entry is never reached.
    for (qsizetype i = 0; i < std::min(count, entries.size()); ++i) {
        const QString n = name(entries.at(i));
        if (!unique || !names.contains(n))
            names.append(n);
    }
    return names.join(QStringLiteral(", "));
}
} // namespace

using FallbackMove = BatchQueue::FallbackMove;
using RetainedOriginal = BatchQueue::RetainedOriginal;
using ProcessingError = BatchQueue::ProcessingError;

// Builds one section per non-empty list, in a fixed order, and closes with the processed count.
// With three empty lists the text is that closing line alone.
QString processingNoticeMessage(qint64 processedCount, const QList<FallbackMove>& fallbackMoves,
    const QList<RetainedOriginal>& retainedOriginals, const QList<QUrl>& readOnlyOriginals)
{
    QStringList sections;

    if (!fallbackMoves.isEmpty()) {
        const QString examples = namesOfFirst(
            fallbackMoves, 3, [](const FallbackMove& move) { return fileName(move.sourceURL); }, false);
        // Several originals often land in one folder, so repeats are dropped here, while the file
        // names above keep theirs: equal names from different folders are different files.
        const QString folders = namesOfFirst(
            fallbackMoves, 2, [](const FallbackMove& move) { return folderName(move.fallbackURL); }, true);
        QStringList lines;
        lines.append(L10n::tf(L10nKey::batchNoticeFallbackFmt, fallbackMoves.size()));
        lines.append(L10n::t(L10nKey::batchNoticeFallbackMoved));
        if (!examples.isEmpty())
            lines.append(L10n::tf(L10nKey::batchNoticeExamplesFmt, examples));
        // The folder name is empty when the file lies directly under the root; the line is then
        // left out rather than shown without a name.
        if (!folders.isEmpty())
            lines.append(L10n::tf(L10nKey::batchNoticeFoldersFmt, folders));
        sections.append(lines.join(QLatin1Char('\n')));
    }

    if (!retainedOriginals.isEmpty()) {
        const QString examples = namesOfFirst(
            retainedOriginals, 3, [](const RetainedOriginal& entry) { return fileName(entry.sourceURL); },
            false);
        // Safe to take only inside the non-empty check. Its two reasons stand for the whole group;
        // the reasons of later entries are not shown.
        const RetainedOriginal& first = retainedOriginals.first();
        QStringList lines;
        lines.append(L10n::tf(L10nKey::batchNoticeRetainedFmt, retainedOriginals.size()));
        lines.append(L10n::t(L10nKey::batchNoticeRetainedWhy));
        if (!examples.isEmpty())
            lines.append(L10n::tf(L10nKey::batchNoticeAffectedFmt, examples));
        lines.append(L10n::tf(L10nKey::batchNoticeSystemTrashFmt, first.systemTrashReason));
        lines.append(L10n::tf(L10nKey::batchNoticeFallbackFolderFmt, first.fallbackReason));
        sections.append(lines.join(QLatin1Char('\n')));
    }

    if (!readOnlyOriginals.isEmpty()) {
        const QString examples = namesOfFirst(
            readOnlyOriginals, 3, [](const QUrl& url) { return fileName(url); }, false);
        QStringList lines;
        lines.append(L10n::tf(L10nKey::batchNoticeReadOnlyFmt, readOnlyOriginals.size()));
        lines.append(L10n::tf(L10nKey::batchNoticeAffectedFmt, examples));
        sections.append(lines.join(QLatin1Char('\n')));
    }

    // The notices are about originals; how many files were written belongs in the alert as well.
    sections.append(L10n::tf(L10nKey::batchNoticeDoneFmt, processedCount));
    // Blank lines separate the sections; the lines within one are joined by single breaks.
    return sections.join(QStringLiteral("\n\n"));
}

QString fileCountAndNamesText(L10nKey format, const QList<QUrl>& files)
{
    // A stopped batch of hundreds would fill the screen: the first few names, then a count.
    constexpr qsizetype namedFiles = 3;
    QStringList names;
    for (qsizetype i = 0; i < std::min(namedFiles, files.size()); ++i)
        names.append(fileName(files.at(i)));
    QString list = names.join(QStringLiteral(", "));
    // Five files give three names and a remainder of 2; exactly three give the names alone. The
    // count passed to `format` below is still the full 5.
    if (files.size() > namedFiles)
        list = L10n::tf(L10nKey::namesAndMoreFmt, list, files.size() - namedFiles);
    return L10n::tf(format, files.size(), list);
}

QString processingErrorMessage(qint64 processedCount, const QList<ProcessingError>& errors,
    const QList<QUrl>& unstarted, const QList<FallbackMove>& fallbackMoves,
    const QList<RetainedOriginal>& retainedOriginals, const QList<QUrl>& readOnlyOriginals)
{
    QStringList lines;
    lines.append(L10n::tf(L10nKey::batchAlertFailedFilesFmt, errors.size()));
    for (const ProcessingError& error : errors) {
        const QString name = fileName(error.sourceURL);
        // An error without a file name shows its message alone, without a leading colon. Unlike
        // the other lists, errors are all listed, with no limit.
        lines.append(name.isEmpty() ? error.message : name + QStringLiteral(": ") + error.message);
    }
    if (!unstarted.isEmpty())
        lines.append(fileCountAndNamesText(L10nKey::alertNotProcessedFmt, unstarted));
    // What became of the originals of the files that were written, and how many were saved.
    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
        + processingNoticeMessage(processedCount, fallbackMoves, retainedOriginals, readOnlyOriginals);
}

QString skippedInputsText(const QList<QUrl>& unreadable, const QList<QUrl>& notImages)
{
    QStringList parts;
    if (!unreadable.isEmpty())
        parts.append(fileCountAndNamesText(L10nKey::statusUnreadableNamesFmt, unreadable));
    if (!notImages.isEmpty())
        parts.append(fileCountAndNamesText(L10nKey::statusNotImagesFmt, notImages));
    // With both lists empty the join yields an empty string, and the separator appears only
    // between two parts.
    return parts.join(QStringLiteral(" · "));
}
