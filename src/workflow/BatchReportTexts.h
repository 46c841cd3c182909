#pragma once
// The texts that report a run to the user: what happened to originals, the files that could not be
// rendered, and the inputs left out. Plain functions of what they report, in the interface
// language.

#include "BatchQueue.h"
#include "L10nKey.h"

#include <QList>
#include <QString>
#include <QUrl>

// The text of the alert that reports what happened to originals at the end of a run.
// `readOnlyOriginals` are the write-protected originals that overwrite left alone.
QString processingNoticeMessage(qint64 processedCount, const QList<BatchQueue::FallbackMove>& fallbackMoves,
    const QList<BatchQueue::RetainedOriginal>& retainedOriginals, const QList<QUrl>& readOnlyOriginals = {});
// The text of the alert that names the files a run could not render, followed by the notices.
QString processingErrorMessage(qint64 processedCount, const QList<BatchQueue::ProcessingError>& errors,
    const QList<QUrl>& unstarted, const QList<BatchQueue::FallbackMove>& fallbackMoves,
    const QList<BatchQueue::RetainedOriginal>& retainedOriginals, const QList<QUrl>& readOnlyOriginals = {});
// The count of the files and their first names, in `format` (%1 the count, %2 the names).
QString fileCountAndNamesText(L10nKey format, const QList<QUrl>& files);
// The status naming the inputs left out (names not valid UTF-8, files that are not images), or
// empty when none were.
QString skippedInputsText(const QList<QUrl>& unreadable, const QList<QUrl>& notImages);
