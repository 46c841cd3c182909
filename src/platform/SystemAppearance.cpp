/*
 * Combines two sources into one light-or-dark answer and signals when either may have changed. The
 * constructor starts watching both: an event filter on the application for palette changes, and
 * watchPortal() for the desktop's setting over D-Bus. The portal's first reply and its later
 * signals both end in takePortalValue(), which stores the number that currentScheme() consults
 * before the palette.
 */
#include "SystemAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include <atomic>

namespace {
std::atomic<SystemAppearance*> installedAppearance {nullptr};
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The portal wraps its answer in one or two variants depending on its version.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

SystemAppearance& SystemAppearance::shared()
{
    // An installed replacement wins on every call. Otherwise the real observer is created on first
    // use, and needs the application object to exist by then to install its filter.
    if (SystemAppearance* appearance = installedAppearance.load())
        return *appearance;
    static SystemAppearance* real = new SystemAppearance(QCoreApplication::instance());
    return *real;
}

void SystemAppearance::setShared(SystemAppearance* appearance)
{
    installedAppearance.store(appearance);
}

SystemAppearance::SystemAppearance(QObject* parent)
    : QObject(parent)
{
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(this);
    watchPortal();
}

ColorScheme SystemAppearance::currentScheme() const
{
    // An unset value equals neither number, so without a portal answer both tests fail and the
    // palette decides.
    if (m_portalScheme == 1u)
        return ColorScheme::dark;
    if (m_portalScheme == 2u)
        return ColorScheme::light;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return ColorScheme::light;
    // Lightness runs from 0 to 255, so a window colour of 127 counts as dark and 128 as light.
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

bool SystemAppearance::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application sees the events of all its objects; this test keeps one palette
    // change from being signalled once for each receiver.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        Q_EMIT themeChanged();
    return QObject::eventFilter(watched, event);
}

void SystemAppearance::watchPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the first read, so a change made while the read is under way is not
    // missed.
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
        SLOT(portalSettingChanged(QDBusMessage)));
    QDBusMessage read
        = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    // Asynchronous: a portal that is slow to start must not hold up the application's start.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        // An error, or no reply within the 2000 ms limit, leaves the stored scheme as it was.
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isValid())
            takePortalValue(reply.argumentAt(0));
    });
}

void SystemAppearance::portalSettingChanged(const QDBusMessage& message)
{
    // The signal carries group, key and value, and is sent for other settings too, which are
    // ignored here.
    const QVariantList arguments = message.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == appearanceGroup
        && arguments[1].toString() == colorSchemeKey)
        takePortalValue(arguments[2]);
}

void SystemAppearance::takePortalValue(const QVariant& value)
{
    const QVariant scheme = unwrapped(value);
    bool ok = false;
    const uint number = scheme.toUInt(&ok);
    // A value that is no number clears the stored scheme and hands the decision back to the
    // palette.
    m_portalScheme = ok ? std::optional<uint>(number) : std::nullopt;
    Q_EMIT themeChanged();
}
