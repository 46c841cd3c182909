/*
 * Turns D-Bus calls into SingleInstance::receive. Activate and Open first put the platform data
 * through the deadline check, where a late call ends with an error reply. A call in time goes on
 * with its file URLs, or with an empty list to come to the front, and with the process id its
 * sender gave.
 */
#include "SingleInstanceAdaptor.h"

#include "SingleInstance.h"

#include <QDBusConnection>

SingleInstanceAdaptor::SingleInstanceAdaptor(SingleInstance* instance)
    : QDBusAbstractAdaptor(instance)
    , m_instance(*instance)
{
}

// The type is checked before converting: an Int 4321 gives 4321, while the string "4321" or a
// missing key gives nullopt.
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

bool SingleInstanceAdaptor::refusedAsLate(const QVariantMap& platformData, const QDBusMessage& message)
{
    if (!SingleInstance::callerHasGivenUp(platformData))
        return false;
    SingleInstance::logLateRequest();
    // A caller that may still wait learns that nothing was taken.
    message.setDelayedReply(true);
    // The delayed-reply mark keeps Qt from also sending its automatic reply, so this error is the
    // only answer.
    m_instance.bus().send(message.createErrorReply(QStringLiteral("org.tessaline.Tessaline.Error.Late"),
        QStringLiteral("the request came after its deadline")));
    return true;
}

void SingleInstanceAdaptor::Activate(const QVariantMap& platformData, const QDBusMessage& message)
{
    if (refusedAsLate(platformData, message))
        return;
    m_instance.receive({}, sourcePID(platformData));
}

void SingleInstanceAdaptor::Open(
    const QStringList& uris, const QVariantMap& platformData, const QDBusMessage& message)
{
    if (refusedAsLate(platformData, message))
        return;
    // One file URI and one http URI leave one file, which is taken.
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
