// The look's field table as the settings read it: every row is a setting with the row's default,
// one setting written through its row is clamped to the row's range, and a whole look is written
// in one operation.

#include "AppSettings.h"
#include "FakeSystemAppearance.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

namespace {

// Looks the property up by name through the meta-object. An invalid QVariant means that no
// property has that name, and the caller tells a row without a property from one with a wrong
// value by it.
QVariant settingValue(const AppSettings& settings, const char* key)
{
    const int index = settings.metaObject()->indexOfProperty(key);
    return index < 0 ? QVariant() : settings.metaObject()->property(index).read(&settings);
}

} // namespace

class TestBorderLook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyRowStartsAtItsDefault();
    void oneSettingIsClampedToItsRow_data();
    void oneSettingIsClampedToItsRow();
    void wholeLookIsWrittenAndAnnouncedOnce();

private:
    VirtualClock m_clock;
    FakeSystemAppearance m_appearance;
};

void TestBorderLook::everyRowStartsAtItsDefault()
{
    TestDefaults file;
    const AppSettings settings;
    QCOMPARE(settings.look(), BorderLook {});
    // The lambda is generic because rows differ in value type. A failing QVERIFY2 returns from the
    // lambda only, not from the test function.
    forEachLookField([&settings](const auto& field) {
        QVERIFY2(settings.look().*field.member == field.defaultValue, field.key);
        // A setting with a property of its own shows the same value there.
        const QVariant property = settingValue(settings, field.key);
        QVERIFY2(!property.isValid() || property == QVariant::fromValue(field.defaultValue), field.key);
    });
}

void TestBorderLook::oneSettingIsClampedToItsRow_data()
{
    QTest::addColumn<double>("offBy");
    QTest::newRow("above the range, to its upper end") << 1.0;
    QTest::newRow("below the range, to its lower end") << -1.0;
}

void TestBorderLook::oneSettingIsClampedToItsRow()
{
    QFETCH(double, offBy);
    TestDefaults file;
    AppSettings settings;
    forEachLookField([&](const auto& field) {
        using T = std::remove_cvref_t<decltype(settings.look().*field.member)>;
        // Only number rows take part: the bounds are read and converted to T for these kinds
        // alone, and the branch is dropped at compile time for the others.
        if constexpr (kindOf<decltype(field)> == LookFieldKind::integer
            || kindOf<decltype(field)> == LookFieldKind::real) {
            // For a range of 0 to 100, offBy 1 picks 100, writes 101 and expects 100; offBy -1
            // picks 0, writes -1 and expects 0.
            const double end = offBy > 0 ? field.upper : field.lower;
            // The pair index has no range short of an int's own.
            if (std::abs(end) > 1e9)
                return;
            settings.setLookValue(field.member, T(end + offBy));
            QVERIFY2(double(settings.look().*field.member) == end, field.key);
            // The file must hold the clamped value as well, or the next start would read a number
            // outside the range.
            QVERIFY2(file.defaults().realValue(QString::fromLatin1(field.key)) == end, field.key);
        }
    });
}

void TestBorderLook::wholeLookIsWrittenAndAnnouncedOnce()
{
    TestDefaults file;
    AppSettings settings;
    QSignalSpy looks(&settings, &AppSettings::lookChanged);
    QSignalSpy opacities(&settings, &AppSettings::shadowOpacityPercentChanged);
    QSignalSpy bevels(&settings, &AppSettings::beveledCornersEnabledChanged);

    // The look is deliberately inconsistent: both corner styles are on and the opacity is over its
    // range, so setLook has to settle it before it stores and announces anything.
    BorderLook look;
    look.roundedCornersEnabled = true;
    look.beveledCornersEnabled = true;
    look.shadowOpacityPercent = 250;
    look.nimbusTone = NimbusTone::airy;
    settings.setLook(look);

    QCOMPARE(looks.count(), 1);
    QCOMPARE(settings.roundedCornersEnabled(), true);
    QCOMPARE(settings.beveledCornersEnabled(), false); // rounded corners win
    QCOMPARE(settings.shadowOpacityPercent(), 100.0);
    QCOMPARE(settings.nimbusTone(), NimbusTone::airy);
    // One signal carrying 100 shows that the 250 asked for never reached a listener.
    QCOMPARE(opacities.count(), 1);
    QCOMPARE(opacities.first().first().toDouble(), 100.0);
    QCOMPARE(bevels.first().first().toBool(), false);

    const QJsonObject written = file.writtenFile();
    // Rows left at their defaults must be in the file too, such as smartColorMode, which the look
    // above does not set and which is stored as 0.
    forEachLookField([&written](const auto& field) {
        QVERIFY2(written.contains(QString::fromLatin1(field.key)), field.key);
    });
    QCOMPARE(written.value(QStringLiteral("shadowOpacityPercent")).toDouble(), 100.0);
    QCOMPARE(written.value(QStringLiteral("nimbusTone")).toString(), QStringLiteral("airy"));
    QCOMPARE(written.value(QStringLiteral("smartColorMode")).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestBorderLook)
#include "TestBorderLook.moc"
