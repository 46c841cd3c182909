// The wording of the notices about originals at the end of a run. These texts exist in German and
// English only.

#include "BorderWorkflowModel.h"
#include "L10n.h"

#include <QFileInfo>
#include <QStringList>

namespace {
// QUrl::path() hands back the decoded path, so a name with %20 in the URL is shown with a space. A
// path that ends in a slash has no last component and gives an empty string.
QString fileName(const QUrl& url)
{
    return QFileInfo(url.path()).fileName();
}

// The inner path() drops the file name and the outer fileName() keeps the last folder:
// /Photos/Trip/a.jpg becomes "Trip". For a file directly under the root the result is empty.
QString folderName(const QUrl& url)
{
    return QFileInfo(QFileInfo(url.path()).path()).fileName();
}

// Joins the names of the leading entries with commas. Only the first count entries are looked at,
// and unique drops repeats among them without reading further to fill the gap: with a count of 2,
// entries in folders A, A, B give just "A".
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

// Builds one section for each list that has entries, in a fixed order, and closes with the count
// of saved files. That last section is added unconditionally, so the message is never empty: with
// three empty lists and 5 processed files it is the single line "Done: 5 file(s) saved."
QString BorderWorkflowModel::processingNoticeMessage(qint64 processedCount,
    const QList<FallbackMove>& fallbackMoves, const QList<RetainedOriginal>& retainedOriginals,
    const QList<QUrl>& readOnlyOriginals)
{
    // Any language code other than "de" gets the English text.
    const bool german = L10n::currentLanguageCode() == QLatin1String("de");
    QStringList sections;

    if (!fallbackMoves.isEmpty()) {
        // Repeats are kept here, because two originals from different folders can share a file
        // name and both were moved.
        const QString examples = namesOfFirst(
            fallbackMoves, 3, [](const FallbackMove& move) { return fileName(move.sourceURL); }, false);
        // The folder comes from the URL the file was moved to, not from its source, so the user
        // reads where to look now. Moves out of one folder usually share a destination, hence the
        // unique names.
        const QString folders = namesOfFirst(
            fallbackMoves, 2, [](const FallbackMove& move) { return folderName(move.fallbackURL); }, true);
        QStringList lines;
        // The full number of moves, while the examples below stop at three names.
        const QString count = QString::number(fallbackMoves.size());
        lines.append(german ? count
                    + QStringLiteral(" Original(e) konnten auf diesem Ordner/Volume nicht in den Papierkorb "
                                     "gelegt werden.")
                            : count
                    + QStringLiteral(
                        " original file(s) could not be moved to the Trash for this folder or volume."));
        lines.append(german
                ? QStringLiteral(
                    "Quorvel hat sie stattdessen in „Quorvel Trash“ direkt neben den Originalen verschoben.")
                : QStringLiteral(
                    "Quorvel moved them into “Quorvel Trash” right next to the original files instead."));
        // The list has entries here, yet the joined text can still be empty when a URL yields no
        // name. The label is then left out instead of standing alone.
        if (!examples.isEmpty())
            lines.append((german ? QStringLiteral("Beispiele: ") : QStringLiteral("Examples: ")) + examples);
        if (!folders.isEmpty())
            lines.append((german ? QStringLiteral("Ordner: ") : QStringLiteral("Folders: ")) + folders);
        sections.append(lines.join(QLatin1Char('\n')));
    }

    if (!retainedOriginals.isEmpty()) {
        const QString examples = namesOfFirst(
            retainedOriginals, 3, [](const RetainedOriginal& entry) { return fileName(entry.sourceURL); },
            false);
        // The list is not empty in this branch, so first() is valid. Only this entry's two reasons
        // are printed; those of further entries, which may differ, do not appear.
        const RetainedOriginal& first = retainedOriginals.first();
        QStringList lines;
        const QString count = QString::number(retainedOriginals.size());
        lines.append(german ? count
                    + QStringLiteral(" Original(e) wurden nicht entfernt. Die exportierten Dateien wurden "
                                     "trotzdem erfolgreich gespeichert.")
                            : count
                    + QStringLiteral(" original file(s) were not removed. The exported files were still "
                                     "saved successfully."));
        lines.append(german ? QStringLiteral("Das passiert, wenn weder der normale Papierkorb noch „Quorvel "
                                             "Trash“ in diesem Ordner verfügbar oder beschreibbar war.")
                            : QStringLiteral("This happens when neither the normal Trash nor “Quorvel Trash” "
                                             "in that folder was available or writable."));
        if (!examples.isEmpty())
            lines.append((german ? QStringLiteral("Betroffen: ") : QStringLiteral("Affected: ")) + examples);
        // Both reasons are appended as they were stored in the entry; the choice of language here
        // covers only their labels.
        lines.append((german ? QStringLiteral("System-Papierkorb: ") : QStringLiteral("System Trash: "))
            + first.systemTrashReason);
        lines.append((german ? QStringLiteral("Fallback-Ordner: ") : QStringLiteral("Fallback folder: "))
            + first.fallbackReason);
        sections.append(lines.join(QLatin1Char('\n')));
    }

    if (!readOnlyOriginals.isEmpty()) {
        const QString examples = namesOfFirst(
            readOnlyOriginals, 3, [](const QUrl& url) { return fileName(url); }, false);
        const QString count = QString::number(readOnlyOriginals.size());
        QStringList lines;
        lines.append(german ? count
                    + QStringLiteral(" Original(e) sind schreibgeschützt und wurden nicht überschrieben. "
                                     "Für sie wurde keine Datei gespeichert.")
                            : count
                    + QStringLiteral(" original file(s) are write-protected and were not overwritten. No "
                                     "file was saved for them."));
        lines.append((german ? QStringLiteral("Betroffen: ") : QStringLiteral("Affected: ")) + examples);
        sections.append(lines.join(QLatin1Char('\n')));
    }

    // The notices are about originals; how many files were written belongs in the alert as well.
    const QString count = QString::number(processedCount);
    sections.append(german ? QStringLiteral("Fertig: ") + count + QStringLiteral(" Datei(en) gespeichert.")
                           : QStringLiteral("Done: ") + count + QStringLiteral(" file(s) saved."));
    // A blank line separates the sections, while the lines within a section are joined by a single
    // newline.
    return sections.join(QStringLiteral("\n\n"));
}
