/*
 * Counts how often AppSettings emits lookChanged while its settings are edited one by one, swapped
 * between frames or replaced by a preset. The table test runs each row in two steps: prepare
 * brings the settings to a known state, then a spy is attached, and only what edit does is
 * counted. The other two tests connect listeners of their own, one to see which state is visible
 * at the time of the signal and one to change the settings from inside it. All of them work on the
 * settings object that the fixture provides as m_settings.
 */
#include "AppSettings.h"
#include "FakeSystemAppearance.h"
#include "PresetData.h"
#include "SettingsTestFixture.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using SettingsEdit = std::function<void(AppSettings&)>;
// Qt Test keeps table cells by meta-type, so addColumn and QFETCH need this declaration to carry a
// std::function.
Q_DECLARE_METATYPE(SettingsEdit)

// The look-changed signal against the look snapshot: one announcement per operation that changes
// the snapshot, none for the rest of the settings and none for a write of the value already held.
class TestLookChanged : public QObject, private SettingsTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void announcesOnceWhenTheLookChanges_data();
    void announcesOnceWhenTheLookChanges();
    void presetApplyAnnouncesTheFinishedLook();
    void listenerMayEditTheLookAgain();
};

// Qt Test calls init before every test function and before every row of a table, and cleanup after
// each of them, so the fixture is set up and torn down once per row.
void TestLookChanged::init()
{
    setUpSettingsTest();
}

void TestLookChanged::cleanup()
{
    tearDownSettingsTest();
}

void TestLookChanged::announcesOnceWhenTheLookChanges_data()
{
    QTest::addColumn<SettingsEdit>("prepare");
    QTest::addColumn<SettingsEdit>("edit");
    QTest::addColumn<int>("announcements");
    // For rows that start from the state the fixture leaves. Those expecting 1 rely on the written
    // value differing from that state; if a default became equal to it, the row would count 0.
    const SettingsEdit nothing = [](AppSettings&) {};

    QTest::newRow("first frame width")
        << nothing << SettingsEdit([](AppSettings& s) { s.setPrimaryWidthPixel(77); }) << 1;
    QTest::newRow("second frame unit")
        << nothing << SettingsEdit([](AppSettings& s) { s.setSecondaryWidthUnit(WidthUnit::pixel); }) << 1;
    QTest::newRow("shadow on") << nothing << SettingsEdit([](AppSettings& s) { s.setShadowEnabled(true); })
                               << 1;
    QTest::newRow("nimbus tone") << nothing
                                 << SettingsEdit([](AppSettings& s) { s.setNimbusTone(NimbusTone::vivid); })
                                 << 1;
    QTest::newRow("smart colour mode")
        << nothing << SettingsEdit([](AppSettings& s) { s.setSmartColorMode(SmartColorMode::vibrant); }) << 1;
    // Red, green and blue are separate settings, so a signal sent for each component would give 3
    // here.
    QTest::newRow("a colour writes three components, announced once")
        << nothing << SettingsEdit([](AppSettings& s) { s.setPrimaryColor(QColor(10, 20, 30)); }) << 1;
    // Bevels are switched on beforehand so that the edit changes two settings at once, the rounded
    // corners and the bevels that give way to them.
    QTest::newRow("rounded corners turn bevels off, announced once")
        << SettingsEdit([](AppSettings& s) { s.setBeveledCornersEnabled(true); })
        << SettingsEdit([](AppSettings& s) { s.setRoundedCornersEnabled(true); }) << 1;
    QTest::newRow("swapping two different frames, announced once")
        << nothing << SettingsEdit([](AppSettings& s) { s.swapBorderSettings(); }) << 1;

    QTest::newRow("same width again")
        << SettingsEdit([](AppSettings& s) { s.setPrimaryWidthPixel(77); })
        << SettingsEdit([](AppSettings& s) { s.setPrimaryWidthPixel(77); }) << 0;
    // The first write stores 1500, the upper end, and 9000 is clamped to the same 1500. The
    // comparison with the held value must therefore use the clamped number, not the one passed in.
    QTest::newRow("width clamped to the one it had")
        << SettingsEdit([](AppSettings& s) { s.setPrimaryWidthPixel(1500); })
        << SettingsEdit([](AppSettings& s) { s.setPrimaryWidthPixel(9000); }) << 0;
    QTest::newRow("black and white rewritten as it is")
        << nothing << SettingsEdit([](AppSettings& s) { s.setBlackAndWhiteEnabled(false); }) << 0;
    QTest::newRow("aspect preset rewritten as it is") << nothing << SettingsEdit([](AppSettings& s) {
        s.setOutputAspectRatioPreset(OutputAspectRatioPreset::original);
    }) << 0;
    // The nullopt leaves green at its 20, and red and blue are written as the 10 and 30 they
    // already hold.
    QTest::newRow("colour components rewritten as they are")
        << SettingsEdit([](AppSettings& s) { s.setPrimaryColor(QColor(10, 20, 30)); })
        << SettingsEdit([](AppSettings& s) { s.setPrimaryRGB(10, std::nullopt, 30); }) << 0;
    // The second frame first gets the unit, both widths and the colour of the first, so the swap
    // exchanges equal values and leaves the look as it was.
    QTest::newRow("swapping two equal frames") << SettingsEdit([](AppSettings& s) {
        s.setSecondaryWidthUnit(s.primaryWidthUnit());
        s.setSecondaryWidthPixel(s.primaryWidthPixel());
        s.setSecondaryWidthPercent(s.primaryWidthPercent());
        s.setSecondaryColor(s.primaryColor());
    }) << SettingsEdit([](AppSettings& s) { s.swapBorderSettings(); })
                                               << 0;

    // The remaining rows write settings outside the look, which must be stored without telling
    // those who listen for it.
    QTest::newRow("jpeg quality is not the look")
        << nothing << SettingsEdit([](AppSettings& s) { s.setJPEGQuality(0.5); }) << 0;
    QTest::newRow("detached window is not the look")
        << nothing << SettingsEdit([](AppSettings& s) { s.setDetachedWindowMode(true); }) << 0;
    QTest::newRow("random borders are not the look")
        << nothing << SettingsEdit([](AppSettings& s) { s.setRandomizeBordersEnabled(true); }) << 0;
    QTest::newRow("output format is not the look")
        << nothing << SettingsEdit([](AppSettings& s) { s.setOutputFormatMode(OutputFormatMode::png); }) << 0;
}

void TestLookChanged::announcesOnceWhenTheLookChanges()
{
    QFETCH(SettingsEdit, prepare);
    QFETCH(SettingsEdit, edit);
    QFETCH(int, announcements);
    // This must come before the spy is attached, or the signals of the preparation would be
    // counted too.
    prepare(*m_settings);
    QSignalSpy spy(m_settings.get(), &AppSettings::lookChanged);
    edit(*m_settings);
    QCOMPARE(spy.count(), announcements);
}

void TestLookChanged::presetApplyAnnouncesTheFinishedLook()
{
    // Starting from the current snapshot, exactly four fields are altered, in the first frame, the
    // shadow, the black-and-white look and the second frame, so a signal per field would show up
    // as several entries.
    PresetData preset = m_settings->currentPresetSnapshot();
    preset.primaryWidthPixel = 120;
    preset.shadowEnabled = true;
    preset.blackAndWhiteLook = QStringLiteral("matte");
    preset.secondaryRed = 200;

    // A listener that takes the snapshot must see the whole preset, never half of it; and the
    // caller's refresh comes after the announcement.
    QList<PresetData> seen;
    QStringList order;
    connect(m_settings.get(), &AppSettings::lookChanged, this, [&] {
        seen.append(m_settings->currentPresetSnapshot());
        order.append(QStringLiteral("announced"));
    });
    // The second argument is run by apply itself, and the order list shows that it runs after the
    // signal.
    m_settings->apply(preset, [&] { order.append(QStringLiteral("refresh")); });
    QCOMPARE(seen.size(), 1);
    // The snapshot taken inside the signal equals the one taken afterwards, so nothing is written
    // to the look once it has been announced.
    QCOMPARE(seen.first(), m_settings->currentPresetSnapshot());
    QCOMPARE(seen.first().primaryWidthPixel, 120);
    QCOMPARE(seen.first().secondaryRed, 200);
    QCOMPARE(order, QStringList({"announced", "refresh"}));

    // The same preset again changes nothing.
    m_settings->apply(preset);
    QCOMPARE(seen.size(), 1);
}

void TestLookChanged::listenerMayEditTheLookAgain()
{
    // A listener that answers one change with another is told of its own change too.
    int announcements = 0;
    connect(m_settings.get(), &AppSettings::lookChanged, this, [&] {
        ++announcements;
        // The second condition ends the recursion: once the corners are rounded, the signal for
        // that change finds nothing more to do.
        if (m_settings->shadowEnabled() && !m_settings->roundedCornersEnabled())
            m_settings->setRoundedCornersEnabled(true);
    });
    m_settings->setShadowEnabled(true);
    // The shadow gives the first announcement, and the listener's own edit during it gives the
    // second. A flag that merely muted signals during an announcement would leave the count at 1.
    QCOMPARE(announcements, 2);
    QVERIFY(m_settings->roundedCornersEnabled());
}

QTEST_GUILESS_MAIN(TestLookChanged)
#include "TestLookChanged.moc"
