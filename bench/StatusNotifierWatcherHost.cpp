/*
 * Serves the StatusNotifierWatcher side of the tray protocol on the bus connection it is given.
 * Once serve() has succeeded, icons register over D-Bus and their bus names collect in m_items.
 * activateFirstItem() then calls back to the earliest of those names.
 */
#include "StatusNotifierWatcherHost.h"

#include <QDBusMessage>

namespace {
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
} // namespace

StatusNotifierWatcherHost::StatusNotifierWatcherHost(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
}

bool StatusNotifierWatcherHost::serve()
{
    // The object is exported before the name is claimed, so a client that sees the name appear can
    // call it at once.
    return m_bus.registerObject(watcherPath, this,
               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                   | QDBusConnection::ExportAllProperties)
        && m_bus.registerService(watcherService);
}

void StatusNotifierWatcherHost::RegisterStatusNotifierItem(const QString& service)
{
    // An icon names its bus name, or (some toolkits) only its object path on the caller's name.
    const QString name = service.startsWith(QLatin1Char('/')) ? QString() : service;
    // A repeated name is neither stored nor announced again, so entries stay unique.
    if (!name.isEmpty() && !m_items.contains(name)) {
        m_items.append(name);
        Q_EMIT StatusNotifierItemRegistered(name);
    }
}

void StatusNotifierWatcherHost::RegisterStatusNotifierHost(const QString&)
{
    Q_EMIT StatusNotifierHostRegistered();
}

bool StatusNotifierWatcherHost::activateFirstItem()
{
    if (m_items.isEmpty())
        return false;
    QDBusMessage click = QDBusMessage::createMethodCall(
        m_items.first(), itemPath, itemInterface, QStringLiteral("Activate"));
    // Activate takes two 32-bit integers, the click's screen x and y.
    click << 0 << 0;
    // Blocks for up to 5 s; an error reply or a time-out gives false.
    return m_bus.call(click, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}
