/*
 * Pins down how image edit settings are clamped, compared and hashed, and which tone curves can be
 * read as five points. The tests share no state: each builds its values in memory and compares the
 * results, so the main without a GUI is enough.
 */
#include "ImageEditSettings.h"

#include <QTest>

#include <cmath>

class TestImageEditSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clampingLimitsEveryValue();
    void clampingKeepsTheCurveLength();
    void neutralMeansUnedited();
    void equalPointsHashAlike();
    void onlyFivePointCurvesAreReadByPosition_data();
    void onlyFivePointCurvesAreReadByPosition();
};

void TestImageEditSettings::clampingLimitsEveryValue()
{
    ImageEditSettings settings;
    // The values overshoot their limits on both sides: 55 comes down to 40, while -3 goes up to
    // -2.5.
    settings.temperature = 55;
    settings.exposure = -3;
    settings.clarity = 70;
    // Comparisons with NaN are false, so a clamp made only of them could let it through.
    settings.tint = std::nan("");
    settings.channelMixBlue = -250;
    // Each coordinate is limited to 0...1 by itself, giving (1, 0). Index 4 relies on a default
    // curve of at least five points.
    settings.toneCurvePoints[4] = {1.2, -0.1};
    const ImageEditSettings clamped = settings.clamped();
    QCOMPARE(clamped.temperature, 40.0);
    QCOMPARE(clamped.exposure, -2.5);
    QCOMPARE(clamped.clarity, 60.0);
    QCOMPARE(clamped.tint, -40.0); // not a number becomes the lower bound
    QCOMPARE(clamped.channelMixBlue, -100.0);
    QCOMPARE(clamped.toneCurvePoints[4], (ToneCurvePoint {1, 0}));
    // Clamping twice must give the same as clamping once.
    QCOMPARE(clamped.clamped(), clamped);
}

void TestImageEditSettings::clampingKeepsTheCurveLength()
{
    ImageEditSettings settings;
    settings.toneCurvePoints.clear();
    QVERIFY(settings.clamped().toneCurvePoints.isEmpty());
    // Seven unsorted points, of which only the last is out of range: its y of 2 becomes 1. The
    // first stays first, so clamping neither sorts nor trims the list.
    settings.toneCurvePoints = {{0.9, 0.1}, {0.1, 0.9}, {0, 0}, {1, 1}, {0.5, 0.5}, {0.2, 0.2}, {0.3, 2}};
    const QList<ToneCurvePoint> clamped = settings.clamped().toneCurvePoints;
    QCOMPARE(clamped.size(), 7);
    QCOMPARE(clamped.first(), (ToneCurvePoint {0.9, 0.1}));
    QCOMPARE(clamped.last(), (ToneCurvePoint {0.3, 1}));
}

void TestImageEditSettings::neutralMeansUnedited()
{
    QCOMPARE(ImageEditSettings::neutral().clamped(), ImageEditSettings::neutral());
    ImageEditSettings curve = ImageEditSettings::neutral();
    // Moving a single point is enough to make the settings differ from neutral.
    curve.toneCurvePoints[2].y = 0.6;
    QVERIFY(curve != ImageEditSettings::neutral());
    ImageEditSettings preset = ImageEditSettings::neutral();
    preset.blackAndWhitePreset = ImageEditBlackAndWhitePreset::matte; // black and white still off
    QVERIFY(preset != ImageEditSettings::neutral());
}

void TestImageEditSettings::equalPointsHashAlike()
{
    // The two zeros compare equal but differ in their bits, and equal keys must hash alike for
    // QHash and QSet to find them.
    const ToneCurvePoint positive {0.0, 0.5};
    const ToneCurvePoint negative {-0.0, 0.5};
    QCOMPARE(positive, negative);
    QCOMPARE(qHash(positive), qHash(negative));
}

void TestImageEditSettings::onlyFivePointCurvesAreReadByPosition_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    // Four and six sit right beside the one accepted length, so a test for "at least five" or "at
    // most five" would fail here.
    QTest::newRow("four") << 4;
    QTest::newRow("five") << 5;
    QTest::newRow("six") << 6;
}

void TestImageEditSettings::onlyFivePointCurvesAreReadByPosition()
{
    QFETCH(int, count);
    QList<ToneCurvePoint> points;
    // Quarter steps put the fifth point, i = 4, at exactly (1, 1), which the last check looks for.
    for (int i = 0; i < count; ++i)
        points.append({i / 4.0, i / 4.0});
    const auto curve = fivePointCurve(points);
    QCOMPARE(curve.has_value(), count == 5);
    if (curve)
        QCOMPARE((*curve)[4], (ToneCurvePoint {1, 1}));
}

QTEST_GUILESS_MAIN(TestImageEditSettings)
#include "TestImageEditSettings.moc"
