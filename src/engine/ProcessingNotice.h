#pragma once
// A non-fatal outcome about an original, reported to the user after the run.

#include <QString>
#include <QUrl>

struct ProcessingNotice
{
    enum class Kind {
        // The system trash refused the original; it now lies in the fallback folder at fallbackURL.
        originalMovedToFallbackTrash,
        // Neither the trash nor the fallback folder took the original; it stays where it was.
        originalRetainedAfterExport,
        // Overwrite was asked for, but the original is write-protected: it was left as it was and
        // nothing was written for it.
        originalReadOnlyKept,
    };

    Kind kind = Kind::originalMovedToFallbackTrash;
    QUrl sourceURL;
    QUrl fallbackURL; // originalMovedToFallbackTrash
    QString systemTrashReason; // originalRetainedAfterExport
    QString fallbackReason; // originalRetainedAfterExport

    static ProcessingNotice movedToFallbackTrash(const QUrl& source, const QUrl& fallback)
    {
        return {Kind::originalMovedToFallbackTrash, source, fallback, {}, {}};
    }
    static ProcessingNotice retainedAfterExport(
        const QUrl& source, const QString& systemTrashReason, const QString& fallbackReason)
    {
        return {Kind::originalRetainedAfterExport, source, {}, systemTrashReason, fallbackReason};
    }
    static ProcessingNotice readOnlyOriginalKept(const QUrl& source)
    {
        return {Kind::originalReadOnlyKept, source, {}, {}, {}};
    }

    friend bool operator==(const ProcessingNotice&, const ProcessingNotice&) = default;
};

// The result of a run: one output per input written, in input order (an original left alone for
// its write protection has none), and the notices of all files.
struct ProcessingReport
{
    QList<QUrl> outputs;
    QList<ProcessingNotice> notices;
};
