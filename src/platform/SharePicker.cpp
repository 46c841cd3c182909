#include "SharePicker.h"

#include "L10n.h"
#include "SharePickerDelegateBridge.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

std::optional<SharePicker::Environment>& testEnvironment()
{
    static std::optional<SharePicker::Environment> environment;
    return environment;
}

void showItemsOverDBus(const QString& fileUri, std::function<void(bool)> done)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    message << QStringList {fileUri} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        done(false);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [done = std::move(done)](QDBusPendingCallWatcher* call) {
            done(!call->isError());
            call->deleteLater();
        });
}

} // namespace

SharePicker::Environment SharePicker::systemEnvironment()
{
    Environment environment;
    environment.startProgram = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    environment.findProgram = [](const QString& program) { return QStandardPaths::findExecutable(program); };
    environment.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    environment.showItems = showItemsOverDBus;
    return environment;
}

const SharePicker::Environment& SharePicker::environment()
{
    static const Environment system = systemEnvironment();
    return testEnvironment() ? *testEnvironment() : system;
}

void SharePicker::setEnvironmentForTesting(std::optional<Environment> environment)
{
    testEnvironment() = std::move(environment);
}

bool SharePicker::isAvailable(Service service)
{
    if (service == Service::mail)
        return !environment().findProgram(QStringLiteral("xdg-email")).isEmpty();
    return true;
}

void SharePicker::perform(
    Service service, const QString& filePath, std::function<void(bool ok, const QString& error)> done)
{
    const Environment& desktop = environment();
    const QUrl fileUrl = QUrl::fromLocalFile(filePath);
    switch (service) {
    case Service::mail: {
        const QString program = desktop.findProgram(QStringLiteral("xdg-email"));
        if (program.isEmpty()) {
            done(false, QStringLiteral("xdg-email is not installed"));
            return;
        }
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

SharePicker::SharePicker(const QString& filePath, QWidget* parent)
    : QMenu(parent)
    , m_filePath(filePath)
{
    const struct
    {
        Service service;
        L10nKey title;
        const char* icon;
    } entries[] = {
        {Service::mail, L10nKey::shareMenuMail, "mail-message-new"},
        {Service::showInFileManager, L10nKey::shareMenuShowInFileManager, "system-file-manager"},
        {Service::openWithDefaultApplication, L10nKey::shareMenuOpenWithDefaultApplication, "document-open"},
    };
    for (const auto& entry : entries) {
        QAction* action = addAction(QIcon::fromTheme(QLatin1String(entry.icon)), L10n::t(entry.title));
        action->setData(int(entry.service));
        action->setEnabled(isAvailable(entry.service));
        const Service service = entry.service;
        connect(action, &QAction::triggered, this, [this, service] { choose(service); });
    }
    // A click on an entry hides the menu before the entry fires: decide only once the click is done.
    connect(this, &QMenu::aboutToHide, this,
        [this] { QTimer::singleShot(0, this, [this] { closedWithoutChoice(); }); });
}

QAction* SharePicker::actionFor(Service service) const
{
    for (QAction* action : actions()) {
        if (action->data().toInt() == int(service))
            return action;
    }
    return nullptr;
}

void SharePicker::showRelativeTo(QWidget* anchor, const QRect& rect)
{
    popup(anchor ? anchor->mapToGlobal(rect.bottomLeft()) : QCursor::pos());
}

void SharePicker::choose(Service service)
{
    if (m_answered)
        return;
    m_answered = true;
    if (m_delegate)
        m_delegate->sharingServicePickerDidChoose(true);
    QPointer<SharePickerDelegateBridge> delegate = m_delegate;
    perform(service, m_filePath, [delegate](bool ok, const QString& error) {
        if (!delegate)
            return;
        if (ok)
            delegate->sharingServiceDidShare();
        else
            delegate->sharingServiceDidFailToShare(error);
    });
    Q_EMIT finished(true);
    deleteLater();
}

void SharePicker::closedWithoutChoice()
{
    if (m_answered)
        return;
    m_answered = true;
    if (m_delegate)
        m_delegate->sharingServicePickerDidChoose(false);
    Q_EMIT finished(false);
    deleteLater();
}
