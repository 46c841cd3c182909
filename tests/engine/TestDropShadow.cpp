/*
 * Renders drop shadows onto small synthetic canvases through BorderStages::applyShadowIfNeeded and
 * judges them by the brightness of single pixels. The cases share one geometry: a 400-pixel
 * canvas, the content rectangle in its middle and, for most, a 20-pixel ring, so the expected
 * shadow edges can be worked out by hand. The shadow() helper builds the configuration and
 * brightness() reads the result. libvips has to be started before the first canvas is made, which
 * initTestCase does.
 */
#include "BorderProcessor+Rings.h"
#include "EnginePictures.h"
#include "VipsRuntime.h"
#include "WorkingColorSpace.h"

#include <QTest>

#include <vips/vips8>

namespace {

using EnginePictures::Pixel;

using EnginePictures::ring;
using EnginePictures::solidInMemory;

// Mean of the first three bands, in the image's own scale: white is 255 at 8 bits, while the
// 16-bit case reads values around 60000.
double brightness(const EngineImage& image, int x, int y)
{
    const Pixel p = image.pixels.getpoint(x, y);
    return (p[0] + p[1] + p[2]) / 3;
}

// A white 400 x 400 canvas with a 200 x 200 bordered image (one 20-pixel ring) in the middle.
const QRect content(100, 100, 200, 200);

// Switches the shadow on and leaves the fields it does not name at their defaults. Offset and blur
// are percentages of the content's side, so an offset of 5 on the 200-pixel content is 10 pixels.
BorderConfiguration shadow(
    double angle, double offsetPercent, double blurPercent, double opacityPercent = 100)
{
    BorderConfiguration configuration;
    configuration.shadowEnabled = true;
    configuration.shadowAngleDegrees = angle;
    configuration.shadowOffsetPercent = offsetPercent;
    configuration.shadowBlurPercent = blurPercent;
    configuration.shadowOpacityPercent = opacityPercent;
    return configuration;
}

} // namespace

class TestDropShadow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots; if it fails, Qt Test does not run them.
    void initTestCase() { QVERIFY(VipsRuntime::ensureStarted()); }

    // Qt Test pairs a slot with the one of the same name plus _data, and runs it once per row.
    void castsTowardsTheAngle_data();
    void castsTowardsTheAngle();
    void hardShadowMovesByTheOffset();
    void nothingToCastReturnsTheCanvas_data();
    void nothingToCastReturnsTheCanvas();
    void opacityCurve();
    void roundedCasterLeavesItsCornerLit();
    void keepsSixteenBits();
};

void TestDropShadow::castsTowardsTheAngle_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPoint>("shadowSide");
    // The mirror point lies as far from the caster on the opposite side, so it shows the ring
    // where little or no shadow should reach.
    QTest::addColumn<QPoint>("mirror");
    // Points on the ring, 10 pixels outside the caster (120...280 on both axes).
    QTest::newRow("0 degrees casts to the right") << 0.0 << QPoint(290, 200) << QPoint(110, 200);
    QTest::newRow("90 degrees casts downwards") << 90.0 << QPoint(200, 290) << QPoint(200, 110);
    QTest::newRow("180 degrees casts to the left") << 180.0 << QPoint(110, 200) << QPoint(290, 200);
    QTest::newRow("270 degrees casts upwards") << 270.0 << QPoint(200, 110) << QPoint(200, 290);
    QTest::newRow("below 0 counts as 0") << -45.0 << QPoint(290, 200) << QPoint(110, 200);
}

// With 5 % the caster moves 10 pixels. At 0 degrees its shadow spans x 130 to 290, so x = 290 lies
// on the blurred edge, while the mirror at x = 110 is 20 pixels clear of it. The margin of 20
// levels keeps a faint spill of blur from passing as a direction.
void TestDropShadow::castsTowardsTheAngle()
{
    QFETCH(double, angle);
    QFETCH(QPoint, shadowSide);
    QFETCH(QPoint, mirror);
    const EngineImage canvas = solidInMemory(400, 400, {255, 255, 255});
    const EngineImage shaded
        = BorderStages::applyShadowIfNeeded(canvas, content, {ring(20)}, shadow(angle, 5, 3));
    // The shadow is drawn inside the canvas and must not enlarge it.
    QCOMPARE(shaded.width(), 400);
    QVERIFY2(
        brightness(shaded, shadowSide.x(), shadowSide.y()) < brightness(shaded, mirror.x(), mirror.y()) - 20,
        qPrintable(QStringLiteral("%1 vs %2")
                       .arg(brightness(shaded, shadowSide.x(), shadowSide.y()))
                       .arg(brightness(shaded, mirror.x(), mirror.y()))));
    // The caster itself is never darkened.
    QCOMPARE(brightness(shaded, 200, 200), 255.0);
    QCOMPARE(brightness(shaded, 122, 122), 255.0);
}

// The caster covers y 120 to 279, so its shadow covers y 140 to 299 with x unchanged. The visible
// strip is y 280 to 299: 281 and 298 are black, and 301 is plain canvas again.
void TestDropShadow::hardShadowMovesByTheOffset()
{
    // Offset 10 % of the 200-pixel side: 20 pixels down, no blur, full opacity.
    const EngineImage canvas = solidInMemory(400, 400, {200, 200, 200});
    const EngineImage shaded
        = BorderStages::applyShadowIfNeeded(canvas, content, {ring(20)}, shadow(90, 10, 0));
    QCOMPARE(brightness(shaded, 200, 281), 0.0);
    QCOMPARE(brightness(shaded, 200, 298), 0.0);
    QCOMPARE(brightness(shaded, 200, 301), 200.0);
    // Left of the caster's edge at x = 120: a shadow cast straight down must not spread sideways.
    QCOMPARE(brightness(shaded, 115, 290), 200.0);
    // The last row of the caster, which covers its own shadow.
    QCOMPARE(brightness(shaded, 200, 279), 200.0);
    QCOMPARE(brightness(shaded, 200, 110), 200.0);
}

void TestDropShadow::nothingToCastReturnsTheCanvas_data()
{
    QTest::addColumn<BorderConfiguration>("configuration");
    // Width of the single ring in pixels, not a number of rings; 0 means no layer at all.
    QTest::addColumn<int>("rings");
    BorderConfiguration off = shadow(45, 2, 2);
    off.shadowEnabled = false;
    QTest::newRow("switched off") << off << 1;
    QTest::newRow("opacity 0") << shadow(45, 2, 2, 0) << 1;
    QTest::newRow("offset and blur 0") << shadow(45, 0, 0) << 1;
    // Without the clamp, a negative offset would cast a shadow the opposite way.
    QTest::newRow("negative offset and blur count as 0") << shadow(45, -3, -3) << 1;
    QTest::newRow("no ring") << shadow(45, 2, 2) << 0;
    // A ring of 99 pixels on both sides of 200 leaves a caster of 200 - 198 = 2 pixels.
    QTest::newRow("caster of 2 pixels or less") << shadow(45, 2, 2) << 99;
}

void TestDropShadow::nothingToCastReturnsTheCanvas()
{
    QFETCH(BorderConfiguration, configuration);
    QFETCH(int, rings);
    const EngineImage canvas = solidInMemory(400, 400, {255, 255, 255});
    QList<ResolvedLayer> layers;
    if (rings > 0)
        layers << ring(rings);
    const EngineImage shaded = BorderStages::applyShadowIfNeeded(canvas, content, layers, configuration);
    // Compares the underlying image pointers: the same image must come back, not an equal copy.
    QCOMPARE(shaded.pixels.get_image(), canvas.pixels.get_image());
}

void TestDropShadow::opacityCurve()
{
    // 28 % opacity darkens a hard shadow by an alpha of about 0.36.
    const EngineImage canvas = solidInMemory(400, 400, {250, 250, 250});
    const EngineImage shaded
        = BorderStages::applyShadowIfNeeded(canvas, content, {ring(20)}, shadow(90, 10, 0, 28));
    // 0.72 to the power 1.35 is about 0.642, so alpha is 0.358 and 250 drops to about 160. The
    // point tested lies well inside the unblurred shadow, where the full alpha applies.
    const double alpha = 1 - std::pow(1 - 0.28, 1.35);
    QVERIFY(std::abs(brightness(shaded, 200, 290) - std::round(250 * (1 - alpha))) <= 1);
    QVERIFY(std::abs(alpha - 0.358) < 0.01);
}

// 4 % of 200 is 8 pixels along the diagonal, about 5.7 on each axis, so the shadow ends near
// 285.7. The rounded shadow has its corner centre near 245.7; (283, 283) is some 53 pixels from
// it, beyond the radius of 40, and stays lit.
void TestDropShadow::roundedCasterLeavesItsCornerLit()
{
    // Rounded 25 % of the 160-pixel photo: the caster has corners of radius 40. Cast 8 pixels towards
    // the bottom right, a square caster darkens the ring's bottom-right corner, a rounded one does not.
    BorderConfiguration rounded = shadow(45, 4, 0);
    rounded.roundedCornersEnabled = true;
    rounded.cornerRadiusPercent = 25;
    const EngineImage canvas = solidInMemory(400, 400, {255, 255, 255});
    const EngineImage square
        = BorderStages::applyShadowIfNeeded(canvas, content, {ring(20)}, shadow(45, 4, 0));
    const EngineImage round = BorderStages::applyShadowIfNeeded(canvas, content, {ring(20)}, rounded);
    QCOMPARE(brightness(square, 283, 283), 0.0);
    QCOMPARE(brightness(round, 283, 283), 255.0);
    // Outside the rounded caster's corner the shadow of the straight edges still falls.
    QCOMPARE(brightness(round, 200, 283), 0.0);
    // The photo's corner outside the rounding is ring, but the shadow falls away from it.
    QCOMPARE(brightness(round, 122, 122), 255.0);
}

void TestDropShadow::keepsSixteenBits()
{
    const EngineImage canvas = solidInMemory(400, 400, {60000, 60000, 60000}, true);
    const EngineImage shaded
        = BorderStages::applyShadowIfNeeded(canvas, content, {ring(20)}, shadow(90, 5, 3));
    // Format and interpretation are checked apart, because 16-bit samples with the wrong tag would
    // be read in the wrong range later.
    QCOMPARE(shaded.pixels.format(), VIPS_FORMAT_USHORT);
    QCOMPARE(shaded.pixels.interpretation(), VIPS_INTERPRETATION_RGB16);
    QVERIFY(brightness(shaded, 200, 290) < 60000);
    QCOMPARE(brightness(shaded, 200, 200), 60000.0);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDropShadow)
#include "TestDropShadow.moc"
