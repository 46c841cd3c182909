/*
 * Checks the drawing of rings around a photo, their rounded or beveled corners, and the zoom into
 * the photo, through the functions of BorderStages. Small pictures of known colours go in, and
 * single pixels of the result are compared exactly with values worked out by hand. Further tests
 * check the measures behind the drawing without pixels: ring widths, corner radii and cuts, and
 * the octagon path. Rings are listed from the photo outwards, so the first one touches the photo.
 */
#include "BorderProcessor+Rings.h"
#include "BorderProcessor+RingsGeometry.h"
#include "EnginePictures.h"
#include "L10n.h"
#include "ProcessorError.h"
#include "VipsRuntime.h"
#include "WorkingColorSpace.h"

#include <QTest>

#include <vips/vips8>

namespace {

using EnginePictures::Pixel;

using EnginePictures::ring;
using EnginePictures::solidInMemory;

// Four quadrants of different colours, so a crop shows which part of the photo it kept.
EngineImage quadrants(int width, int height, bool deep = false)
{
    // 257 stretches 8 bits to 16: 255 becomes 65535, and the 200 used here becomes 51400.
    const double scale = deep ? 257 : 1;
    const int halfW = width / 2;
    const int halfH = height / 2;
    // Red fills the whole picture and stays visible at the top left. The inserts put green at the
    // top right, blue at the bottom left and yellow at the bottom right. Subtracting the halves
    // leaves no gap when a side is odd.
    vips::VImage pixels = solidInMemory(width, height, {200 * scale, 0, 0}, deep).pixels;
    pixels = pixels.insert(solidInMemory(width - halfW, halfH, {0, 200 * scale, 0}, deep).pixels, halfW, 0);
    pixels = pixels.insert(solidInMemory(halfW, height - halfH, {0, 0, 200 * scale}, deep).pixels, 0, halfH);
    pixels = pixels.insert(
        solidInMemory(width - halfW, height - halfH, {200 * scale, 200 * scale, 0}, deep).pixels, halfW,
        halfH);
    return {pixels.copy_memory(), WorkingColorSpace::srgbProfile()};
}

// Gives one number per band in the picture's own range, up to 255 for 8 bits and 65535 for 16.
Pixel at(const EngineImage& image, int x, int y)
{
    return image.pixels.getpoint(x, y);
}

QByteArray describe(const Pixel& actual, const Pixel& expected, int x, int y)
{
    QStringList a, e;
    for (double v : actual)
        a << QString::number(v);
    for (double v : expected)
        e << QString::number(v);
    return QStringLiteral("pixel (%1, %2) is (%3), expected (%4)")
        .arg(x)
        .arg(y)
        .arg(a.join(", "), e.join(", "))
        .toUtf8();
}

// A macro, because a failing QVERIFY2 returns from the function it stands in: this way it ends the
// test itself and reports the line of the probe. Colours given in place are written as Pixel({0,
// 0, 200}), since the preprocessor would split bare braces at their commas.
#define COMPARE_PIXEL(image, x, y, expected)                                                                 \
    do {                                                                                                     \
        const Pixel actual_ = at(image, x, y);                                                               \
        QVERIFY2(actual_ == Pixel(expected), describe(actual_, expected, x, y).constData());                 \
    } while (false)

// The defaults leave the corners square, which the probes at (5, 5) and (15, 15) in
// ringsAtProbePoints rely on.
BorderConfiguration plain()
{
    return {};
}

const Pixel red {255, 0, 0};
const Pixel blue {0, 0, 255};
const Pixel white {255, 255, 255};
const Pixel photoGreen {0, 128, 0};

} // namespace

// Where a test has a partner ending in _data, it runs once for each row of that table.
class TestRings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Comes before the tests, as all the pictures here are vips images.
    void initTestCase() { QVERIFY(VipsRuntime::ensureStarted()); }

    void resolvedWidths_data();
    void resolvedWidths();
    void percentWidthsDoNotOverflow();

    void ringsAtProbePoints();
    void ringsKeepSixteenBits();
    void noRingsReturnsThePhoto();
    void oversizedFrameIsRefused_data();
    void oversizedFrameIsRefused();
    void largeFrameWithinTheLimitIsLazy();

    void roundedCornersOneRing();
    void roundedCornersTwoRings_data();
    void roundedCornersTwoRings();
    void beveledCornersOneRing();
    void beveledCornersTwoRings();
    void cornerMeasures_data();
    void cornerMeasures();
    void tinyPhotoSkipsCorners();

    void octagonPath_data();
    void octagonPath();

    void neutralTransformKeepsThePhoto();
    void zoomShowsTheChosenPart_data();
    void zoomShowsTheChosenPart();
    void zoomAboveFourActsAsFour();
};

// A percentage refers to the shorter side of what the ring encloses, including the rings before
// it. So 5 % of 2000 is 100, the picture grows to 3200 x 2200, and 2 % of 2200 is 44.
void TestRings::resolvedWidths_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QList<double>>("percents"); // negative: a pixel width of -value - 1
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("5 % then 2 % of the ringed photo")
        << QSize(3000, 2000) << QList<double> {5, 2} << QList<int> {100, 44};
    // 3 % of 750 is 22.5, which becomes 23.
    QTest::newRow("half rounds away from zero") << QSize(1200, 750) << QList<double> {3} << QList<int> {23};
    QTest::newRow("pixel 0 still draws one pixel") << QSize(300, 200) << QList<double> {-1} << QList<int> {1};
    QTest::newRow("tiny percent still draws one pixel")
        << QSize(40, 30) << QList<double> {0.01} << QList<int> {1};
    // -41 stands for 40 pixels. The picture then measures 380 x 280, and 3 % of 280 is 8.4, drawn
    // as 8.
    QTest::newRow("pixel widths are taken as given")
        << QSize(300, 200) << QList<double> {-41, 3} << QList<int> {40, 8};
    QTest::newRow("portrait uses the width") << QSize(2000, 3000) << QList<double> {5} << QList<int> {100};
}

void TestRings::resolvedWidths()
{
    QFETCH(QSize, photo);
    QFETCH(QList<double>, percents);
    QFETCH(QList<int>, expected);
    QList<BorderLayer> layers;
    for (double value : percents) {
        BorderLayer layer;
        // The extra 1 makes a width of 0 pixels expressible: it is written as -1, as zero itself
        // is not negative.
        layer.width = value < 0 ? WidthSpec::pixel(int(-value - 1)) : WidthSpec::percent(value);
        layer.color = QColor(10, 20, 30);
        layers << layer;
    }
    const QList<ResolvedLayer> resolved = BorderStages::resolveLayers(layers, photo.width(), photo.height());
    QCOMPARE(resolved.size(), expected.size());
    for (qsizetype i = 0; i < resolved.size(); ++i) {
        QCOMPARE(resolved[i].widthInPixels, expected[i]);
        QCOMPARE(resolved[i].color, QColor(10, 20, 30));
    }
}

void TestRings::percentWidthsDoNotOverflow()
{
    QList<BorderLayer> layers;
    for (int i = 0; i < 6; ++i) {
        BorderLayer layer;
        layer.width = WidthSpec::percent(1000);
        layers << layer;
    }
    const QList<ResolvedLayer> resolved = BorderStages::resolveLayers(layers, 6000, 4000);
    QCOMPARE(resolved.first().widthInPixels, 40000);
    for (const ResolvedLayer& layer : resolved)
        QVERIFY(layer.widthInPixels >= 1);
}

// The frame adds 15 pixels on each side, giving 330 x 230. Across, blue covers 0 to 4, red 5 to 14
// and the photo 15 to 314; downwards the photo ends at 214. The probes sit on both sides of these
// borders, so a shift by one pixel shows.
void TestRings::ringsAtProbePoints()
{
    const EngineImage photo = solidInMemory(300, 200, photoGreen);
    const EngineImage framed = BorderStages::applyBordersAndCorners(
        photo, plain(), {ring(10, QColor(255, 0, 0)), ring(5, QColor(0, 0, 255))});
    QCOMPARE(framed.width(), 330);
    QCOMPARE(framed.height(), 230);
    QCOMPARE(framed.pixels.bands(), 3);
    QCOMPARE(framed.pixels.format(), VIPS_FORMAT_UCHAR);
    COMPARE_PIXEL(framed, 0, 0, blue);
    COMPARE_PIXEL(framed, 4, 115, blue);
    COMPARE_PIXEL(framed, 5, 5, red);
    COMPARE_PIXEL(framed, 14, 100, red);
    COMPARE_PIXEL(framed, 15, 15, photoGreen);
    COMPARE_PIXEL(framed, 314, 214, photoGreen);
    COMPARE_PIXEL(framed, 315, 214, red);
    COMPARE_PIXEL(framed, 329, 229, blue);
}

// White must become 65535 in a 16-bit picture, not 255, and the photo's values must come through
// unscaled.
void TestRings::ringsKeepSixteenBits()
{
    const EngineImage photo = solidInMemory(60, 40, {1000, 2000, 3000}, true);
    const EngineImage framed = BorderStages::applyBordersAndCorners(photo, plain(), {ring(4, Qt::white)});
    QCOMPARE(framed.pixels.format(), VIPS_FORMAT_USHORT);
    QCOMPARE(framed.pixels.interpretation(), VIPS_INTERPRETATION_RGB16);
    COMPARE_PIXEL(framed, 1, 1, Pixel({65535, 65535, 65535}));
    COMPARE_PIXEL(framed, 30, 20, Pixel({1000, 2000, 3000}));
}

void TestRings::noRingsReturnsThePhoto()
{
    const EngineImage photo = solidInMemory(30, 20, photoGreen);
    const EngineImage framed = BorderStages::applyBordersAndCorners(photo, plain(), {});
    // Compares the image pointers, not the pixels: without rings no further operation may be
    // added.
    QCOMPARE(framed.pixels.get_image(), photo.pixels.get_image());
}

void TestRings::oversizedFrameIsRefused_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<int>("width");
    // The ring counts on both sides, so 300 + 2 x 40,000 gives 80,300. In the next row both sides
    // stay below 65,500, but 35,000 x 34,000 is 1.19 billion pixels.
    QTest::newRow("one side above 65,500") << QSize(300, 200) << 40000;
    QTest::newRow("more than a gigapixel") << QSize(3000, 2000) << 16000;
}

void TestRings::oversizedFrameIsRefused()
{
    QFETCH(QSize, photo);
    QFETCH(int, width);
    const EngineImage image = solidInMemory(photo.width(), photo.height(), photoGreen);
    try {
        BorderStages::applyBordersAndCorners(image, plain(), {ring(width, Qt::white)});
        QFAIL("an oversized frame was drawn");
    } catch (const ProcessorError& error) {
        // The message says why: the size asked for, and what can be written.
        QCOMPARE(error.kind(), ProcessorError::Kind::outputTooLarge);
        const qint64 side = 2 * qint64(width);
        QCOMPARE(error.localizedDescription(),
            L10n::tf(
                L10nKey::errOutputTooLargeFmt, photo.width() + side, photo.height() + side, 65500, 1000));
    }
}

void TestRings::largeFrameWithinTheLimitIsLazy()
{
    // 30,300 x 30,200 is below a gigapixel: accepted, and nothing is computed until asked.
    const EngineImage framed = BorderStages::applyBordersAndCorners(
        solidInMemory(300, 200, photoGreen), plain(), {ring(15000, Qt::white)});
    QCOMPARE(framed.width(), 30300);
    QCOMPARE(framed.height(), 30200);
    // The photo starts at 15000, so this is its pixel (100, 100). Held in memory, the whole frame
    // would take about 2.7 GB.
    COMPARE_PIXEL(framed, 15100, 15100, photoGreen);
}

void TestRings::roundedCornersOneRing()
{
    BorderConfiguration configuration;
    configuration.roundedCornersEnabled = true;
    configuration.cornerRadiusPercent = 20; // of 100: r = 20
    const EngineImage framed = BorderStages::applyBordersAndCorners(
        solidInMemory(200, 100, photoGreen), configuration, {ring(10, Qt::white)});
    QCOMPARE(framed.width(), 220);
    // The photo's corners take the ring's colour, at all four corners.
    COMPARE_PIXEL(framed, 10, 10, white);
    // The photo starts at (10, 10), so its first rounding is centred on (30, 30) with radius 20.
    // The middle of pixel (12, 12) is 24.7 away and outside; that of (18, 18) is 16.3 away and
    // inside. The other corners mirror this.
    COMPARE_PIXEL(framed, 12, 12, white);
    COMPARE_PIXEL(framed, 209, 10, white);
    COMPARE_PIXEL(framed, 10, 109, white);
    COMPARE_PIXEL(framed, 207, 107, white);
    // Just inside the rounding, and along the edges, the photo stays.
    COMPARE_PIXEL(framed, 18, 18, photoGreen);
    COMPARE_PIXEL(framed, 201, 101, photoGreen);
    COMPARE_PIXEL(framed, 110, 10, photoGreen);
    COMPARE_PIXEL(framed, 10, 60, photoGreen);
}

// The two rows differ at one place: the corner between the rings. Rounded, the outer blue ring
// fills what the red one gives up; square, red reaches into the corner.
void TestRings::roundedCornersTwoRings_data()
{
    QTest::addColumn<bool>("outerStraight");
    QTest::addColumn<Pixel>("innerCornerOfOuterRing");
    QTest::newRow("inner ring becomes a rounded band") << false << blue;
    QTest::newRow("outer-straight keeps the edge between the rings square") << true << red;
}

void TestRings::roundedCornersTwoRings()
{
    QFETCH(bool, outerStraight);
    QFETCH(Pixel, innerCornerOfOuterRing);
    BorderConfiguration configuration;
    configuration.roundedCornersEnabled = true;
    // 15 % of 200 is 30, and the red ring's width of 20 adds to it for the 50 on its outer side.
    configuration.cornerRadiusPercent = 15; // 200 x 200 photo: r = 30, N = 50 around it
    configuration.roundedCornersOuterBorderStraight = outerStraight;
    const EngineImage framed = BorderStages::applyBordersAndCorners(solidInMemory(200, 200, photoGreen),
        configuration, {ring(20, QColor(255, 0, 0)), ring(10, QColor(0, 0, 255))});
    QCOMPARE(framed.width(), 260);
    COMPARE_PIXEL(framed, 2, 2, blue);
    // Inside ring 1, at the corner of the rectangle it encloses.
    COMPARE_PIXEL(framed, 11, 11, innerCornerOfOuterRing);
    // Mirrors (11, 11), as 259 - 11 = 248. The outer rounding is centred on (60, 60), and the
    // middle of (11, 11) is 68.6 away, beyond the radius of 50.
    COMPARE_PIXEL(framed, 248, 248, innerCornerOfOuterRing);
    // The straight part of ring 0 and the photo's rounded corner.
    COMPARE_PIXEL(framed, 130, 15, red);
    // This and the photo probes below hold for both rows, as the photo's own corner is rounded
    // either way.
    COMPARE_PIXEL(framed, 31, 31, red);
    COMPARE_PIXEL(framed, 45, 45, photoGreen);
    COMPARE_PIXEL(framed, 130, 30, photoGreen);
}

// A pixel is cut off when its distances from the two edges of the photo add up to less than 20.
// (12, 12) has 2 + 2 and (27, 10) has 17 + 0, so both are white. (25, 25) has 15 + 15 and (190,
// 104) has 19 + 5, so both stay photo.
void TestRings::beveledCornersOneRing()
{
    BorderConfiguration configuration;
    configuration.beveledCornersEnabled = true;
    configuration.bevelDepthPercent = 20; // of 100: c = 20
    const EngineImage framed = BorderStages::applyBordersAndCorners(
        solidInMemory(200, 100, photoGreen), configuration, {ring(10, Qt::white)});
    COMPARE_PIXEL(framed, 12, 12, white);
    COMPARE_PIXEL(framed, 10 + 17, 10, white);
    COMPARE_PIXEL(framed, 207, 107, white);
    COMPARE_PIXEL(framed, 25, 25, photoGreen);
    COMPARE_PIXEL(framed, 10 + 22, 10, photoGreen);
    COMPARE_PIXEL(framed, 190, 104, photoGreen);
}

void TestRings::beveledCornersTwoRings()
{
    BorderConfiguration configuration;
    configuration.beveledCornersEnabled = true;
    // The growth d is 20 x (2 - √2) = 11.7, which keeps the slanted band as wide as the straight
    // ones. Fractions are dropped at both steps: 16 + 11.7 gives 27, and 27 - 11.7 gives 15, so
    // the photo's cut ends one below c.
    configuration.bevelDepthPercent = 10; // 200 x 160 photo: c = 16; d = 11.7, c1 = 27, c0 = 15
    const EngineImage framed = BorderStages::applyBordersAndCorners(solidInMemory(200, 160, photoGreen),
        configuration, {ring(20, QColor(255, 0, 0)), ring(10, QColor(0, 0, 255))});
    // Ring 1 fills the cut-off corner of the rectangle inside it (cut 27 from (10, 10)).
    COMPARE_PIXEL(framed, 12, 12, blue);
    // Offsets 24 and 30 lie three pixels to either side of the cut at 27, away from pixels the
    // slanted edge may cover in part. 12 and 18 do the same for the cut at 15.
    COMPARE_PIXEL(framed, 10 + 24, 10, blue);
    COMPARE_PIXEL(framed, 10 + 30, 10, red);
    // Ring 0 fills the photo's cut-off corner (cut 15 from (30, 30)).
    COMPARE_PIXEL(framed, 31, 31, red);
    COMPARE_PIXEL(framed, 30 + 12, 30, red);
    COMPARE_PIXEL(framed, 30 + 18, 30, photoGreen);
    COMPARE_PIXEL(framed, 40, 40, photoGreen);
}

// An expected value of -1 means that the measure is not checked in that row. The corner is a
// percentage of the photo's shorter side, so 15 % of 1000 is 150; a first ring of 40 makes its
// outer radius 190.
void TestRings::cornerMeasures_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QList<int>>("rings");
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("photoCorner");
    QTest::addColumn<int>("outerRadius");
    QTest::addColumn<int>("outerCut");
    QTest::newRow("rounded 15 % of 2000 x 1000, one ring")
        << QSize(2000, 1000) << QList<int> {30} << 15.0 << 150 << -1 << -1;
    QTest::newRow("rounded 15 %, rings 40 and 20")
        << QSize(1000, 1000) << QList<int> {40, 20} << 15.0 << 150 << 190 << -1;
    // 10 % of 800 is 80. A ring of 50 adds 29.3, and 109.3 is cut to 109.
    QTest::newRow("beveled 10 %, rings 50 and 30")
        << QSize(1000, 800) << QList<int> {50, 30} << 10.0 << 80 << -1 << 109;
    // 80 % of 200 would be 160, but opposite roundings meet at 100.
    QTest::newRow("radius limited to half the shorter side")
        << QSize(300, 200) << QList<int> {10} << 80.0 << 100 << -1 << -1;
    // 0.1 % of 200 is 0.2, raised to 1.
    QTest::newRow("radius at least 1") << QSize(300, 200) << QList<int> {10} << 0.1 << 1 << -1 << -1;
}

void TestRings::cornerMeasures()
{
    QFETCH(QSize, photo);
    QFETCH(QList<int>, rings);
    QFETCH(double, percent);
    QFETCH(int, photoCorner);
    QFETCH(int, outerRadius);
    QFETCH(int, outerCut);
    QList<ResolvedLayer> layers;
    int total = 0;
    for (int width : rings) {
        layers << ring(width, Qt::white);
        total += width;
    }
    // The frame is described from its outer size and works back to the photo: 2060 less two rings
    // of 30 gives 2000.
    const BorderStages::RingFrame frame
        = BorderStages::RingFrame::of(photo.width() + 2 * total, photo.height() + 2 * total, layers);
    QCOMPARE(frame.photoWidth, photo.width());
    QCOMPARE(frame.photoCorner(percent), photoCorner);
    if (outerRadius >= 0)
        QCOMPARE(frame.ring0OuterRadius(photoCorner), outerRadius);
    if (outerCut >= 0) {
        QCOMPARE(frame.ring0OuterCut(photoCorner), outerCut);
        // Back inwards, 109 - 29.3 = 79.7 is cut to 79, one less than the photo's corner of 80.
        // The 79 belongs to the one beveled row, so a further row with an outer cut needs its own
        // figure.
        QCOMPARE(std::max(1, int(std::trunc(outerCut - BorderStages::bevelGrowth(frame.ring0)))), 79);
    }
}

// Half of a width of 2 would be a radius of 1, yet the corner pixel, which lies at (3, 3) behind
// the ring, must still show the photo.
void TestRings::tinyPhotoSkipsCorners()
{
    BorderConfiguration configuration;
    configuration.roundedCornersEnabled = true;
    configuration.cornerRadiusPercent = 50;
    const EngineImage framed = BorderStages::applyBordersAndCorners(
        solidInMemory(2, 20, photoGreen), configuration, {ring(3, Qt::white)});
    COMPARE_PIXEL(framed, 3, 3, photoGreen);
}

void TestRings::octagonPath_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("inset");
    QTest::addColumn<double>("cut");
    QTest::addColumn<QPointF>("inside");
    QTest::addColumn<QPointF>("outside");
    // The inset leaves 10 to 90 by 10 to 40. (12, 12) is 2 + 2 from that corner, less than the cut
    // of 10, so it falls outside.
    QTest::newRow("corner cut off") << QRectF(0, 0, 100, 50) << 10.0 << 10.0 << QPointF(25, 25)
                                    << QPointF(12, 12);
    // The cut of 100 is held to 25, half of the height. (10, 10) is then cut off, since 10 + 10 is
    // less than 25, while the middle stays inside.
    QTest::newRow("cut limited to half the smaller side")
        << QRectF(0, 0, 100, 50) << 0.0 << 100.0 << QPointF(50, 25) << QPointF(10, 10);
    // An inset of 30 from both sides uses up the height of 50. An inside point of (-1, -1) says
    // that there is none to check.
    QTest::newRow("inset beyond the middle gives an empty rectangle")
        << QRectF(0, 0, 100, 50) << 30.0 << 5.0 << QPointF(-1, -1) << QPointF(50, 25);
}

void TestRings::octagonPath()
{
    QFETCH(QRectF, rect);
    QFETCH(double, inset);
    QFETCH(double, cut);
    QFETCH(QPointF, inside);
    QFETCH(QPointF, outside);
    const QPainterPath path = BorderStages::makeOctagonPath(rect, inset, cut);
    if (inside.x() >= 0)
        QVERIFY(path.contains(inside));
    QVERIFY(!path.contains(outside));
    // The octagon may not reach beyond its rectangle; an empty path has no bounds to compare.
    QVERIFY(rect.contains(path.boundingRect()) || path.boundingRect().isEmpty());
}

void TestRings::neutralTransformKeepsThePhoto()
{
    const EngineImage photo = quadrants(30, 20);
    // Off by 0.00005 in zoom and both offsets, which must count as no change. The pointer
    // comparison below shows that the photo is passed on without being resampled.
    const ImageContentTransform nearlyNeutral {1.00005, 0.00005, -0.00005};
    QCOMPARE(BorderStages::applyContentTransformIfNeeded(photo, std::nullopt).pixels.get_image(),
        photo.pixels.get_image());
    QCOMPARE(BorderStages::applyContentTransformIfNeeded(photo, nearlyNeutral).pixels.get_image(),
        photo.pixels.get_image());
}

// Positive offsets show more of the left and the top, negative ones more of the right and the
// bottom. At zoom 2 an offset of 1 reaches the edge, so the part shown is exactly one quadrant and
// both probes have its colour. Centred, the part spans all four, and the probes differ.
void TestRings::zoomShowsTheChosenPart_data()
{
    QTest::addColumn<ImageContentTransform>("transform");
    QTest::addColumn<bool>("deep");
    QTest::addColumn<Pixel>("topLeft");
    QTest::addColumn<Pixel>("bottomRight");
    QTest::newRow("zoom 2 with +1, +1 shows the top-left quarter")
        << ImageContentTransform {2, 1, 1} << false << Pixel {200, 0, 0} << Pixel {200, 0, 0};
    QTest::newRow("zoom 2 with -1, -1 shows the bottom-right quarter")
        << ImageContentTransform {2, -1, -1} << false << Pixel {200, 200, 0} << Pixel {200, 200, 0};
    QTest::newRow("zoom 2 centred keeps all four")
        << ImageContentTransform {2, 0, 0} << false << Pixel {200, 0, 0} << Pixel {200, 200, 0};
    QTest::newRow("zoom 2 with +1, -1 shows the bottom-left quarter")
        << ImageContentTransform {2, 1, -1} << false << Pixel {0, 0, 200} << Pixel {0, 0, 200};
    QTest::newRow("16 bits stay 16 bits")
        << ImageContentTransform {2, -1, 1} << true << Pixel {0, 51400, 0} << Pixel {0, 51400, 0};
}

void TestRings::zoomShowsTheChosenPart()
{
    QFETCH(ImageContentTransform, transform);
    QFETCH(bool, deep);
    QFETCH(Pixel, topLeft);
    QFETCH(Pixel, bottomRight);
    const EngineImage photo = quadrants(300, 200, deep);
    const EngineImage cropped = BorderStages::applyContentTransformIfNeeded(photo, transform);
    QCOMPARE(cropped.width(), 300);
    QCOMPARE(cropped.height(), 200);
    QCOMPARE(cropped.pixels.format(), photo.pixels.format());
    // Three pixels in from the corner, which leaves room for blending at the outermost pixels when
    // the part is enlarged.
    COMPARE_PIXEL(cropped, 3, 3, topLeft);
    COMPARE_PIXEL(cropped, 296, 196, bottomRight);
}

void TestRings::zoomAboveFourActsAsFour()
{
    const EngineImage photo = quadrants(300, 200);
    const EngineImage six
        = BorderStages::applyContentTransformIfNeeded(photo, ImageContentTransform {6, 0.3, -0.2});
    const EngineImage four
        = BorderStages::applyContentTransformIfNeeded(photo, ImageContentTransform {4, 0.3, -0.2});
    // vips subtracts unsigned pixels into a signed format, so negative differences do not wrap. A
    // maximum of 0 means that the pictures match in every pixel and band.
    QCOMPARE((six.pixels - four.pixels).abs().max(), 0.0);
    // At zoom 4 with x offset 0.3 the boundary between the left and right halves moves right.
    QCOMPARE(at(four, 150, 100), Pixel({0, 0, 200}));
}

// Colours and painter paths work without a window, so a core application is enough and no display
// is needed.
QTEST_GUILESS_MAIN(TestRings)
#include "TestRings.moc"
