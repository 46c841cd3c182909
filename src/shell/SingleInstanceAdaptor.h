#pragma once
// org.freedesktop.Application on the session bus, served by the first instance: Open takes the files
// of a later launch, Activate brings the panel up, ActivateAction has no actions to run.

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class SingleInstance;

class SingleInstanceAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit SingleInstanceAdaptor(SingleInstance* instance);

    // The sender's process id from the platform data, when it gives one as a number.
    static std::optional<qint64> sourcePID(const QVariantMap& platformData);

public Q_SLOTS:
    // The message itself, last, is Qt's and not part of the interface: a late call is answered
    // with an error through it.
    void Activate(const QVariantMap& platformData, const QDBusMessage& message);
    void Open(const QStringList& uris, const QVariantMap& platformData, const QDBusMessage& message);
    void ActivateAction(
        const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

private:
    // A request whose caller has given up on it gets an error instead of being taken.
    bool refusedAsLate(const QVariantMap& platformData, const QDBusMessage& message);

    SingleInstance& m_instance;
};
