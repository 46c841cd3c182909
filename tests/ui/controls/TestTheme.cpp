/*
 * Drives the one shared Theme and watches it in two ways: through callbacks registered with
 * themeWith(), which run at once and again on a scheme change, and through a spy on schemeChanged.
 * The later tests hand the theme an AppSettings with follow() and check that its scheme matches
 * what those settings resolve to, until others are followed or the settings are destroyed. The
 * theme outlives each test, so its scheme has to be put back between them.
 */
#include "AppSettings.h"
#include "FakeSystemAppearance.h"
#include "SettingEnums.h"
#include "TestDefaults.h"
#include "Theme.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// One theme recolours every widget that asked for its colours, exactly when the appearance the user
// sees changes, and never a widget that is gone.
class TestTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt runs this after each data row as well, and also after a failed test, so a dark scheme
    // cannot leak into tests that count changes from light.
    void cleanup() { Theme::current().setScheme(ColorScheme::light); }
    void appliesNowAndOnEveryChange();
    void aDestroyedOwnerIsNotRecolouredAgain();
    void theSameSchemeAgainIsNoChange();
    void followsTheResolvedAppearance_data();
    void followsTheResolvedAppearance();
    void followingTheSameSettingsTwiceAnnouncesOnce();
    void followsOnlyTheLastSettings();
    void goneSettingsLeaveTheLightScheme();
};

void TestTheme::appliesNowAndOnEveryChange()
{
    // Declared before the owner and so destroyed after it: the callback refers to this list and
    // must not outlive it.
    QList<ColorScheme> applied;
    QObject owner;
    themeWith(&owner, [&applied](const Theme& theme) { applied << theme.scheme(); });
    QCOMPARE(applied, QList<ColorScheme> {ColorScheme::light});

    // Two real changes, so with the immediate call on registering the list grows to three entries.
    Theme::current().setScheme(ColorScheme::dark);
    Theme::current().setScheme(ColorScheme::light);
    QCOMPARE(applied, (QList<ColorScheme> {ColorScheme::light, ColorScheme::dark, ColorScheme::light}));
}

void TestTheme::aDestroyedOwnerIsNotRecolouredAgain()
{
    int applications = 0;
    {
        QObject owner;
        themeWith(&owner, [&applications](const Theme&) { ++applications; });
        QCOMPARE(applications, 1);
    }
    // A real change from light to dark: a registration that outlived its owner would raise the
    // count to 2.
    Theme::current().setScheme(ColorScheme::dark);
    QCOMPARE(applications, 1);
}

void TestTheme::theSameSchemeAgainIsNoChange()
{
    // A desktop sends several notices for one switch; each repaint it started would be wasted,
    // and a repaint that asks for the scheme again must not start another.
    int applications = 0;
    QObject owner;
    themeWith(&owner, [&applications](const Theme&) {
        ++applications;
        // Sets the scheme already in force from inside the callback. If that counted as a change,
        // the callback would set itself off without end.
        Theme::current().setScheme(Theme::current().scheme());
    });
    QSignalSpy announced(&Theme::current(), &Theme::schemeChanged);
    // Light on light announces nothing, dark announces once, and dark again nothing. The callback
    // therefore runs twice: on registering and on the change to dark.
    Theme::current().setScheme(ColorScheme::light);
    Theme::current().setScheme(ColorScheme::dark);
    Theme::current().setScheme(ColorScheme::dark);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(applications, 2);
}

void TestTheme::followsTheResolvedAppearance_data()
{
    QTest::addColumn<InterfaceAppearanceMode>("mode");
    QTest::addColumn<ColorScheme>("system");
    QTest::addColumn<ColorScheme>("expected");
    // In this row and the next the chosen mode opposes the desktop's scheme, so each shows that an
    // explicit choice wins. Under the system mode the desktop's scheme passes through.
    QTest::newRow("dark chosen on a light desktop")
        << InterfaceAppearanceMode::dark << ColorScheme::light << ColorScheme::dark;
    QTest::newRow("light chosen on a dark desktop")
        << InterfaceAppearanceMode::light << ColorScheme::dark << ColorScheme::light;
    QTest::newRow("the desktop's, dark")
        << InterfaceAppearanceMode::system << ColorScheme::dark << ColorScheme::dark;
    QTest::newRow("the desktop's, light")
        << InterfaceAppearanceMode::system << ColorScheme::light << ColorScheme::light;
}

void TestTheme::followsTheResolvedAppearance()
{
    QFETCH(InterfaceAppearanceMode, mode);
    QFETCH(ColorScheme, system);
    QFETCH(ColorScheme, expected);
    FakeSystemAppearance desktop;
    desktop.setScheme(system);
    TestDefaults file;
    AppSettings settings;
    Theme::current().follow(settings);
    // Set after follow(), so the theme must pick the mode up from a later change and not just from
    // its first reading.
    settings.setInterfaceAppearanceMode(mode);
    QCOMPARE(Theme::current().scheme(), expected);
    QCOMPARE(Theme::current().scheme(), settings.resolvedColorScheme());
}

void TestTheme::followingTheSameSettingsTwiceAnnouncesOnce()
{
    TestDefaults file;
    AppSettings settings;
    // Settings and theme are both light before the spy starts, which leaves the switch to dark as
    // the one change to announce.
    settings.setInterfaceAppearanceMode(InterfaceAppearanceMode::light);
    Theme::current().follow(settings);
    Theme::current().follow(settings);
    QSignalSpy announced(&Theme::current(), &Theme::schemeChanged);
    settings.setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
    QCOMPARE(announced.count(), 1);
}

void TestTheme::followsOnlyTheLastSettings()
{
    TestDefaults file;
    AppSettings first;
    AppSettings second;
    first.setInterfaceAppearanceMode(InterfaceAppearanceMode::light);
    second.setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
    Theme::current().follow(first);
    QCOMPARE(Theme::current().scheme(), ColorScheme::light);
    // No setting changes between this call and the check, so follow() itself has to apply the dark
    // scheme.
    Theme::current().follow(second);
    QCOMPARE(Theme::current().scheme(), ColorScheme::dark);
    first.setInterfaceAppearanceMode(InterfaceAppearanceMode::light);
    QCOMPARE(Theme::current().scheme(), ColorScheme::dark);
}

void TestTheme::goneSettingsLeaveTheLightScheme()
{
    TestDefaults file;
    {
        // The pointer destroys the settings at the end of this block, while the theme is still
        // following them.
        auto settings = std::make_unique<AppSettings>();
        settings->setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
        Theme::current().follow(*settings);
        // Confirms dark first, so that the light found after the block can only come from the
        // settings' destruction.
        QCOMPARE(Theme::current().scheme(), ColorScheme::dark);
    }
    QCOMPARE(Theme::current().scheme(), ColorScheme::light);
    // Settings made later at the same address are followed afresh, not taken for the old ones.
    AppSettings later;
    later.setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
    Theme::current().follow(later);
    QCOMPARE(Theme::current().scheme(), ColorScheme::dark);
}

QTEST_MAIN(TestTheme)
#include "TestTheme.moc"
