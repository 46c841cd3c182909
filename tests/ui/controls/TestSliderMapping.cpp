/*
 * Pins the number curves between a slider's track, 0 to 1, and the value it sets. Pixel and
 * percent sliders keep a zone at the start of the track for 0 and run logarithmically after it,
 * with rounding that gets coarser as values grow. The bevel curve is logarithmic without such a
 * zone, and corner values are linear with an optional step. Several tests go there and back, so a
 * change to one direction has to be matched in the other.
 */
#include "SliderMapping.h"

#include <QTest>

#include <cmath>

using namespace SliderMapping;

// The look sliders' curves, both ways, with the figures the frame, corner and shadow rows rely on.
class TestSliderMapping : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pixelPosition_data();
    void pixelPosition();
    void pixelValue_data();
    void pixelValue();
    void pixelRawValuesRoundToRoundFigures_data();
    void pixelRawValuesRoundToRoundFigures();
    void percentValue_data();
    void percentValue();
    void percentPosition();
    void bevelCurve_data();
    void bevelCurve();
    void cornerValue_data();
    void cornerValue();
    void rangesWithoutALogScaleStayFinite();
};

namespace {

// The first 5.5 % of the track means 0; the logarithmic part has the remaining 0.945.
constexpr double zeroZone = 0.055;

} // namespace

void TestSliderMapping::pixelPosition_data()
{
    QTest::addColumn<double>("pixels");
    QTest::addColumn<double>("position");
    QTest::newRow("0 at the start") << 0.0 << 0.0;
    QTest::newRow("below 1 at the start") << 0.6 << 0.0;
    QTest::newRow("1 at the zero zone's edge") << 1.0 << 0.055;
    // The figures fit 0.055 + 0.945 * ln(pixels) / ln(1500): for 20 that is 0.055 + 0.945 * 0.4096
    // = 0.4421.
    QTest::newRow("20") << 20.0 << 0.4421;
    QTest::newRow("100") << 100.0 << 0.6501;
    QTest::newRow("1500 at the end") << 1500.0 << 1.0;
    // Positions aren't clamped at the end: 3000 pixels give a place beyond the track.
    QTest::newRow("beyond the range beyond the end") << 3000.0 << 1.0896;
}

void TestSliderMapping::pixelPosition()
{
    QFETCH(double, pixels);
    QFETCH(double, position);
    QVERIFY2(std::abs(logPixelPosition(pixels, 1, 1500, zeroZone) - position) < 1e-4,
        qPrintable(QString::number(logPixelPosition(pixels, 1, 1500, zeroZone))));
}

void TestSliderMapping::pixelValue_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("pixels");
    QTest::newRow("start") << 0.0 << 0;
    QTest::newRow("inside the zero zone") << 0.05 << 0;
    // The edge itself still belongs to the zone; the smallest width, 1, starts just after it.
    QTest::newRow("on the zero zone's edge") << 0.055 << 0;
    QTest::newRow("just past the zero zone") << 0.056 << 1;
    QTest::newRow("small widths unrounded") << 0.3 << 7;
    // (0.5 - 0.055) / 0.945 = 0.4709, and 1500 to that power is 31.3, which goes to the nearest
    // ten.
    QTest::newRow("raw 31.3 to tens") << 0.5 << 30;
    QTest::newRow("raw 147.2 to hundreds") << 0.7 << 100;
    QTest::newRow("raw 691.8 to hundreds") << 0.9 << 700;
    QTest::newRow("end") << 1.0 << 1500;
}

void TestSliderMapping::pixelValue()
{
    QFETCH(double, position);
    QFETCH(int, pixels);
    QCOMPARE(logPixelValue(position, 1, 1500, zeroZone), pixels);
}

void TestSliderMapping::pixelRawValuesRoundToRoundFigures_data()
{
    QTest::addColumn<double>("raw");
    QTest::addColumn<int>("pixels");
    QTest::newRow("19 stays") << 19.0 << 19;
    // 25, 95 and 1450 lie exactly on a half, so the trip to a position and back must not lose
    // enough precision to tip them downwards.
    QTest::newRow("25 up to 30") << 25.0 << 30;
    QTest::newRow("95 up to 100") << 95.0 << 100;
    QTest::newRow("1449 down to 1400") << 1449.0 << 1400;
    QTest::newRow("1450 up to 1500") << 1450.0 << 1500;
}

void TestSliderMapping::pixelRawValuesRoundToRoundFigures()
{
    QFETCH(double, raw);
    QFETCH(int, pixels);
    // logPixelValue takes a position, so the raw width is first turned into the position that
    // stands for it.
    QCOMPARE(logPixelValue(logPixelPosition(raw, 1, 1500, zeroZone), 1, 1500, zeroZone), pixels);
    // The cap holds whatever the range says.
    QCOMPARE(logPixelValue(1, 1, 5000, zeroZone), 1500);
}

void TestSliderMapping::percentValue_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("percent");
    QTest::newRow("inside the zero zone") << 0.05 << 100.0 << 0.0;
    QTest::newRow("range start") << 0.0551 << 100.0 << 0.1;
    QTest::newRow("raw 2.586 to tenths") << 0.5 << 100.0 << 2.6;
    // Here 11.16 is nearer to 10 than to 15; the raw 2.586 in the row above keeps a decimal.
    QTest::newRow("raw 11.16 to fives") << 0.7 << 100.0 << 10.0;
    QTest::newRow("end exactly 100") << 1.0 << 100.0 << 100.0;
    // The nearest five to 13 is 15, which would lie outside the range, so the range end has to
    // win.
    QTest::newRow("rounding never passes an odd range end") << 1.0 << 13.0 << 13.0;
}

void TestSliderMapping::percentValue()
{
    QFETCH(double, position);
    QFETCH(double, maxValue);
    QFETCH(double, percent);
    QCOMPARE(logPercentValue(position, 0.1, maxValue, zeroZone), percent);
}

void TestSliderMapping::percentPosition()
{
    QCOMPARE(logPercentPosition(0, 0.1, 100, zeroZone), 0.0);
    QCOMPARE(logPercentPosition(-3, 0.1, 100, zeroZone), 0.0);
    // Differs from the pixel curve, where a value below the range start goes to 0: a small but
    // positive percentage stays at the zone's edge.
    QCOMPARE(logPercentPosition(0.05, 0.1, 100, zeroZone), zeroZone); // below the range: its start
    QCOMPARE(logPercentPosition(100, 0.1, 100, zeroZone), 1.0);
}

void TestSliderMapping::bevelCurve_data()
{
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("value");
    QTest::newRow("shadow range start writes 0.1, never 0") << 0.1 << 20.0 << 0.0 << 0.1;
    QTest::newRow("shadow range end") << 0.1 << 20.0 << 1.0 << 20.0;
    // 0.1 * (100 / 0.1)^0.5 = 0.1 * 31.62 = 3.162, the root of 10.
    QTest::newRow("bevel middle, unrounded") << 0.1 << 100.0 << 0.5 << std::sqrt(10.0);
    // 0.01 * 10000^0.1 is about 0.025, under the 0.05 from which a value is kept.
    QTest::newRow("below 0.05 writes 0") << 0.01 << 100.0 << 0.1 << 0.0;
}

void TestSliderMapping::bevelCurve()
{
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(double, position);
    QFETCH(double, value);
    const double written = logBevelValue(position, minValue, maxValue);
    QVERIFY2(std::abs(written - value) < 1e-9, qPrintable(QString::number(written)));
    // A written 0 has lost its position, so the way back is checked for positive values only.
    if (written > 0)
        QVERIFY(std::abs(logBevelPosition(written, minValue, maxValue) - position) < 1e-9);
}

void TestSliderMapping::cornerValue_data()
{
    QTest::addColumn<double>("track");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::newRow("down to a whole number") << 37.4 << 1.0 << 37.0;
    QTest::newRow("half away from zero") << 37.5 << 1.0 << 38.0;
    QTest::newRow("above the range") << 120.0 << 1.0 << 100.0;
    QTest::newRow("below the range") << -5.0 << 1.0 << 0.0;
    // 12.5 / 5 = 2.5, and the half goes up to 3 steps, which is 15.
    QTest::newRow("step 5") << 12.5 << 5.0 << 15.0;
    QTest::newRow("no step: clamped only") << 12.34 << 0.0 << 12.34;
}

void TestSliderMapping::cornerValue()
{
    QFETCH(double, track);
    QFETCH(double, step);
    QFETCH(double, value);
    QCOMPARE(cornerPercentValue(track, 0, 100, step), value);
}

void TestSliderMapping::rangesWithoutALogScaleStayFinite()
{
    // A start of 0 has no logarithm, equal ends make the divisor ln(hi / lo) zero, and the last
    // range runs backwards. The positions fall back to the start of the scale, and the values must
    // not become infinite or NaN.
    for (const auto& [lo, hi] : {std::pair {0.0, 100.0}, {5.0, 5.0}, {10.0, 1.0}}) {
        QCOMPARE(logBevelPosition(50, lo, hi), 0.0);
        QVERIFY(std::isfinite(logBevelValue(0.5, lo, hi)));
        QCOMPARE(logPercentPosition(50, lo, hi, zeroZone), zeroZone);
        QVERIFY(std::isfinite(logPercentValue(0.5, lo, hi, zeroZone)));
    }
    // NaN fails ordinary comparisons, so it could slip past a range check and reach the slider; it
    // has to end at 0.
    QCOMPARE(logPixelPosition(std::nan(""), 1, 1500, zeroZone), 0.0);
}

QTEST_GUILESS_MAIN(TestSliderMapping)
#include "TestSliderMapping.moc"
