#pragma once
// Named notifications between parts of the application that do not hold each other: the panel tells
// the tray controller its height, the model asks for the popover to open or close, and so on.

#include <QObject>
#include <QVariantMap>

#include <functional>

class NotificationHub : public QObject
{
    Q_OBJECT
public:
    static NotificationHub& shared();

    // Delivered at once, on the calling thread, to every subscriber of `name`.
    void post(const QString& name, const QVariantMap& userInfo = {});

    // The subscription ends when `context` is destroyed, or when the returned connection is disconnected.
    QMetaObject::Connection subscribe(
        const QString& name, QObject* context, std::function<void(const QVariantMap& userInfo)> handler);

Q_SIGNALS:
    void posted(const QString& name, const QVariantMap& userInfo);
};
