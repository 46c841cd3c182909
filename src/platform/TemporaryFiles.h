#pragma once
// The application's private folder for short-lived copies of the user's photos (preview shares,
// Quick Look pictures, pasted images, clipboard exports): only the user can enter it, and every file
// in it is readable by the user alone.

#include <QString>

#include <chrono>

class TemporaryFiles
{
public:
    // The folder, created with mode 0700 on first use: under $XDG_RUNTIME_DIR when there is one
    // (private and cleared at logout), else a per-user folder in the temporary directory. A folder
    // that exists but belongs to someone else or is open to others is not used; an empty string
    // then says there is no safe place.
    static QString directory();

    // A fresh path "<prefix><UUID>.<extension>" in the folder (nothing is created), or empty.
    static QString makeFilePath(const QString& prefix, const QString& extension);
    // A fresh folder "<prefix><UUID>" (mode 0700) in the folder; empty when it cannot be made.
    static QString makeDirectory(const QString& prefix);
    // Makes a written file readable and writable by the user only.
    static bool restrictToOwner(const QString& path);

    // Removes files and folders of the folder not modified for longer than maxAge; run at start so
    // that copies left by a crash do not pile up.
    static void removeStaleEntries(std::chrono::seconds maxAge = std::chrono::hours(24));

    // Tests point the folder elsewhere; an empty path returns to the default.
    static void setDirectoryForTesting(const QString& path);
};
