/*
 * Guards the text and number forms of the setting enums, the shapes of the aspect presets and the
 * table of smart colour pairs. Names and indices are converted both ways or probed just outside
 * their range, where an empty optional is expected instead of a nearby value. Checks over all
 * cases take in new cases by themselves, while the literal counts and indices must be changed by
 * hand when an enum or the table grows.
 */
#include "OutputAspectRatioPreset.h"
#include "SettingEnums.h"
#include "SmartColorPair.h"
#include "SmartColorTarget.h"

#include <QTest>

class TestSettingEnums : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rawValuesAreCaseNames();
    void onlyExactCaseNamesParse_data();
    void onlyExactCaseNamesParse();
    void aspectPresetsCarryTheirShape();
    void swappingOrientationTwiceGivesThePresetBack();
    void smartColorRawValues();
    void pairIndexNeverReachesPastTheTable_data();
    void pairIndexNeverReachesPastTheTable();
};

void TestSettingEnums::rawValuesAreCaseNames()
{
    QCOMPARE(rawValue(WidthUnit::pixel), QStringLiteral("pixel"));
    QCOMPARE(rawValue(BlackAndWhiteLook::highContrast), QStringLiteral("highContrast"));
    QCOMPARE(rawValue(OutputDestinationMode::customFolder), QStringLiteral("customFolder"));
    // The name holds digits and an inner x, which must come through unchanged.
    QCOMPARE(
        rawValue(OutputAspectRatioPreset::instagramPortrait1x191), QStringLiteral("instagramPortrait1x191"));
    // Round trip: each mode's text must parse back to the same mode.
    for (const OutputFormatMode mode : allCases<OutputFormatMode>())
        QCOMPARE(enumFromRawValue<OutputFormatMode>(rawValue(mode)), mode);
    // Adding or removing a case fails here until the count is changed too.
    QCOMPARE(allCases<TiffCompressionMode>().size(), 4u);
    QCOMPARE(allCases<OutputAspectRatioPreset>().size(), 14u);
}

void TestSettingEnums::onlyExactCaseNamesParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    // Parsing neither folds case nor trims: one different letter or a trailing space is enough to
    // be refused.
    QTest::newRow("capitalised Pixel") << "Pixel" << false;
    QTest::newRow("upper-case PERCENT") << "PERCENT" << false;
    QTest::newRow("empty text") << "" << false;
    QTest::newRow("exact pixel") << "pixel" << true;
    QTest::newRow("trailing space") << "pixel " << false;
}

void TestSettingEnums::onlyExactCaseNamesParse()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QCOMPARE(enumFromRawValue<WidthUnit>(text).has_value(), parses);
    // These two checks do not use the row's data and simply repeat for each row; they show that a
    // capital inside a name counts as well.
    QCOMPARE(
        enumFromRawValue<BlackAndWhiteLook>(QStringLiteral("highContrast")), BlackAndWhiteLook::highContrast);
    QVERIFY(!enumFromRawValue<BlackAndWhiteLook>(QStringLiteral("highcontrast")));
}

void TestSettingEnums::aspectPresetsCarryTheirShape()
{
    // The original shape has no ratio of its own, so it yields an empty optional and turns into
    // itself, as the square does.
    QVERIFY(!aspectRatio(OutputAspectRatioPreset::original));
    QCOMPARE(shortLabel(OutputAspectRatioPreset::original), QStringLiteral("Original"));
    QCOMPARE(swappedOrientation(OutputAspectRatioPreset::original), OutputAspectRatioPreset::original);
    QCOMPARE(swappedOrientation(OutputAspectRatioPreset::square1x1), OutputAspectRatioPreset::square1x1);
    // Ratios are width over height: 16 / 9 = 1.777..., and 1 / 1.91 = 0.52356... for the portrait
    // preset below.
    QCOMPARE(*aspectRatio(OutputAspectRatioPreset::landscape16x9), 1.7777777777777777);
    QCOMPARE(*aspectRatio(OutputAspectRatioPreset::instagramPortrait1x191), 0.5235602094240838);
    QCOMPARE(shortLabel(OutputAspectRatioPreset::instagramLandscape191x1), QStringLiteral("1.91:1"));
    // A turned preset has the reciprocal ratio.
    for (const OutputAspectRatioPreset preset : allCases<OutputAspectRatioPreset>()) {
        // For 16:9 the turned ratio is 9 / 16, and the product is 1. The tolerance allows for
        // rounding in the division; the preset without a ratio must stay without one when turned.
        const auto ratio = aspectRatio(preset);
        const auto turned = aspectRatio(swappedOrientation(preset));
        QCOMPARE(ratio.has_value(), turned.has_value());
        if (ratio)
            QVERIFY(qAbs(*ratio * *turned - 1.0) < 1e-12);
    }
}

void TestSettingEnums::swappingOrientationTwiceGivesThePresetBack()
{
    // Fails if two presets turn into the same one, since only one of them could be given back.
    for (const OutputAspectRatioPreset preset : allCases<OutputAspectRatioPreset>())
        QCOMPARE(swappedOrientation(swappedOrientation(preset)), preset);
}

void TestSettingEnums::smartColorRawValues()
{
    // 8 and -1 lie just outside the modes; 7, the last one, is still accepted.
    QVERIFY(!smartColorModeFromRawValue(8));
    QVERIFY(!smartColorModeFromRawValue(-1));
    QCOMPARE(smartColorModeFromRawValue(7), SmartColorMode::intense);
    QVERIFY(!smartColorTargetFromRawValue(3));
    QCOMPARE(smartColorTargetFromRawValue(2), SmartColorTarget::both);
    // Stepping wraps round at both ends: after the last mode comes none, and before none comes the
    // last.
    QCOMPARE(next(SmartColorMode::intense), SmartColorMode::none);
    QCOMPARE(prev(SmartColorMode::none), SmartColorMode::intense);
    QCOMPARE(next(SmartColorMode::none), SmartColorMode::dominant);
}

void TestSettingEnums::pairIndexNeverReachesPastTheTable_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("selectsPair");
    // Indices count from 1, with 0 kept for "no pair", so the last valid index equals the number
    // of pairs, 26, and not 25.
    QTest::newRow("0 is no pair") << 0 << false;
    QTest::newRow("first") << 1 << true;
    QTest::newRow("last") << 26 << true;
    QTest::newRow("one past the end") << 27 << false;
    QTest::newRow("far past the end") << 5000 << false;
    QTest::newRow("negative") << -1 << false;
}

void TestSettingEnums::pairIndexNeverReachesPastTheTable()
{
    QFETCH(int, index);
    QFETCH(bool, selectsPair);
    QCOMPARE(SmartColorPair::atIndex(index).has_value(), selectsPair);
    // Pins both ends of the table, so that a reordering which moves either pair is noticed.
    // Dereferencing relies on both indices being valid.
    QCOMPARE(*SmartColorPair::atIndex(1), (SmartColorPair {SmartColorMode::dominant, SmartColorMode::edge}));
    QCOMPARE(*SmartColorPair::atIndex(26), (SmartColorPair {SmartColorMode::average, SmartColorMode::edge}));
    // A pair always names two real colours; having none is expressed by index 0 instead.
    for (const SmartColorPair& pair : SmartColorPair::all)
        QVERIFY(pair.primaryMode != SmartColorMode::none && pair.secondaryMode != SmartColorMode::none);
}

QTEST_GUILESS_MAIN(TestSettingEnums)
#include "TestSettingEnums.moc"
