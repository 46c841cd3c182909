/*
 * Carries out the share services through a replaceable set of functions that start programs, open
 * URLs and talk to the file manager over D-Bus. perform() picks the route for a service and
 * reports through its callback. Mail and the default application report before perform() returns,
 * while the file manager's answer can come later from the event loop. Each use goes through
 * environment(), so a test environment takes effect from the next call.
 */
#include "ShareServices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
std::optional<ShareServices::Environment>& testEnvironment()
{
    static std::optional<ShareServices::Environment> environment;
    return environment;
}

void showItemsOverDBus(const QString& fileUri, std::function<void(bool)> done)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    // The method takes a list of URIs and a startup id, which is left empty.
    message << QStringList {fileUri} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        done(false);
        return;
    }
    // The application owns the watcher until the reply arrives; the watcher then deletes itself
    // after passing on the result.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [done = std::move(done)](QDBusPendingCallWatcher* call) {
            done(!call->isError());
            call->deleteLater();
        });
}

} // namespace

ShareServices::Environment ShareServices::systemEnvironment()
{
    Environment environment;
    environment.startProgram = [](const QString& program, const QStringList& arguments) {
        // Detached, so the program can outlive this application; the result tells only whether it
        // started.
        return QProcess::startDetached(program, arguments);
    };
    environment.findProgram = [](const QString& program) { return QStandardPaths::findExecutable(program); };
    environment.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    environment.showItems = showItemsOverDBus;
    return environment;
}

const ShareServices::Environment& ShareServices::environment()
{
    static const Environment system = systemEnvironment();
    return testEnvironment() ? *testEnvironment() : system;
}

void ShareServices::setEnvironmentForTesting(std::optional<Environment> environment)
{
    testEnvironment() = std::move(environment);
}

bool ShareServices::isAvailable(Service service)
{
    // Mail depends on an external program; the other services have no such check and count as
    // available.
    if (service == Service::mail)
        return !environment().findProgram(QStringLiteral("xdg-email")).isEmpty();
    return true;
}

void ShareServices::perform(
    Service service, const QString& filePath, std::function<void(bool ok, const QString& error)> done)
{
    const Environment& desktop = environment();
    const QUrl fileUrl = QUrl::fromLocalFile(filePath);
    switch (service) {
    case Service::mail: {
        // Looked up again here, since perform() can be called without isAvailable() and the path
        // is needed anyway.
        const QString program = desktop.findProgram(QStringLiteral("xdg-email"));
        if (program.isEmpty()) {
            done(false, QStringLiteral("xdg-email is not installed"));
            return;
        }
        // Success means that the mail helper started, not that a message was sent.
        const bool started = desktop.startProgram(program, {QStringLiteral("--attach"), filePath});
        done(started, started ? QString() : QStringLiteral("xdg-email did not start"));
        return;
    }
    case Service::showInFileManager: {
        // Not every desktop runs a file manager that selects files; opening the folder still
        // shows the user where the copy lies.
        const QUrl folder = QUrl::fromLocalFile(QFileInfo(filePath).absolutePath());
        desktop.showItems(fileUrl.toString(QUrl::FullyEncoded), [folder, done](bool answered) {
            if (answered) {
                done(true, {});
                return;
            }
            // Asks for the environment anew instead of keeping a reference across the wait.
            const bool opened = environment().openUrl(folder);
            done(opened, opened ? QString() : QStringLiteral("no file manager"));
        });
        return;
    }
    case Service::openWithDefaultApplication: {
        const bool opened = desktop.openUrl(fileUrl);
        done(opened, opened ? QString() : QStringLiteral("no application for this file"));
        return;
    }
    }
}
