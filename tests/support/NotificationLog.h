#pragma once
// The named notifications a test watches, in the order they were posted, for as long as it lives.

#include <QList>
#include <QObject>
#include <QStringList>

#include <initializer_list>

class NotificationLog : public QObject
{
    Q_OBJECT
public:
    explicit NotificationLog(std::initializer_list<const char*> names, QObject* parent = nullptr);
    ~NotificationLog() override;

    QStringList& events() { return m_events; }

private:
    QStringList m_events;
    QList<QMetaObject::Connection> m_subscriptions;
};
