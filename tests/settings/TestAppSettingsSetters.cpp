/*
 * Checks what the AppSettings setters do beyond storing a value: they clamp, quantise or refuse
 * it, switch off settings that conflict with it, and write the outcome to the defaults file.
 * SettingsTestFixture supplies m_settings, the object under test, and m_file, whose writtenFile()
 * shows what was stored. A test calls setters on the first and then compares both, so that memory
 * and file cannot drift apart unnoticed. Order matters in the tests about conflicting settings,
 * where the one switched on last wins. The final test destroys the settings and loads the file
 * afresh.
 */
#include "AppSettings.h"
#include "FakeSystemAppearance.h"
#include "L10n.h"
#include "SettingsTestFixture.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

// Every test starts from a clean defaults file holding only a fixed seed.
class TestAppSettingsSetters : public QObject, private SettingsTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init() before and cleanup() after every test function, and for table-driven
    // tests around every row, so no row sees what an earlier one set.
    void init();
    void cleanup();
    void settersClampAndWrite_data();
    void settersClampAndWrite();
    void overwritingTurnsOffExportFolderAndFormat();
    void overwritingOffChangesNothingElse();
    void formatStaysOriginalWhileOverwriting();
    void exportAndOverwriteExcludeEachOther();
    void cornerStylesExcludeEachOther();
    void borderSuffixFollowsTheSaveMode();
    void swappingTwiceRestoresBothFrames();
    void rgbComponentsAreSetOneByOne();
    void colorsAreQuantised();
    void languageCodeIsLowerCasedOrCleared();
    void languageChangeIsAnnouncedAfterTheCodeIsStored_data();
    void languageChangeIsAnnouncedAfterTheCodeIsStored();
    void smallHeightChangesAreIgnored();
    void pendingThresholdOfZeroIsNotStored();
    void totalOnlyGrows();
    void rolledSeedIsWrittenAsText();
    void customFolderIsClearedWithItsMode();
    void resetTouchesOnlyOutputPreferences();
    void everythingPersistsAcrossARestart();
};

void TestAppSettingsSetters::init()
{
    setUpSettingsTest();
}

void TestAppSettingsSetters::cleanup()
{
    tearDownSettingsTest();
}

// Arguments and results travel as double so that one table serves both integer and fractional
// setters. The whole numbers used here are represented exactly, so the conversions lose nothing.
void TestAppSettingsSetters::settersClampAndWrite_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<double>("argument");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("stored");
    QTest::newRow("pixel width 0") << "setPrimaryWidthPixel" << 0.0 << "primaryWidthPixel" << 1.0;
    QTest::newRow("pixel width 2000") << "setPrimaryWidthPixel" << 2000.0 << "primaryWidthPixel" << 1500.0;
    QTest::newRow("pixel width -7") << "setSecondaryWidthPixel" << -7.0 << "secondaryWidthPixel" << 1.0;
    QTest::newRow("shadow angle 400") << "setShadowAngleDegrees" << 400.0 << "shadowAngleDegrees" << 360.0;
    QTest::newRow("shadow angle -10") << "setShadowAngleDegrees" << -10.0 << "shadowAngleDegrees" << 0.0;
    QTest::newRow("jpeg quality 0") << "setJPEGQuality" << 0.0 << "jpegQuality" << 0.05;
    // Comparisons with NaN are false, so a clamp built carelessly from them can let it through. It
    // must end at the lower bound, 0, both in memory and in the file.
    QTest::newRow("not a number to the floor")
        << "setBlackAndWhiteIntensity" << double(NAN) << "blackAndWhiteIntensity" << 0.0;
    QTest::newRow("png level 12") << "setPNGCompression" << 12.0 << "pngCompression" << 9.0;
    QTest::newRow("long edge 30000") << "setOutputMaxLongEdge" << 30000.0 << "outputMaxLongEdge" << 20000.0;
    QTest::newRow("review threshold 50")
        << "setReviewPromptNextThreshold" << 50.0 << "reviewPromptNextThreshold" << 100.0;
    QTest::newRow("nimbus spread 50") << "setNimbusSpreadPercent" << 50.0 << "nimbusSpreadPercent" << 30.0;
}

// Looks up the setter by its name, calls it, and expects the clamped value rather than the
// argument in the property and in the file. A new row with a new setter name also needs an entry
// in this map.
void TestAppSettingsSetters::settersClampAndWrite()
{
    QFETCH(QString, setter);
    QFETCH(double, argument);
    QFETCH(QString, key);
    QFETCH(double, stored);
    const QHash<QString, std::function<void(double)>> setters {
        {"setPrimaryWidthPixel", [this](double v) { m_settings->setPrimaryWidthPixel(int(v)); }},
        {"setSecondaryWidthPixel", [this](double v) { m_settings->setSecondaryWidthPixel(int(v)); }},
        {"setShadowAngleDegrees", [this](double v) { m_settings->setShadowAngleDegrees(v); }},
        {"setJPEGQuality", [this](double v) { m_settings->setJPEGQuality(v); }},
        {"setBlackAndWhiteIntensity", [this](double v) { m_settings->setBlackAndWhiteIntensity(v); }},
        {"setPNGCompression", [this](double v) { m_settings->setPNGCompression(int(v)); }},
        {"setOutputMaxLongEdge", [this](double v) { m_settings->setOutputMaxLongEdge(int(v)); }},
        {"setReviewPromptNextThreshold",
            [this](double v) { m_settings->setReviewPromptNextThreshold(int(v)); }},
        {"setNimbusSpreadPercent", [this](double v) { m_settings->setNimbusSpreadPercent(v); }},
    };
    // QHash::value() returns an empty std::function for an unknown name, and calling that throws.
    // This check turns a misspelt row into an ordinary test failure.
    QVERIFY(setters.contains(setter));
    setters.value(setter)(argument);
    QCOMPARE(m_settings->property(key.toLatin1().constData()).toDouble(), stored);
    QCOMPARE(m_file->writtenFile().value(key).toDouble(), stored);
}

// The three settings are moved away from their defaults first; otherwise the checks would pass
// even if overwriting touched nothing.
void TestAppSettingsSetters::overwritingTurnsOffExportFolderAndFormat()
{
    m_settings->setExportModeEnabled(true);
    m_settings->setOutputDestinationMode(OutputDestinationMode::customFolder);
    m_settings->setOutputFormatMode(OutputFormatMode::png);
    m_settings->setOverwriteOriginal(true);
    QCOMPARE(m_settings->exportModeEnabled(), false);
    QCOMPARE(m_settings->outputDestinationMode(), OutputDestinationMode::originalFolder);
    QCOMPARE(m_settings->outputFormatMode(), OutputFormatMode::original);
    // The settings that were switched along must reach the file too, or they would come back at
    // the next start. Enum values are stored by name, not as numbers.
    const QJsonObject written = m_file->writtenFile();
    QCOMPARE(written.value("overwriteOriginal"), QJsonValue(true));
    QCOMPARE(written.value("exportModeEnabled"), QJsonValue(false));
    QCOMPARE(written.value("outputDestinationMode"), QJsonValue("originalFolder"));
    QCOMPARE(written.value("outputFormatMode"), QJsonValue("original"));
}

// Only switching overwriting on has side effects. Passing false must leave export, folder and
// format as the user set them.
void TestAppSettingsSetters::overwritingOffChangesNothingElse()
{
    m_settings->setOutputDestinationMode(OutputDestinationMode::customFolder);
    m_settings->setOutputFormatMode(OutputFormatMode::tiff);
    m_settings->setExportModeEnabled(true);
    m_settings->setOverwriteOriginal(false);
    QCOMPARE(m_settings->exportModeEnabled(), true);
    QCOMPARE(m_settings->outputDestinationMode(), OutputDestinationMode::customFolder);
    QCOMPARE(m_settings->outputFormatMode(), OutputFormatMode::tiff);
}

// Here overwriting wins over the later call: the format is refused and overwriting stays on.
// Export behaves the other way round and switches overwriting off.
void TestAppSettingsSetters::formatStaysOriginalWhileOverwriting()
{
    m_settings->setOverwriteOriginal(true);
    m_settings->setOutputFormatMode(OutputFormatMode::png);
    QCOMPARE(m_settings->outputFormatMode(), OutputFormatMode::original);
    QCOMPARE(m_file->writtenFile().value("outputFormatMode"), QJsonValue("original"));
}

void TestAppSettingsSetters::exportAndOverwriteExcludeEachOther()
{
    m_settings->setOverwriteOriginal(true);
    m_settings->setExportModeEnabled(true);
    QCOMPARE(m_settings->overwriteOriginal(), false);
    m_settings->setOverwriteOriginal(true);
    // Export is already off at this point. Switching it off again must not be mistaken for a
    // choice that ends overwriting.
    m_settings->setExportModeEnabled(false);
    QCOMPARE(m_settings->overwriteOriginal(), true);
}

// Rounded and beveled corners follow the same rule as export and overwriting: switching one on
// switches the other off, while switching one off leaves the other alone.
void TestAppSettingsSetters::cornerStylesExcludeEachOther()
{
    m_settings->setBeveledCornersEnabled(true);
    m_settings->setRoundedCornersEnabled(true);
    QCOMPARE(m_settings->beveledCornersEnabled(), false);
    m_settings->setBeveledCornersEnabled(true);
    QCOMPARE(m_settings->roundedCornersEnabled(), false);
    m_settings->setRoundedCornersEnabled(false);
    QCOMPARE(m_settings->beveledCornersEnabled(), true);
}

// The effective value depends on the preference and on where the result is saved, while the
// preference itself is kept. Four save situations are run through in turn, each building on the
// one before.
void TestAppSettingsSetters::borderSuffixFollowsTheSaveMode()
{
    m_settings->setAppendBorderInfoToFilename(false);
    QCOMPARE(m_settings->effectiveAppendBorderInfoToFilename(), true); // a new file beside its source
    // A custom folder lets the preference decide, so the stored false now takes effect.
    m_settings->setOutputDestinationMode(OutputDestinationMode::customFolder);
    QCOMPARE(m_settings->effectiveAppendBorderInfoToFilename(), false);
    m_settings->setAppendBorderInfoToFilename(true);
    // Nothing is appended while overwriting, even though the preference has just been set to true.
    // This call also moves the destination back to the original folder.
    m_settings->setOverwriteOriginal(true);
    QCOMPARE(m_settings->effectiveAppendBorderInfoToFilename(), false);
    // Switching export on ends overwriting, so the suffix is back without the preference being set
    // again.
    m_settings->setExportModeEnabled(true);
    QCOMPARE(m_settings->effectiveAppendBorderInfoToFilename(), true);
}

// One swap must exchange unit, both widths and colour, and a second one must bring all of them
// back. Had one field been copied instead of exchanged, its first value would be lost after the
// first swap.
void TestAppSettingsSetters::swappingTwiceRestoresBothFrames()
{
    m_settings->setPrimaryWidthUnit(WidthUnit::pixel);
    m_settings->setPrimaryWidthPixel(1500);
    m_settings->setPrimaryWidthPercent(7.25);
    m_settings->setPrimaryRGB(10, 20, 30);
    // 1 and 1500 are the two ends of the allowed pixel range, so both values must pass unchanged
    // through the other frame's clamp.
    m_settings->setSecondaryWidthPixel(1);
    m_settings->swapBorderSettings();
    // The secondary unit was not set in this test, so the percent seen here is its default, now
    // moved to the primary frame.
    QCOMPARE(m_settings->primaryWidthUnit(), WidthUnit::percent);
    QCOMPARE(m_settings->primaryWidthPixel(), 1);
    QCOMPARE(m_settings->secondaryWidthPercent(), 7.25);
    // The components 10, 20 and 30 are 0A, 14 and 1E in hexadecimal.
    QCOMPARE(m_settings->secondaryHex(), QStringLiteral("#0A141E"));
    m_settings->swapBorderSettings();
    QCOMPARE(m_settings->primaryWidthUnit(), WidthUnit::pixel);
    QCOMPARE(m_settings->primaryWidthPixel(), 1500);
    QCOMPARE(m_settings->primaryWidthPercent(), 7.25);
    QCOMPARE(m_settings->primaryHex(), QStringLiteral("#0A141E"));
    QCOMPARE(m_settings->secondaryWidthPixel(), 1);
    QCOMPARE(m_settings->secondaryHex(), QStringLiteral("#000000"));
}

void TestAppSettingsSetters::rgbComponentsAreSetOneByOne()
{
    // An omitted component is left as it is. Green therefore keeps the 255 of the default white,
    // while 300 is clamped to 255 and -1 to 0.
    m_settings->setPrimaryRGB(300, std::nullopt, -1);
    QCOMPARE(m_settings->primaryRed(), 255);
    QCOMPARE(m_settings->primaryGreen(), 255);
    QCOMPARE(m_settings->primaryBlue(), 0);
    const QJsonObject written = m_file->writtenFile();
    QCOMPARE(written.value("primaryRed"), QJsonValue(255));
    // An omitted component is not written either, so the file gains no entry for a value that was
    // never set.
    QVERIFY(!written.contains("primaryGreen"));
}

// Components are kept as whole steps from 0 to 255: 0.5 * 255 = 127.5, which rounds up to 128. The
// colour read back is built from those steps, so it equals the quantised colour and not the exact
// one passed in.
void TestAppSettingsSetters::colorsAreQuantised()
{
    m_settings->setSecondaryColor(QColor::fromRgbF(1, 0.5f, 0, 1));
    QCOMPARE(m_settings->secondaryRed(), 255);
    QCOMPARE(m_settings->secondaryGreen(), 128);
    QCOMPARE(m_settings->secondaryBlue(), 0);
    QCOMPARE(m_settings->secondaryColor(), QColor(255, 128, 0));
}

void TestAppSettingsSetters::languageCodeIsLowerCasedOrCleared()
{
    m_settings->setPreferredLanguageCode(QStringLiteral("DE"));
    QCOMPARE(m_settings->preferredLanguageCode(), QStringLiteral("de"));
    QCOMPARE(m_file->writtenFile().value("preferredLanguageCode"), QJsonValue("de"));
    QCOMPARE(L10n::currentLanguageCode(), QStringLiteral("de"));
    // An unsupported code clears the choice instead of leaving the earlier "de" in force. The
    // entry is removed from the file, and L10n drops its manual language as well.
    m_settings->setPreferredLanguageCode(QStringLiteral("xx"));
    QVERIFY(!m_settings->preferredLanguageCode());
    QVERIFY(!m_file->writtenFile().contains("preferredLanguageCode"));
    QVERIFY(!L10n::manualLanguageCode());
}

// The test sets "de" before each row, so every row is a real change, including the two that end
// with no language.
void TestAppSettingsSetters::languageChangeIsAnnouncedAfterTheCodeIsStored_data()
{
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::newRow("a supported code") << std::optional<QString>("FR") << std::optional<QString>("fr");
    QTest::newRow("an unsupported code") << std::optional<QString>("xx") << std::optional<QString>();
    QTest::newRow("no code") << std::optional<QString>() << std::optional<QString>();
}

void TestAppSettingsSetters::languageChangeIsAnnouncedAfterTheCodeIsStored()
{
    QFETCH(std::optional<QString>, code);
    QFETCH(std::optional<QString>, stored);
    m_settings->setPreferredLanguageCode(QStringLiteral("de"));
    // Widgets retranslate on the announcement and read the setting, e.g. to mark the chosen language.
    QList<std::optional<QString>> seen;
    // Connected only after "de" has been set, so that this first change is not recorded. The
    // lambda reads the setting during the announcement, which shows whether the code was stored by
    // then.
    const QMetaObject::Connection watch = connect(&L10n::notifier(), &L10nNotifier::languageChanged, this,
        [&] { seen.append(m_settings->preferredLanguageCode()); });
    m_settings->setPreferredLanguageCode(code);
    // The notifier and this test object both outlive the function, but the lambda holds a
    // reference to the local list. Left connected, a later language change would append to a list
    // that no longer exists.
    disconnect(watch);
    // Comparing the whole list also demands exactly one announcement per call.
    QCOMPARE(seen, QList<std::optional<QString>> {stored});
}

// The default height is 760, so 760.4 is too small a change to count: no signal and no write. A
// clear change is still clamped, and 100 becomes 560.
void TestAppSettingsSetters::smallHeightChangesAreIgnored()
{
    QSignalSpy changes(m_settings.get(), &AppSettings::popoverHeightChanged);
    m_settings->setPopoverHeight(760.4);
    QCOMPARE(changes.count(), 0);
    QVERIFY(!m_file->writtenFile().contains("popoverHeight"));
    m_settings->setPopoverHeight(100);
    QCOMPARE(m_settings->popoverHeight(), 560.0);
    QCOMPARE(m_file->writtenFile().value("popoverHeight"), QJsonValue(560));
}

void TestAppSettingsSetters::pendingThresholdOfZeroIsNotStored()
{
    m_settings->setReviewPromptPendingThreshold(200);
    QCOMPARE(m_file->writtenFile().value("reviewPromptPendingThreshold"), QJsonValue(200));
    // Memory and file part ways here. The getter returns 0, while the entry is removed, so after a
    // restart the threshold reads as not set.
    m_settings->setReviewPromptPendingThreshold(0);
    QCOMPARE(m_settings->reviewPromptPendingThreshold(), 0);
    QVERIFY(!m_file->writtenFile().contains("reviewPromptPendingThreshold"));
}

// Zero and negative amounts are ignored and cause no write, so the total cannot shrink. Real
// amounts add up: 12 + 3 = 15.
void TestAppSettingsSetters::totalOnlyGrows()
{
    m_settings->incrementTotalProcessed(0);
    m_settings->incrementTotalProcessed(-3);
    QCOMPARE(m_settings->totalProcessedCount(), 0);
    QVERIFY(!m_file->writtenFile().contains("totalProcessedCount"));
    m_settings->incrementTotalProcessed(12);
    m_settings->incrementTotalProcessed(3);
    QCOMPARE(m_settings->totalProcessedCount(), 15);
    QCOMPARE(m_file->writtenFile().value("totalProcessedCount"), QJsonValue(15));
}

// A rolled seed obeys the same rules as one drawn while loading: it is not 0, and it is stored as
// decimal text to keep all 64 bits.
void TestAppSettingsSetters::rolledSeedIsWrittenAsText()
{
    m_settings->rollRandomizeBordersSeed();
    QVERIFY(m_settings->randomizeBordersSeed() != 0);
    QCOMPARE(m_file->writtenFile().value("randomizeBordersSeed"),
        QJsonValue(QString::number(m_settings->randomizeBordersSeed())));
}

void TestAppSettingsSetters::customFolderIsClearedWithItsMode()
{
    m_settings->setOutputDestinationMode(OutputDestinationMode::customFolder);
    m_settings->setOutputDestinationBookmark(QByteArray("/home/me/out"), QStringLiteral("/home/me/out"));
    QCOMPARE(m_settings->outputDestinationMode(), OutputDestinationMode::customFolder);
    QCOMPARE(m_file->writtenFile().value("outputDestinationPath"), QJsonValue("/home/me/out"));
    // Bookmark, path and mode are cleared together. A custom-folder mode that remained without its
    // folder would point nowhere.
    m_settings->clearCustomOutputFolder();
    QVERIFY(!m_settings->outputDestinationBookmark());
    QVERIFY(!m_settings->outputDestinationPath());
    QCOMPARE(m_settings->outputDestinationMode(), OutputDestinationMode::originalFolder);
    const QJsonObject written = m_file->writtenFile();
    QVERIFY(!written.contains("outputDestinationBookmark"));
    QVERIFY(!written.contains("outputDestinationPath"));
}

void TestAppSettingsSetters::resetTouchesOnlyOutputPreferences()
{
    // Eight output preferences are moved off their defaults, so that a reset which misses one of
    // them is noticed.
    m_settings->setExportModeEnabled(true);
    m_settings->setOutputFormatMode(OutputFormatMode::heic);
    m_settings->setJPEGQuality(0.5);
    m_settings->setTiffCompressionMode(TiffCompressionMode::lzw);
    m_settings->setOutputMaxLongEdge(2000);
    m_settings->setSharpenAfterDownscale(true);
    m_settings->setPreserveSharpnessOnCrop(false);
    m_settings->setAppendBorderInfoToFilename(false);
    // Shadow and window mode do not belong to the output preferences. They are changed here to
    // prove that the reset leaves them alone.
    m_settings->setShadowEnabled(true);
    m_settings->setDetachedWindowMode(true);
    m_settings->resetOutputPreferencesToDefaults();
    QCOMPARE(m_settings->exportModeEnabled(), false);
    QCOMPARE(m_settings->outputFormatMode(), OutputFormatMode::original);
    QCOMPARE(m_settings->jpegQuality(), 0.95);
    QCOMPARE(m_settings->tiffCompressionMode(), TiffCompressionMode::original);
    QCOMPARE(m_settings->outputMaxLongEdge(), 0);
    QCOMPARE(m_settings->sharpenAfterDownscale(), false);
    QCOMPARE(m_settings->preserveSharpnessOnCrop(), true);
    QCOMPARE(m_settings->appendBorderInfoToFilename(), true);
    QCOMPARE(m_settings->shadowEnabled(), true);
    QCOMPARE(m_settings->detachedWindowMode(), true);
}

void TestAppSettingsSetters::everythingPersistsAcrossARestart()
{
    m_settings->setPrimaryWidthUnit(WidthUnit::pixel);
    m_settings->setPrimaryWidthPixel(123);
    m_settings->setSecondaryWidthPercent(4.5);
    m_settings->setDoubleBorderEnabled(true);
    m_settings->setBlackAndWhiteLook(BlackAndWhiteLook::matte);
    m_settings->setOutputAspectRatioPreset(OutputAspectRatioPreset::portrait4x5);
    m_settings->setSmartColorMode(SmartColorMode::edge);
    m_settings->setSmartColorPairIndex(12);
    // The length is given explicitly because these bytes are not text. They must come back
    // unchanged although the file is JSON, which holds no raw binary data.
    m_settings->setOutputDestinationBookmark(QByteArray("\x01\x02", 2), QStringLiteral("/out"));
    m_settings->setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
    m_settings->setHEICQuality(0.7);
    // Taken now because m_settings is empty after the reset below.
    const quint64 seed = m_settings->randomizeBordersSeed();

    // The old object goes before the file is reopened, so the new one can get its values only from
    // what was stored. cleanup() later runs with m_settings already empty.
    m_settings.reset();
    m_file->reopen();
    AppSettings restarted;
    QCOMPARE(restarted.primaryWidthUnit(), WidthUnit::pixel);
    QCOMPARE(restarted.primaryWidthPixel(), 123);
    QCOMPARE(restarted.secondaryWidthPercent(), 4.5);
    QCOMPARE(restarted.doubleBorderEnabled(), true);
    QCOMPARE(restarted.blackAndWhiteLook(), BlackAndWhiteLook::matte);
    QCOMPARE(restarted.outputAspectRatioPreset(), OutputAspectRatioPreset::portrait4x5);
    QCOMPARE(restarted.smartColorMode(), SmartColorMode::edge);
    QCOMPARE(restarted.smartColorPairIndex(), 12);
    QCOMPARE(restarted.outputDestinationBookmark(), QByteArray("\x01\x02", 2));
    QCOMPARE(restarted.outputDestinationPath(), QStringLiteral("/out"));
    QCOMPARE(restarted.interfaceAppearanceMode(), InterfaceAppearanceMode::dark);
    QCOMPARE(restarted.heicQuality(), 0.7);
    QCOMPARE(restarted.randomizeBordersSeed(), seed);
}

// As these tests use QColor but no widgets or windows, a QCoreApplication is enough to run them.
QTEST_GUILESS_MAIN(TestAppSettingsSetters)
#include "TestAppSettingsSetters.moc"
