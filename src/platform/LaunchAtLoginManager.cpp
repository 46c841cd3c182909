#include "LaunchAtLoginManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr char entryFileName[] = "org.tessaline.Tessaline.desktop";

// Inside double quotes the Exec value reserves `"`, `` ` ``, `$` and `\`; each is escaped with a
// backslash. "%" would start a field code, so it is doubled.
QString quotedArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// A desktop entry's string values are unescaped before the Exec value is split into arguments,
// so every backslash of the quoted form is written twice and control characters as escapes.
QString escapedStringValue(const QString& value)
{
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

QString LaunchAtLoginManager::entryPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return {};
    return config + QStringLiteral("/autostart/") + QLatin1String(entryFileName);
}

QString LaunchAtLoginManager::execLine(const QString& executable)
{
    return escapedStringValue(quotedArgument(executable)) + QLatin1Char(' ') + QLatin1String(autostartOption);
}

QByteArray LaunchAtLoginManager::entryContents(const QString& executable)
{
    const QString contents = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Tessaline\n"
                                            "Comment=Photo borders from the system tray\n"
                                            "Icon=org.tessaline.Tessaline\n"
                                            "Exec=%1\n"
                                            "Terminal=false\n"
                                            "X-GNOME-Autostart-enabled=true\n")
                                 .arg(execLine(executable));
    return contents.toUtf8();
}

std::optional<LaunchAtLoginManager::Error> LaunchAtLoginManager::setEnabled(bool enabled)
{
    const QString path = entryPath();
    if (path.isEmpty())
        return Error {Error::Kind::unsupported, {}};

    if (!enabled) {
        QFile entry(path);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return std::nullopt;
        if (!entry.remove())
            return Error {Error::Kind::failed, entry.errorString()};
        return std::nullopt;
    }

    const QString executable = QCoreApplication::applicationFilePath();
    if (executable.isEmpty())
        return Error {Error::Kind::unsupported, {}};
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return Error {Error::Kind::failed, QDir::toNativeSeparators(folder)};
    // A session manager may read the folder while we write: it must see the old entry or the new
    // one, never half of one.
    QSaveFile entry(path);
    if (!entry.open(QIODevice::WriteOnly) || entry.write(entryContents(executable)) < 0 || !entry.commit())
        return Error {Error::Kind::failed, entry.errorString()};
    return std::nullopt;
}
