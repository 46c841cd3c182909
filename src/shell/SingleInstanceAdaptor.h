#pragma once
// org.freedesktop.Application on the session bus, served by the first instance: Open takes the files
// of a later launch, Activate brings the panel up, ActivateAction has no actions to run.

#include <QDBusAbstractAdaptor>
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
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(
        const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

private:
    SingleInstance& m_instance;
};
