// The wording of the notices about originals at the end of a run, in the interface language.

#include "BorderWorkflowModel.h"
#include "L10n.h"

#include <QFileInfo>
#include <QStringList>

namespace {
QString fileName(const QUrl& url)
{
    return QFileInfo(url.path()).fileName();
}

QString folderName(const QUrl& url)
{
    return QFileInfo(QFileInfo(url.path()).path()).fileName();
}

template <typename Entry, typename Name>
QString namesOfFirst(const QList<Entry>& entries, qsizetype count, Name name, bool unique)
{
    QStringList names;
    for (qsizetype i = 0; i < std::min(count, entries.size()); ++i) {
        const QString n = name(entries.at(i));
        if (!unique || !names.contains(n))
            names.append(n);
    }
    return names.join(QStringLiteral(", "));
}
} // namespace

QString BorderWorkflowModel::processingNoticeMessage(qint64 processedCount,
    const QList<FallbackMove>& fallbackMoves, const QList<RetainedOriginal>& retainedOriginals,
    const QList<QUrl>& readOnlyOriginals)
{
    QStringList sections;

    if (!fallbackMoves.isEmpty()) {
        const QString examples = namesOfFirst(
            fallbackMoves, 3, [](const FallbackMove& move) { return fileName(move.sourceURL); }, false);
        const QString folders = namesOfFirst(
            fallbackMoves, 2, [](const FallbackMove& move) { return folderName(move.fallbackURL); }, true);
        QStringList lines;
        lines.append(L10n::tf(L10nKey::batchNoticeFallbackFmt, fallbackMoves.size()));
        lines.append(L10n::t(L10nKey::batchNoticeFallbackMoved));
        if (!examples.isEmpty())
            lines.append(L10n::tf(L10nKey::batchNoticeExamplesFmt, examples));
        if (!folders.isEmpty())
            lines.append(L10n::tf(L10nKey::batchNoticeFoldersFmt, folders));
        sections.append(lines.join(QLatin1Char('\n')));
    }

    if (!retainedOriginals.isEmpty()) {
        const QString examples = namesOfFirst(
            retainedOriginals, 3, [](const RetainedOriginal& entry) { return fileName(entry.sourceURL); },
            false);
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
    return sections.join(QStringLiteral("\n\n"));
}
