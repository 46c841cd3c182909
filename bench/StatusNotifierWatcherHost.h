#pragma once
// A system tray as the desktop's panel offers it on the session bus: the StatusNotifierWatcher that
// tray icons register with, and a host that clicks them. The idle bench runs the application on a
// private bus with this tray, so the panel opens and closes by the tray's own activation.

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class StatusNotifierWatcherHost : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredStatusNotifierItems)

public:
    explicit StatusNotifierWatcherHost(const QDBusConnection& bus, QObject* parent = nullptr);

    // Owns the watcher's name on the bus and serves it; false when the bus refuses.
    bool serve();

    bool isStatusNotifierHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList registeredStatusNotifierItems() const { return m_items; }

    // A left click on the first registered icon, as the tray reports it to the icon's owner.
    bool activateFirstItem();

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QDBusConnection m_bus;
    QStringList m_items;
};
