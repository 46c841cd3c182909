/*
 * Checks how AppSettings takes its state from a JSON defaults file while it is constructed:
 * defaults for missing or unusable values, clamping, the correction of a few stored entries, and
 * the following of the system colour scheme. A test creates a TestDefaults with the stored entries
 * first, then an AppSettings, and compares the getters and, where the file matters, writtenFile().
 * That order counts, since loading happens in the constructor. Many files carry the seed "7" so
 * that loading finds one and has no new one to draw. The scheme tests move a virtual clock instead
 * of waiting, because a change is taken up only after a short delay.
 */
#include "AppSettings.h"
#include "FakeSystemAppearance.h"
#include "L10n.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

class TestAppSettingsLoading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyDefaultsGiveDefaultsAndAFreshSeed();
    void storedValuesAreClampedOrFallBack_data();
    void storedValuesAreClampedOrFallBack();
    void exportIsForcedOffWhileOverwriting();
    void retiredFormatsMapToTheirKin_data();
    void retiredFormatsMapToTheirKin();
    void seedIsReadAsTextThenAsNumber_data();
    void seedIsReadAsTextThenAsNumber();
    void optionalSettings();
    void languageCodeIsHandedOnAsStored();
    void foreignLanguageListIsRemoved();
    void systemSchemeIsFollowedShortlyAfterEachChange();
    void schemeIsAnnouncedOnlyWhenItChanges();
    void listenerThatRefreshesStartsNoRound();

private:
    // QTest runs all the slots on one object, so the clock and the appearance carry over from test
    // to test. That is why each scheme test sets its starting scheme before it constructs
    // AppSettings.
    VirtualClock m_clock;
    FakeSystemAppearance m_appearance;
};

// With an empty file the getters return the built-in defaults, and the optional settings are empty
// rather than 0. The missing seed is the exception: one is drawn, and a drawn seed must not be 0.
void TestAppSettingsLoading::emptyDefaultsGiveDefaultsAndAFreshSeed()
{
    TestDefaults file;
    AppSettings settings;
    QCOMPARE(settings.primaryWidthUnit(), WidthUnit::percent);
    QCOMPARE(settings.primaryWidthPixel(), 40);
    QCOMPARE(settings.primaryWidthPercent(), 3.0);
    QCOMPARE(settings.primaryHex(), QStringLiteral("#FFFFFF"));
    QCOMPARE(settings.secondaryHex(), QStringLiteral("#000000"));
    QCOMPARE(settings.secondaryWidthPixel(), 20);
    QCOMPARE(settings.appendBorderInfoToFilename(), true);
    QCOMPARE(settings.cornerRadiusPercent(), 15.0);
    QCOMPARE(settings.shadowOffsetPercent(), 1.8);
    QCOMPARE(settings.nimbusIntensityPercent(), 42.0);
    QCOMPARE(settings.jpegQuality(), 0.95);
    QCOMPARE(settings.pngCompression(), 6);
    QCOMPARE(settings.preserveSharpnessOnCrop(), true);
    QCOMPARE(settings.autoCloseEnabled(), true);
    QCOMPARE(settings.smartColorFeatureEnabled(), true);
    QCOMPARE(settings.smartColorTarget(), SmartColorTarget::primary);
    QCOMPARE(settings.reviewPromptNextThreshold(), 100);
    QCOMPARE(settings.popoverHeight(), 760.0);
    QVERIFY(!settings.reviewPromptPendingThreshold());
    QVERIFY(!settings.preferredLanguageCode());
    QVERIFY(settings.randomizeBordersSeed() != 0);

    // The drawn seed is the only thing written, as decimal text.
    const QJsonObject written = file.writtenFile();
    // Comparing the whole key list, not just the seed, also catches a default that gets written
    // back while loading.
    QCOMPARE(written.keys(), QStringList {QStringLiteral("randomizeBordersSeed")});
    // Text keeps all 64 bits. A seed above 9223372036854775807 fits neither a signed 64-bit
    // integer nor, in general, a double without rounding.
    QCOMPARE(written.value(QStringLiteral("randomizeBordersSeed")).toString(),
        QString::number(settings.randomizeBordersSeed()));
}

// QTest pairs this table with the test of the same name and runs that test once per row. The key
// column serves twice, as the entry in the file and as the name of the Qt property to read.
void TestAppSettingsLoading::storedValuesAreClampedOrFallBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QVariant>("loaded");
    QTest::newRow("pixel width 0 to its floor") << "primaryWidthPixel" << QJsonValue(0) << QVariant(1);
    QTest::newRow("pixel width 5000 to its ceiling")
        << "primaryWidthPixel" << QJsonValue(5000) << QVariant(1500);
    QTest::newRow("pixel width as text is the default")
        << "primaryWidthPixel" << QJsonValue("40") << QVariant(40);
    // A fraction is not rounded to 12 or 13: a value that is no whole number counts as unusable,
    // just like text.
    QTest::newRow("pixel width 12.5 is the default")
        << "primaryWidthPixel" << QJsonValue(12.5) << QVariant(40);
    // The clamp has to come before the value is narrowed to int. 1e18 fits 64 bits and comes down
    // to 1500, whereas cutting it to 32 bits first could leave an arbitrary width.
    QTest::newRow("pixel width 1e18 to its ceiling")
        << "primaryWidthPixel" << QJsonValue(1e18) << QVariant(1500);
    QTest::newRow("pixel width 1e308 is past 64 bits, so the default")
        << "primaryWidthPixel" << QJsonValue(1e308) << QVariant(40);
    QTest::newRow("percent -3") << "primaryWidthPercent" << QJsonValue(-3) << QVariant(0.0);
    QTest::newRow("percent 2000") << "primaryWidthPercent" << QJsonValue(2000) << QVariant(1000.0);
    // Unlike the pixel width, a percentage is a floating-point value, so 1e308 is still a usable
    // number here and is clamped instead of being replaced by the default.
    QTest::newRow("percent 1e308 to its ceiling")
        << "primaryWidthPercent" << QJsonValue(1e308) << QVariant(1000.0);
    QTest::newRow("jpeg quality 0") << "jpegQuality" << QJsonValue(0) << QVariant(0.05);
    QTest::newRow("jpeg quality 1.7") << "jpegQuality" << QJsonValue(1.7) << QVariant(1.0);
    QTest::newRow("popover height 300") << "popoverHeight" << QJsonValue(300) << QVariant(560.0);
    QTest::newRow("shadow angle 400") << "shadowAngleDegrees" << QJsonValue(400) << QVariant(360.0);
    QTest::newRow("nimbus spread 31") << "nimbusSpreadPercent" << QJsonValue(31) << QVariant(30.0);
    QTest::newRow("negative total") << "totalProcessedCount" << QJsonValue(-4) << QVariant(qint64(0));
    QTest::newRow("review threshold below 100")
        << "reviewPromptNextThreshold" << QJsonValue(50) << QVariant(100);
    // The index is handed on unchecked, so code that uses it to look something up has to bring it
    // into range itself.
    QTest::newRow("pair index is not clamped") << "smartColorPairIndex" << QJsonValue(99) << QVariant(99);
    // The default is false here, so text that was taken for a true flag would show up as a
    // difference.
    QTest::newRow("flag as text is the default") << "shadowEnabled" << QJsonValue("true") << QVariant(false);
    QTest::newRow("flag as 1") << "shadowEnabled" << QJsonValue(1) << QVariant(true);
    QTest::newRow("flag as 2 is the default") << "autoCloseEnabled" << QJsonValue(2) << QVariant(true);
}

// Reading through property() lets one body serve integers, fractions and flags. A key that is no
// property name gives an invalid QVariant and so fails the comparison.
void TestAppSettingsLoading::storedValuesAreClampedOrFallBack()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, stored);
    QFETCH(QVariant, loaded);
    TestDefaults file({{key, stored}});
    AppSettings settings;
    QCOMPARE(settings.property(key.toLatin1().constData()), loaded);
}

// The two flags contradict each other in the stored file. Overwriting wins, and the correction is
// written back as well as applied in memory.
void TestAppSettingsLoading::exportIsForcedOffWhileOverwriting()
{
    TestDefaults file(
        {{"overwriteOriginal", true}, {"exportModeEnabled", true}, {"randomizeBordersSeed", "7"}});
    AppSettings settings;
    QCOMPARE(settings.overwriteOriginal(), true);
    QCOMPARE(settings.exportModeEnabled(), false);
    QCOMPARE(file.writtenFile().value(QStringLiteral("exportModeEnabled")), QJsonValue(false));
}

// Format names are matched as text. An unknown name and a value of another type both end at
// original, so the number 2 is not taken as a position in the enum.
void TestAppSettingsLoading::retiredFormatsMapToTheirKin_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<OutputFormatMode>("loaded");
    QTest::newRow("webp becomes jpeg") << QJsonValue("webp") << OutputFormatMode::jpeg;
    QTest::newRow("heif becomes heic") << QJsonValue("heif") << OutputFormatMode::heic;
    QTest::newRow("gif is unknown") << QJsonValue("gif") << OutputFormatMode::original;
    QTest::newRow("png") << QJsonValue("png") << OutputFormatMode::png;
    QTest::newRow("a number") << QJsonValue(2) << OutputFormatMode::original;
}

void TestAppSettingsLoading::retiredFormatsMapToTheirKin()
{
    QFETCH(QJsonValue, stored);
    QFETCH(OutputFormatMode, loaded);
    TestDefaults file({{"outputFormatMode", stored}, {"randomizeBordersSeed", "7"}});
    AppSettings settings;
    QCOMPARE(settings.outputFormatMode(), loaded);
    // The stored text stays until the format is next set.
    QCOMPARE(file.writtenFile().value(QStringLiteral("outputFormatMode")), stored);
}

// The seed column is compared only in rows where drawnAnew is false; a newly drawn seed cannot be
// predicted.
void TestAppSettingsLoading::seedIsReadAsTextThenAsNumber_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<bool>("drawnAnew");
    QTest::addColumn<quint64>("seed");
    // Drawing avoids 0, but a stored 0 is a valid seed. Loading must therefore tell a missing
    // entry from a zero one.
    QTest::newRow("zero is kept") << QJsonValue("0") << false << quint64(0);
    QTest::newRow("largest") << QJsonValue("18446744073709551615") << false
                             << quint64(18446744073709551615ULL);
    QTest::newRow("leading plus") << QJsonValue("+42") << false << quint64(42);
    // 2 to the power of 64 no longer fits quint64. Text that overflows is rejected like letters
    // are, not cut down to the largest seed.
    QTest::newRow("one above the largest") << QJsonValue("18446744073709551616") << true << quint64(0);
    QTest::newRow("letters") << QJsonValue("abc") << true << quint64(0);
    QTest::newRow("a number") << QJsonValue(12345) << false << quint64(12345);
    // A negative number is read as signed and its bits are reused as unsigned:
    // 18446744073709551616 - 1 gives the value expected here.
    QTest::newRow("a negative number wraps") << QJsonValue(-1) << false << quint64(18446744073709551615ULL);
    QTest::newRow("beyond the unsigned range saturates")
        << QJsonValue(1e300) << false << quint64(18446744073709551615ULL);
    // The value first stops at the lowest signed number, -9223372036854775808, whose bits read as
    // unsigned are 9223372036854775808.
    QTest::newRow("below the signed range saturates")
        << QJsonValue(-1e300) << false << quint64(9223372036854775808ULL);
}

// An unusable seed is replaced in the file too, so the next start finds the same seed. A usable
// one stays exactly as stored, which means a number is not rewritten as text.
void TestAppSettingsLoading::seedIsReadAsTextThenAsNumber()
{
    QFETCH(QJsonValue, stored);
    QFETCH(bool, drawnAnew);
    QFETCH(quint64, seed);
    TestDefaults file({{"randomizeBordersSeed", stored}});
    AppSettings settings;
    const QJsonValue written = file.writtenFile().value(QStringLiteral("randomizeBordersSeed"));
    if (drawnAnew) {
        QVERIFY(settings.randomizeBordersSeed() != 0);
        QCOMPARE(written.toString(), QString::number(settings.randomizeBordersSeed()));
    } else {
        QCOMPARE(settings.randomizeBordersSeed(), seed);
        QCOMPARE(written, stored);
    }
}

void TestAppSettingsLoading::optionalSettings()
{
    // Each entry is judged on its own. A pending threshold of 0 counts as none, mode 9 is out of
    // range, and target 2 is a valid number for both. The path survives although the bookmark
    // beside it has the wrong type. Names are case-sensitive, so "Pixel" is unknown and the unit
    // falls back to percent.
    TestDefaults file({{"reviewPromptPendingThreshold", 0}, {"smartColorMode", 9}, {"smartColorTarget", 2},
        {"outputDestinationPath", "/home/me/Borders"}, {"outputDestinationBookmark", 5},
        {"primaryWidthUnit", "Pixel"}, {"outputBackgroundStyle", "nimbus"}, {"blackAndWhiteLook", "sepia"},
        {"randomizeBordersSeed", "7"}});
    AppSettings settings;
    QVERIFY(!settings.reviewPromptPendingThreshold());
    QCOMPARE(settings.smartColorMode(), SmartColorMode::none);
    QCOMPARE(settings.smartColorTarget(), SmartColorTarget::both);
    QCOMPARE(settings.outputDestinationPath(), QStringLiteral("/home/me/Borders"));
    QVERIFY(!settings.outputDestinationBookmark());
    QCOMPARE(settings.primaryWidthUnit(), WidthUnit::percent);
    QCOMPARE(settings.outputBackgroundStyle(), OutputBackgroundStyle::nimbus);
    QCOMPARE(settings.blackAndWhiteLook(), BlackAndWhiteLook::neutral);
}

// Loading keeps the stored spelling in the setting, while L10n reports the code in lower case. The
// setter differs: it lower-cases the code before storing it.
void TestAppSettingsLoading::languageCodeIsHandedOnAsStored()
{
    TestDefaults file({{"preferredLanguageCode", "DE"}, {"randomizeBordersSeed", "7"}});
    AppSettings settings;
    QCOMPARE(settings.preferredLanguageCode(), QStringLiteral("DE"));
    QCOMPARE(L10n::currentLanguageCode(), QStringLiteral("de"));
}

// The entry must be gone from the file after construction, not merely ignored, so the check reads
// the file and no getter.
void TestAppSettingsLoading::foreignLanguageListIsRemoved()
{
    TestDefaults file({{"AppleLanguages", QJsonArray {"fr"}}, {"randomizeBordersSeed", "7"}});
    AppSettings settings;
    QVERIFY(!file.writtenFile().contains(QStringLiteral("AppleLanguages")));
}

void TestAppSettingsLoading::systemSchemeIsFollowedShortlyAfterEachChange()
{
    TestDefaults file({{"randomizeBordersSeed", "7"}});
    // Set before AppSettings exists, so that the constructor's own first read finds dark without
    // any notification.
    m_appearance.setScheme(ColorScheme::dark);
    AppSettings settings;
    QCOMPARE(settings.observedSystemColorScheme(), ColorScheme::dark);

    m_appearance.switchTo(ColorScheme::light);
    // The two steps bracket the delay of 0.05 s: 0.04 s after the switch the old scheme still
    // stands, and at 0.06 s the new one has been read.
    m_clock.advanceSeconds(0.04);
    QCOMPARE(settings.observedSystemColorScheme(), ColorScheme::dark);
    m_clock.advanceSeconds(0.02);
    QCOMPARE(settings.observedSystemColorScheme(), ColorScheme::light);
    QCOMPARE(settings.resolvedColorScheme(), ColorScheme::light);

    // A fixed appearance mode overrides the observed scheme. The system stays light from here on,
    // yet the resolved scheme must remain dark, even after another notification has been handled.
    settings.setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
    QCOMPARE(settings.resolvedColorScheme(), ColorScheme::dark);
    m_appearance.switchTo(ColorScheme::light);
    m_clock.advanceSeconds(0.1);
    QCOMPARE(settings.resolvedColorScheme(), ColorScheme::dark);
    QVERIFY(!settings.resolvedNSAppearance() || *settings.resolvedNSAppearance() == ColorScheme::dark);
}

void TestAppSettingsLoading::schemeIsAnnouncedOnlyWhenItChanges()
{
    TestDefaults file({{"randomizeBordersSeed", "7"}});
    m_appearance.setScheme(ColorScheme::light);
    AppSettings settings;
    // The spy is attached after construction, so the initial read is not counted.
    QSignalSpy announced(&settings, &AppSettings::observedSystemColorSchemeChanged);

    // A refresh or a theme notification that finds the scheme as it was is no change.
    settings.refreshObservedSystemColorScheme();
    m_appearance.switchTo(ColorScheme::light);
    m_clock.advanceSeconds(1);
    QCOMPARE(announced.count(), 0);

    m_appearance.switchTo(ColorScheme::dark);
    m_clock.advanceSeconds(1);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().first().value<ColorScheme>(), ColorScheme::dark);

    // The desktop sends several notifications for one switch (the palette and the portal).
    m_appearance.switchTo(ColorScheme::dark);
    settings.refreshObservedSystemColorScheme();
    // Both the repeated notification and the explicit refresh find dark again. The count stays at
    // 1, and no task may be left waiting on the clock.
    m_clock.advanceSeconds(10);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(m_clock.pendingTaskCount(), 0);
}

void TestAppSettingsLoading::listenerThatRefreshesStartsNoRound()
{
    // Listeners apply the scheme and may ask for a fresh read while they do: that read finds the
    // scheme just announced and must end there, not announce it again every 0.05 s.
    TestDefaults file({{"randomizeBordersSeed", "7"}});
    m_appearance.setScheme(ColorScheme::light);
    AppSettings settings;
    int announcements = 0;
    connect(&settings, &AppSettings::observedSystemColorSchemeChanged, &settings, [&] {
        ++announcements;
        settings.refreshObservedSystemColorScheme();
    });
    m_appearance.switchTo(ColorScheme::dark);
    // Five seconds hold a hundred delays of 0.05 s, so a listener that kept setting off new rounds
    // would push the count far above 1 and leave a task pending.
    m_clock.advanceSeconds(5);
    QCOMPARE(announcements, 1);
    QCOMPARE(m_clock.pendingTaskCount(), 0);
    QCOMPARE(settings.observedSystemColorScheme(), ColorScheme::dark);
}

// The guiless main creates a QCoreApplication, so the tests need no display. The moc file is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestAppSettingsLoading)
#include "TestAppSettingsLoading.moc"
