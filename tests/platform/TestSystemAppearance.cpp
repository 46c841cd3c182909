/*
 * Puts a fake settings portal on the session bus and checks that SystemAppearance takes its first
 * scheme from Read() and a later one from a SettingChanged signal. The portal is registered before
 * the SystemAppearance is made, so it can answer from the start. Answers and signals cross the
 * bus, so the checks wait for them with the QTRY macros.
 */
#include "SystemAppearance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// A stand-in for the desktop's settings portal on a private session bus.
class FakePortal : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakePortal(QObject* parent)
        : QDBusAbstractAdaptor(parent)
    {
    }
    // The test expects 1 to come out as dark and 2 as light.
    uint scheme = 1;

public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
        return QDBusVariant(QVariant());
    }
};

class TestSystemAppearance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void followsThePortal();
};

void TestSystemAppearance::followsThePortal()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus");
    // The portal lives on a connection of its own, as the desktop's would.
    QDBusConnection bus
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
    QObject portalObject;
    // portalObject owns the adaptor, and registering portalObject on the bus exports the adaptor's
    // interface with it.
    auto* portal = new FakePortal(&portalObject);
    QVERIFY(bus.registerObject("/org/freedesktop/portal/desktop", &portalObject));
    QVERIFY(bus.registerService("org.freedesktop.portal.Desktop"));

    SystemAppearance appearance;
    QTRY_COMPARE(appearance.currentScheme(), ColorScheme::dark);

    // The desktop switches to light and says so.
    portal->scheme = 2;
    QSignalSpy changes(&appearance, &SystemAppearance::themeChanged);
    QDBusMessage changed = QDBusMessage::createSignal(
        "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged");
    // The value is sent as uint, the type Read() gives; a plain 2 would travel as a signed
    // integer.
    changed << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
            << QVariant::fromValue(QDBusVariant(uint(2)));
    QVERIFY(bus.send(changed));
    QTRY_VERIFY(!changes.isEmpty());
    QCOMPARE(appearance.currentScheme(), ColorScheme::light);
}

QTEST_MAIN(TestSystemAppearance)
#include "TestSystemAppearance.moc"
