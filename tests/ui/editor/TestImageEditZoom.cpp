/*
 * Feeds tables of plain numbers to the functions of ImageEditZoom and compares the results, with
 * no widget involved. A zoom of 1 means fitted, and fit times zoom is the effective scale, where 1
 * is 100 %; the expected values follow from that relation and from the limits on each side. The
 * last test joins the parts, turning a slider value into a zoom and a pan and reading the slider
 * back from them.
 */
#include "ImageEditZoom.h"

#include <QTest>

#include <cmath>

namespace Z = ImageEditZoom;

// The editor's zoom relative to fit: the fit scale, the percentage, 100 %, the fit <-> 100 % toggle
// and the slider, which works on the effective scale and never zooms out below fit.
class TestImageEditZoom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fitScale_data();
    void fitScale();
    void percent_data();
    void percent();
    void pixelPerfect_data();
    void pixelPerfect();
    void toggle_data();
    void toggle();
    void sliderRange_data();
    void sliderRange();
    void sliderWrite_data();
    void sliderWrite();
};

void TestImageEditZoom::fitScale_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSizeF>("viewport");
    QTest::addColumn<double>("displayScale");
    QTest::addColumn<double>("expected");
    // At display scale 2 the photo measures 2000 x 1500 points. The width would allow 1000 / 2000
    // = 0.5 and the height 600 / 1500 = 0.4, and the smaller decides.
    QTest::newRow("4000 x 3000 at scale 2 in 1000 x 600")
        << QSize(4000, 3000) << QSizeF(1000, 600) << 2.0 << 0.4;
    QTest::newRow("wide photo: width decides") << QSize(2000, 500) << QSizeF(1000, 600) << 1.0 << 0.5;
    // A display scale of 0.5 counts as 1, so the result is 500 / 1000 = 0.5; taken as it is, it
    // would give 0.25.
    QTest::newRow("scale below 1 enlarges nothing") << QSize(1000, 500) << QSizeF(500, 500) << 0.5 << 0.5;
    // An empty or negative size gives 1, which keeps zero out of the divisions here and in callers
    // that divide by the fit.
    QTest::newRow("empty photo") << QSize(0, 300) << QSizeF(500, 500) << 1.0 << 1.0;
    QTest::newRow("empty viewport") << QSize(300, 300) << QSizeF(500, 0) << 1.0 << 1.0;
    QTest::newRow("negative viewport") << QSize(300, 300) << QSizeF(-5, 200) << 1.0 << 1.0;
}

void TestImageEditZoom::fitScale()
{
    QFETCH(QSize, pixels);
    QFETCH(QSizeF, viewport);
    QFETCH(double, displayScale);
    QFETCH(double, expected);
    QCOMPARE(Z::imageFitZoomScale(pixels, viewport, displayScale), expected);
}

void TestImageEditZoom::percent_data()
{
    QTest::addColumn<double>("fit");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("expected");
    QTest::newRow("fit 0.4 at zoom 2.5 is 100 %") << 0.4 << 2.5 << 100;
    QTest::newRow("12.5 % rounds up") << 0.125 << 1.0 << 13;
    QTest::newRow("99.5 % rounds up") << 0.995 << 1.0 << 100;
    QTest::newRow("fitted 4000 px photo") << 0.2 << 1.0 << 20;
}

void TestImageEditZoom::percent()
{
    QFETCH(double, fit);
    QFETCH(double, zoom);
    QFETCH(int, expected);
    QCOMPARE(Z::effectiveZoomPercent(fit, zoom), expected);
}

void TestImageEditZoom::pixelPerfect_data()
{
    QTest::addColumn<double>("fit");
    QTest::addColumn<double>("expected");
    QTest::newRow("half") << 0.5 << 2.0;
    QTest::newRow("a small photo fitted at 500 %") << 5.0 << 0.2;
    // The fit is raised to 0.0001 before dividing, so the zoom stops at 1 / 0.0001 = 10000 instead
    // of reaching 20000.
    QTest::newRow("a fit scale below 0.0001") << 0.00005 << 10000.0;
}

void TestImageEditZoom::pixelPerfect()
{
    QFETCH(double, fit);
    QFETCH(double, expected);
    QCOMPARE(Z::pixelPerfectZoom(fit), expected);
}

void TestImageEditZoom::toggle_data()
{
    QTest::addColumn<double>("effective"); // at fit 0.5
    QTest::addColumn<double>("expected");
    // Deviations of 0.015 and 0.02 from 100 % still count as being there, while 0.04 does not, so
    // the tolerance lies between the last two.
    QTest::newRow("0.985 counts as 100 %: back to fit") << 0.985 << 1.0;
    QTest::newRow("1.02 counts as 100 %: back to fit") << 1.02 << 1.0;
    QTest::newRow("0.96 goes to 100 %") << 0.96 << 2.0;
    QTest::newRow("fitted goes to 100 %") << 0.5 << 2.0;
}

void TestImageEditZoom::toggle()
{
    QFETCH(double, effective);
    QFETCH(double, expected);
    // The table holds effective scales, so they are divided by the fit to get the zoom: 0.96
    // becomes 1.92.
    QCOMPARE(Z::toggledFitAndPixelPerfectZoom(0.5, effective / 0.5), expected);
}

void TestImageEditZoom::sliderRange_data()
{
    QTest::addColumn<double>("fit");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("from fit to 400 %") << 0.5 << 0.5 << 4.0;
    // The lower end is pulled down to 4 so that it never exceeds the upper one, which std::clamp()
    // in sliderWrite() requires.
    QTest::newRow("fitted above 400 %: collapses to 4") << 5.0 << 4.0 << 4.0;
}

void TestImageEditZoom::sliderRange()
{
    QFETCH(double, fit);
    QFETCH(double, lower);
    QFETCH(double, upper);
    const Z::SliderRange range = Z::sliderRange(fit);
    QCOMPARE(range.lower, lower);
    QCOMPARE(range.upper, upper);
}

void TestImageEditZoom::sliderWrite_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("fit");
    QTest::addColumn<double>("oldZoom");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSizeF>("pan");
    const QSizeF pan(40, -20);
    // The new zoom is 1.0 / 0.5 = 2, half the old 4, and the pan is scaled by the same ratio, from
    // (40, -20) to (20, -10).
    QTest::newRow("200 % to 100 % at fit 0.5 halves the pan") << 1.0 << 0.5 << 4.0 << 2.0 << QSizeF(20, -10);
    QTest::newRow("never below fit") << 0.2 << 0.5 << 2.0 << 1.0 << QSizeF(20, -10);
    // 9 is limited to 4, so the zoom is 4 / 0.5 = 8. That is four times the old zoom, and the pan
    // grows fourfold too.
    QTest::newRow("never above 400 %") << 9.0 << 0.5 << 2.0 << 8.0 << QSizeF(160, -80);
    // Dividing 4 by the fit of 5 would give 0.8, which is below fit, so the zoom stays 1 and the
    // pan is unchanged.
    QTest::newRow("a collapsed range stays fitted") << 4.0 << 5.0 << 1.0 << 1.0 << pan;
}

void TestImageEditZoom::sliderWrite()
{
    QFETCH(double, value);
    QFETCH(double, fit);
    QFETCH(double, oldZoom);
    QFETCH(double, zoom);
    QFETCH(QSizeF, pan);
    const Z::SliderWrite write = Z::sliderWrite(value, fit, oldZoom, QSizeF(40, -20));
    QCOMPARE(write.zoom, zoom);
    QCOMPARE(write.panOffset, pan);
    // The slider reads back what it wrote, within its range.
    QCOMPARE(Z::sliderValue(fit, write.zoom),
        std::clamp(value, Z::sliderRange(fit).lower, Z::sliderRange(fit).upper));
}

QTEST_MAIN(TestImageEditZoom)
#include "TestImageEditZoom.moc"
