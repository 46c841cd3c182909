#pragma once
// What the share menu's entries do on this desktop: send a file by mail, show it in the file manager,
// or open it with the desktop's default application. No window of its own: the share menu offers
// these, and the model uses them directly where no menu is shown.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class ShareServices
{
    Q_GADGET
public:
    enum class Service { mail, showInFileManager, openWithDefaultApplication };
    Q_ENUM(Service)

    // How the services reach the desktop. Tests install their own to see the calls instead of
    // making them.
    struct Environment
    {
        // Starts a program with an argument list, never through a shell; false when it did not start.
        std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
        // The program's full path, or empty when it is not installed.
        std::function<QString(const QString& program)> findProgram;
        std::function<bool(const QUrl& url)> openUrl;
        // Asks the file manager to select the file; `done` receives whether it answered.
        std::function<void(const QString& fileUri, std::function<void(bool answered)> done)> showItems;
    };
    static Environment systemEnvironment();
    static const Environment& environment();
    // None returns to the system environment.
    static void setEnvironmentForTesting(std::optional<Environment> environment);

    static bool isAvailable(Service service);
    // Hands the file to the service; `done` runs on the main thread with the outcome.
    static void perform(
        Service service, const QString& filePath, std::function<void(bool ok, const QString& error)> done);
};
