#include "SingleInstanceAdaptor.h"

#include "SingleInstance.h"

SingleInstanceAdaptor::SingleInstanceAdaptor(SingleInstance* instance)
    : QDBusAbstractAdaptor(instance)
    , m_instance(*instance)
{
}

std::optional<qint64> SingleInstanceAdaptor::sourcePID(const QVariantMap& platformData)
{
    const QVariant value = platformData.value(QStringLiteral("sourcePID"));
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

void SingleInstanceAdaptor::Activate(const QVariantMap& platformData)
{
    m_instance.receive({}, sourcePID(platformData));
}

void SingleInstanceAdaptor::Open(const QStringList& uris, const QVariantMap& platformData)
{
    const QList<QUrl> files = SingleInstance::fileURLs(uris);
    // Only non-file URIs: nothing to take, and nothing to bring up in their place either.
    if (files.isEmpty() && !uris.isEmpty())
        return;
    m_instance.receive(files, sourcePID(platformData));
}

void SingleInstanceAdaptor::ActivateAction(const QString&, const QVariantList&, const QVariantMap&)
{
    // The application declares no actions.
}
