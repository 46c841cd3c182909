#pragma once
// The login item: an XDG autostart entry that starts the application with "--autostart" when the
// user logs in. Main thread.

#include <QString>

#include <optional>

class LaunchAtLoginManager
{
public:
    // Why the entry could not be written or removed.
    struct Error
    {
        enum class Kind {
            unsupported, // no configuration folder or no known executable to start
            failed, // the file system refused; `detail` says how
        };
        Kind kind = Kind::failed;
        QString detail;
    };

    // The option the entry passes, by which a start at login is told from a start by the user.
    static constexpr char autostartOption[] = "--autostart";

    // Writes the entry for the running executable (true) or removes it (false); a missing entry
    // is already off. Returns the error when the file system refused.
    static std::optional<Error> setEnabled(bool enabled);

    // $XDG_CONFIG_HOME/autostart/org.tessaline.Tessaline.desktop (default ~/.config).
    static QString entryPath();
    // The whole entry for `executable`.
    static QByteArray entryContents(const QString& executable);
    // The Exec value that starts `executable` with the autostart option: the path quoted and
    // escaped as desktop entries require, so spaces, quotes, "$" or "%" in it stay part of it.
    static QString execLine(const QString& executable);
};
