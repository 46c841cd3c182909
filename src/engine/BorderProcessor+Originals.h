#pragma once
// The file operations around originals and outputs: claiming a name without replacing what holds
// it, replacing an original while keeping what makes it the user's file, and the trash with its
// fallback folder beside the originals.

#include "ProcessingNotice.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace BorderStages {

// Moves `from` to `to` unless something already has the name `to`. 0 on success, EEXIST when the
// name is taken, else the errno of the failure. Atomic where the file system allows
// (renameat2 RENAME_NOREPLACE, else a hard link); elsewhere the name is claimed with an exclusive
// create first, so two callers never get the same name.
int renameWithoutReplacing(const QString& from, const QString& to);

// The file a replace of `path` writes: the link's target when `path` is a symbolic link, so the link
// survives; `path` itself otherwise.
QString replacementTarget(const QString& path);

// Puts `replacement` in the place of `target` in one step, first giving it the target's permission
// bits (and owner, where allowed). False with the reason when it did not happen; `target` is then
// untouched.
bool replaceKeepingAttributes(const QString& replacement, const QString& target, QString* reason);

// The system trash (freedesktop, through GIO). False with the reason when it refused.
bool moveToSystemTrash(const QString& path, QString* reason);

// The first name free now for the source in `folder`: "<base>.<ext>", then "<base>-2.<ext>", ...
QUrl uniqueFallbackTrashDestination(const QUrl& source, const QString& folder);

// Into "Quorvel Trash" beside the source, under a free name, never replacing a file already there.
// The new place, or an empty URL with the reason.
QUrl moveOriginalToFallbackTrash(const QUrl& source, QString* reason);

// The system trash, else the fallback folder, else the original stays; the notices say which.
// Never fails.
QList<ProcessingNotice> trashOriginal(const QUrl& source);

} // namespace BorderStages
