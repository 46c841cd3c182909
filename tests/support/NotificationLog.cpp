/*
 * Subscribes one closure per watched name, each appending its own name to a shared list when the
 * hub calls it.
 */
#include "NotificationLog.h"

#include "NotificationHub.h"

NotificationLog::NotificationLog(std::initializer_list<const char*> names, QObject* parent)
    : QObject(parent)
{
    for (const char* name : names) {
        const QString event = QString::fromLatin1(name);
        m_subscriptions.append(NotificationHub::shared().subscribe(
            event, this, [this, event](const QVariantMap&) { m_events.append(event); }));
    }
}

NotificationLog::~NotificationLog()
{
    // The closures write to m_events, which is destroyed before QObject's own destructor would
    // drop the connections.
    for (const QMetaObject::Connection& connection : std::as_const(m_subscriptions))
        QObject::disconnect(connection);
}
