/*
 * Sends all notifications through one signal, with each subscription filtering for its own name,
 * so every post runs every subscriber's lambda.
 */
#include "NotificationHub.h"

NotificationHub& NotificationHub::shared()
{
    static NotificationHub hub;
    return hub;
}

void NotificationHub::post(const QString& name, const QVariantMap& userInfo)
{
    Q_EMIT posted(name, userInfo);
}

QMetaObject::Connection NotificationHub::subscribe(
    const QString& name, QObject* context, std::function<void(const QVariantMap&)> handler)
{
    return connect(this, &NotificationHub::posted, context,
        [name, handler = std::move(handler)](const QString& posted, const QVariantMap& userInfo) {
            // The match is exact and case-sensitive.
            if (posted == name)
                handler(userInfo);
        });
}
