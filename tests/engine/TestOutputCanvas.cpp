/*
 * Checks how a bordered picture is laid on a larger output canvas: how big the canvas gets, where
 * the picture lands, what fills the margins and which requests are refused. Synthetic pictures go
 * through the BorderStages functions and the results are read back as sizes, rectangles and single
 * pixels, so the expected numbers can be worked out by hand. Slots ending in _data supply rows
 * that the slot of the same name fetches. The last test chains the stages in order, content
 * transform, borders, canvas, shadow, on a file that libvips decodes as a one-pass stream.
 */
#include "BorderProcessor+Canvas.h"
#include "BorderProcessor+Nimbus.h"
#include "BorderProcessor+Rings.h"
#include "EnginePictures.h"
#include "L10n.h"
#include "ProcessorError.h"
#include "VipsRuntime.h"
#include "WorkingColorSpace.h"

#include <QTemporaryDir>
#include <QTest>

#include <vips/vips8>

namespace {

using EnginePictures::Pixel;

using EnginePictures::ring;
using EnginePictures::solid;

// A photo in reds with a lighter diagonal, so the palette and the backdrop have something to show.
EngineImage reddish(int width, int height, bool deep = false)
{
    // 257 maps the 8-bit range exactly onto 16 bits, since 255 * 257 = 65535, so both depths show
    // the same colours.
    const double scale = deep ? 257 : 1;
    const vips::VImage xy = vips::VImage::xyz(width, height);
    // The ramp runs from 0 at the top left to just under 80 at the bottom right. Red therefore
    // stays between 170 and 250, green below 80 and blue below 40, which keeps every pixel clearly
    // red and clear of clipping.
    const vips::VImage ramp = (xy.extract_band(0) + xy.extract_band(1)) * (80.0 / (width + height));
    // The arithmetic yields floating-point bands, so they are cast to the target depth first. The
    // copy then only sets the colour space tag in the header; it converts no pixel values.
    const vips::VImage pixels
        = vips::VImage::bandjoin({(ramp + 170) * scale, ramp * scale, ramp * 0.5 * scale})
              .cast(deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR)
              .copy(vips::VImage::option()->set(
                  "interpretation", deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB));
    // copy_memory runs the lazy pipeline now, so later reads in any order come from a finished
    // buffer.
    return {pixels.copy_memory(), WorkingColorSpace::srgbProfile()};
}

Pixel at(const EngineImage& image, int x, int y)
{
    // Values come back in the image's own range, so full red is 255 at 8 bits and 65535 at 16
    // bits.
    return image.pixels.getpoint(x, y);
}

double mean(const EngineImage& image, const QRect& area)
{
    // avg() takes in all bands as well as all pixels, so the result is one overall lightness
    // figure, not a value per channel.
    return image.pixels.extract_area(area.x(), area.y(), area.width(), area.height()).avg();
}

// Builds a configuration that differs from the defaults only in its canvas settings. The spread of
// 10 is set for solid backgrounds too, where it must not enlarge the canvas: the solid rows of
// sizeAndPlacement expect no growth from it.
BorderConfiguration canvasOf(std::optional<double> ratio, OutputAspectMode mode,
    OutputBackgroundStyle style = OutputBackgroundStyle::solid, double spread = 10)
{
    BorderConfiguration configuration;
    configuration.outputAspectRatio = ratio;
    configuration.outputAspectMode = mode;
    configuration.outputBackgroundStyle = style;
    configuration.nimbusSpreadPercent = spread;
    return configuration;
}

} // namespace

// Each slot without the _data ending is one test, and those with a _data partner run once per row.
// The slots keep no state in the object, so they can run alone or in any order once initTestCase
// has passed.
class TestOutputCanvas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // libvips must be running before the first image is built. If this check fails, Qt Test runs
    // none of the other slots.
    void initTestCase() { QVERIFY(VipsRuntime::ensureStarted()); }

    void sizeAndPlacement_data();
    void sizeAndPlacement();
    void noCanvasReturnsTheImage();
    void fillsTheMarginsWithTheFillColour_data();
    void fillsTheMarginsWithTheFillColour();
    void oversizedCanvasIsRefused_data();
    void oversizedCanvasIsRefused();

    void nimbusStrength_data();
    void nimbusStrength();
    void glowColourLeansToWhite();
    void nimbusBackdropComesFromThePhoto_data();
    void nimbusBackdropComesFromThePhoto();
    void nimbusTonesDiffer();
    void nimbusWithPolaroidIsSolid();
    void sequentialSourceIsReadOnce_data();
    void sequentialSourceIsReadOnce();
};

void TestOutputCanvas::sizeAndPlacement_data()
{
    // Sizes and positions are in pixels of the bordered picture, which keeps its scale: the canvas
    // grows around it, and the picture is never resized to fit.
    QTest::addColumn<QSize>("image");
    QTest::addColumn<BorderConfiguration>("configuration");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QPoint>("origin"); // top-left corner of the image on the canvas, y downwards

    const QSize photo(3000, 2000);
    // A 3000 x 2000 picture needs 3000 rows to become square. The 1000 spare rows are split
    // evenly, which puts the picture at y = 500.
    QTest::newRow("ratio 1, fit") << photo << canvasOf(1.0, OutputAspectMode::fit) << QSize(3000, 3000)
                                  << QPoint(0, 500);
    QTest::newRow("ratio 1, fill places like fit")
        << photo << canvasOf(1.0, OutputAspectMode::fill) << QSize(3000, 3000) << QPoint(0, 500);
    // The ratio is width over height, so 0.8 gives 3000 / 0.8 = 3750 rows, with 875 of the 1750
    // spare ones above the picture.
    QTest::newRow("ratio 4:5") << photo << canvasOf(0.8, OutputAspectMode::fit) << QSize(3000, 3750)
                               << QPoint(0, 875);
    // A ratio wider than the picture's own 1.5 keeps the height and grows the width to 2000 * 2 =
    // 4000.
    QTest::newRow("ratio 2 grows the width")
        << photo << canvasOf(2.0, OutputAspectMode::fit) << QSize(4000, 2000) << QPoint(500, 0);
    // 301 - 200 leaves 101 spare rows, split into 51 above and 50 below. Rounding the other way
    // would shift the picture by one pixel and fail here.
    QTest::newRow("odd room: the extra row lies above the image")
        << QSize(301, 200) << canvasOf(1.0, OutputAspectMode::fit) << QSize(301, 301) << QPoint(0, 51);
    // The margin is 120 at the left, right and top and three times that below: 120 + 2000 + 360 =
    // 2480.
    QTest::newRow("polaroid, no ratio: thick margin below")
        << photo << canvasOf(std::nullopt, OutputAspectMode::polaroid) << QSize(3240, 2480)
        << QPoint(120, 120);
    // The bottom margin follows the minimum as well: 12 + 80 + 36 = 128.
    QTest::newRow("small polaroid keeps a 12-pixel margin")
        << QSize(100, 80) << canvasOf(std::nullopt, OutputAspectMode::polaroid) << QSize(124, 128)
        << QPoint(12, 12);
    // The polaroid margins come first, giving 3240 x 2480, and the ratio is applied to that. The
    // 760 extra rows are split evenly, so the picture starts at 120 + 380 = 500.
    QTest::newRow("polaroid with ratio 1")
        << photo << canvasOf(1.0, OutputAspectMode::polaroid) << QSize(3240, 3240) << QPoint(120, 500);
    // 3240 / 0.5 = 6480 rows, 4000 more than the plain polaroid has. Half of them go above it: 120
    // + 2000 = 2120.
    QTest::newRow("polaroid with a tall ratio")
        << photo << canvasOf(0.5, OutputAspectMode::polaroid) << QSize(3240, 6480) << QPoint(120, 2120);
    QTest::newRow("ratio not above 0 counts as none")
        << photo << canvasOf(-1.0, OutputAspectMode::polaroid) << QSize(3240, 2480) << QPoint(120, 120);
    // The spread is a share of each side's own length, added at both ends: 300 columns left and
    // right, 200 rows above and below. The canvas therefore keeps the picture's ratio.
    QTest::newRow("nimbus spread 10, no ratio")
        << photo << canvasOf(std::nullopt, OutputAspectMode::fit, OutputBackgroundStyle::nimbus, 10)
        << QSize(3600, 2400) << QPoint(300, 200);
    // The spread is capped at 30 percent: 900 columns at each side and 600 rows above and below.
    QTest::newRow("nimbus spread 50 acts as 30")
        << photo << canvasOf(std::nullopt, OutputAspectMode::fit, OutputBackgroundStyle::nimbus, 50)
        << QSize(4800, 3200) << QPoint(900, 600);
    // The square of 3000 is made first and then spread by 300 on all sides, so the offsets add up:
    // 0 + 300 across and 500 + 300 down.
    QTest::newRow("nimbus spread after the ratio")
        << photo << canvasOf(1.0, OutputAspectMode::fill, OutputBackgroundStyle::nimbus, 10)
        << QSize(3600, 3600) << QPoint(300, 800);
    QTest::newRow("nimbus spread not applied to a polaroid")
        << photo << canvasOf(std::nullopt, OutputAspectMode::polaroid, OutputBackgroundStyle::nimbus, 10)
        << QSize(3240, 2480) << QPoint(120, 120);
}

void TestOutputCanvas::sizeAndPlacement()
{
    QFETCH(QSize, image);
    QFETCH(BorderConfiguration, configuration);
    QFETCH(QSize, canvas);
    QFETCH(QPoint, origin);
    const EngineImage bordered = solid(image.width(), image.height(), {10, 20, 30});
    // No background source: the nimbus style is drawn as a solid fill, with the same geometry.
    const BorderStages::AspectCanvas result
        = BorderStages::applyOutputAspectRatioIfNeeded(bordered, std::nullopt, configuration, Qt::white);
    QCOMPARE(QSize(result.canvas.width(), result.canvas.height()), canvas);
    QCOMPARE(result.contentRect, QRect(origin, image));
    QCOMPARE(at(result.canvas, origin.x(), origin.y()), Pixel({10, 20, 30}));
    // The last pixel of the picture lies at origin + size - 1. Checking both corners catches a
    // picture that was shifted, cut or scaled even if contentRect is right.
    QCOMPARE(at(result.canvas, origin.x() + image.width() - 1, origin.y() + image.height() - 1),
        Pixel({10, 20, 30}));
}

// With no ratio, or with a ratio the picture already has (300 / 200 = 1.5), there is nothing to
// add, and the input must come back as it is.
void TestOutputCanvas::noCanvasReturnsTheImage()
{
    const EngineImage bordered = solid(300, 200, {10, 20, 30});
    for (const std::optional<double>& ratio : {std::optional<double>(), std::optional<double>(1.5)}) {
        const BorderStages::AspectCanvas result = BorderStages::applyOutputAspectRatioIfNeeded(
            bordered, bordered, canvasOf(ratio, OutputAspectMode::fit), Qt::white);
        // Compares the underlying VipsImage pointers, not the pixels. An equal copy would fail,
        // because it would mean that a needless step had been added to the pipeline.
        QCOMPARE(result.canvas.pixels.get_image(), bordered.pixels.get_image());
        QCOMPARE(result.contentRect, QRect(0, 0, 300, 200));
    }
}

void TestOutputCanvas::fillsTheMarginsWithTheFillColour_data()
{
    QTest::addColumn<bool>("deep");
    QTest::addColumn<Pixel>("fill");
    QTest::newRow("8 bits") << false << Pixel {255, 0, 0};
    // The fill colour is given as an 8-bit QColor and has to be scaled to the depth of the
    // picture, 255 to 65535. Left unscaled, it would be nearly black at 16 bits.
    QTest::newRow("16 bits stay 16 bits") << true << Pixel {65535, 0, 0};
}

void TestOutputCanvas::fillsTheMarginsWithTheFillColour()
{
    QFETCH(bool, deep);
    QFETCH(Pixel, fill);
    const EngineImage bordered = solid(100, 80, {10, 20, 30}, deep);
    const BorderStages::AspectCanvas result = BorderStages::applyOutputAspectRatioIfNeeded(
        bordered, bordered, canvasOf(std::nullopt, OutputAspectMode::polaroid), QColor(255, 0, 0));
    // Joining a canvas and a picture of different depths could change the pixel format, so both
    // the format and the colour space tag are checked.
    QCOMPARE(result.canvas.pixels.format(), deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR);
    QCOMPARE(
        result.canvas.pixels.interpretation(), deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB);
    // The polaroid canvas is 124 x 128 and the picture covers columns 12 to 111 and rows 12 to 91.
    // The samples below sit on both sides of these edges, so an error of one pixel shows.
    QCOMPARE(at(result.canvas, 0, 0), fill);
    QCOMPARE(at(result.canvas, 11, 50), fill);
    QCOMPARE(at(result.canvas, 60, 127), fill);
    QCOMPARE(at(result.canvas, 60, 92), fill);
    QCOMPARE(at(result.canvas, 12, 12), Pixel({10, 20, 30}));
    QCOMPARE(at(result.canvas, 111, 91), Pixel({10, 20, 30}));
}

void TestOutputCanvas::oversizedCanvasIsRefused_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<double>("ratio");
    // The width would be 2000 * 100 = 200000, far beyond the limit of 65500 for one side.
    QTest::newRow("a very wide ratio") << QSize(3000, 2000) << 100.0;
    // 3000 / 0.001 would give three million rows.
    QTest::newRow("a very tall ratio") << QSize(3000, 2000) << 0.001;
    // The square would be 40000 x 40000. Each side is within 65500, but the area is 1.6 billion
    // pixels, so only a limit on the area can refuse it.
    QTest::newRow("more than a gigapixel") << QSize(40000, 30000) << 1.0;
}

void TestOutputCanvas::oversizedCanvasIsRefused()
{
    QFETCH(QSize, image);
    QFETCH(double, ratio);
    const EngineImage bordered = solid(image.width(), image.height(), {10, 20, 30});
    try {
        BorderStages::applyOutputAspectRatioIfNeeded(
            bordered, std::nullopt, canvasOf(ratio, OutputAspectMode::fit), Qt::white);
        QFAIL("an oversized canvas was made");
    } catch (const ProcessorError& error) {
        // The message says why, naming the limits.
        QCOMPARE(error.kind(), ProcessorError::Kind::outputTooLarge);
        QVERIFY2(error.localizedDescription().contains(QStringLiteral("65500")),
            qPrintable(error.localizedDescription()));
        // The user must be told about the size, so the general text for a failed render is not
        // accepted.
        QVERIFY(error.localizedDescription() != L10n::t(L10nKey::errRenderFailed));
    }
}

void TestOutputCanvas::nimbusStrength_data()
{
    QTest::addColumn<double>("intensity");
    QTest::addColumn<double>("strength");
    // Strength grows in a straight line with intensity, 0.004 per step: 42 * 0.004 = 0.168.
    // Intensity is limited to 0 to 100 beforehand, hence the two rows outside that range.
    QTest::newRow("default 42") << 42.0 << 0.168;
    QTest::newRow("100 gives the most") << 100.0 << 0.4;
    QTest::newRow("above 100 is capped") << 250.0 << 0.4;
    QTest::newRow("below 0 counts as 0") << -10.0 << 0.0;
}

void TestOutputCanvas::nimbusStrength()
{
    QFETCH(double, intensity);
    QFETCH(double, strength);
    QVERIFY(std::abs(BorderStages::nimbusStrength(intensity) - strength) < 1e-9);
}

void TestOutputCanvas::glowColourLeansToWhite()
{
    // Starting from black makes the result easy to read: after a mix with white, a channel's value
    // is the share of white itself, 0.12, 0.22 or 0.05 depending on the tone.
    const QColor black(0, 0, 0);
    QVERIFY(std::abs(BorderStages::nimbusEdgeGlowColor(black, NimbusTone::cinematic).redF() - 0.12) < 1e-3);
    QVERIFY(std::abs(BorderStages::nimbusEdgeGlowColor(black, NimbusTone::airy).greenF() - 0.22) < 1e-3);
    QVERIFY(std::abs(BorderStages::nimbusEdgeGlowColor(black, NimbusTone::vivid).blueF() - 0.05) < 1e-3);
}

void TestOutputCanvas::nimbusBackdropComesFromThePhoto_data()
{
    QTest::addColumn<bool>("deep");
    QTest::newRow("8 bits") << false;
    QTest::newRow("16 bits stay 16 bits") << true;
}

void TestOutputCanvas::nimbusBackdropComesFromThePhoto()
{
    QFETCH(bool, deep);
    const EngineImage photo = reddish(240, 160, deep);
    // The white ring makes the bordered picture differ from the photo. The backdrop is built from
    // the photo, which is passed separately below.
    const QList<ResolvedLayer> rings {ring(8, Qt::white)};
    const EngineImage bordered = BorderStages::applyBordersAndCorners(photo, {}, rings);
    const BorderConfiguration configuration
        = canvasOf(1.0, OutputAspectMode::fit, OutputBackgroundStyle::nimbus, 10);
    const BorderStages::AspectCanvas result
        = BorderStages::applyOutputAspectRatioIfNeeded(bordered, photo, configuration, Qt::white);
    // 256 x 176, square 256, spread 10 %: 307 x 307.
    QCOMPARE(QSize(result.canvas.width(), result.canvas.height()), QSize(307, 307));
    // The spare 51 columns are split 25 and 26, the spare 131 rows 66 and 65. An odd pixel goes to
    // the right across but to the top down the canvas.
    QCOMPARE(result.contentRect, QRect(25, 66, 256, 176));
    QCOMPARE(result.canvas.pixels.format(), deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR);
    // The bordered image itself is drawn unchanged on top.
    const vips::VImage placed = result.canvas.pixels.extract_area(25, 66, 256, 176);
    // The cast to signed integers lets a difference go below zero before abs() is taken. A maximum
    // of 0 over all bands proves that no pixel changed, ring included.
    QCOMPARE((placed.cast(VIPS_FORMAT_INT) - bordered.pixels.cast(VIPS_FORMAT_INT)).abs().max(), 0.0);
    // Far from the frame the backdrop is the photo's red, graded darker, not the white fill.
    const Pixel corner = at(result.canvas, 3, 3);
    const double full = deep ? 65535 : 255;
    // A white fill would have equal red and green at full scale and fail both halves. At 8 bits
    // red must lead green by more than 63.75 and stay below 242.25.
    QVERIFY2(corner[0] > corner[1] + 0.25 * full && corner[0] < 0.95 * full,
        qPrintable(QStringLiteral("%1 %2 %3").arg(corner[0]).arg(corner[1]).arg(corner[2])));
}

void TestOutputCanvas::nimbusTonesDiffer()
{
    const EngineImage photo = reddish(240, 160);
    const EngineImage bordered = BorderStages::applyBordersAndCorners(photo, {}, {ring(8, Qt::white)});
    // One configuration serves both renders and only its tone is changed in between, so a
    // difference in lightness can come from nothing else.
    BorderConfiguration configuration
        = canvasOf(1.0, OutputAspectMode::fit, OutputBackgroundStyle::nimbus, 10);
    configuration.nimbusTone = NimbusTone::cinematic;
    const EngineImage cinematic
        = BorderStages::applyOutputAspectRatioIfNeeded(bordered, photo, configuration, Qt::white).canvas;
    configuration.nimbusTone = NimbusTone::airy;
    const EngineImage airy
        = BorderStages::applyOutputAspectRatioIfNeeded(bordered, photo, configuration, Qt::white).canvas;
    // The airy tone is lighter: brighter grading, a thinner veil and a white screen.
    const QRect topBand(0, 0, 307, 30);
    // The picture starts at row 66, so the top 30 rows hold backdrop alone. The gap of 5 levels
    // out of 255 keeps rounding from deciding the result.
    QVERIFY(mean(airy, topBand) > mean(cinematic, topBand) + 5);
}

void TestOutputCanvas::nimbusWithPolaroidIsSolid()
{
    const EngineImage photo = reddish(100, 80);
    const EngineImage bordered
        = BorderStages::applyBordersAndCorners(photo, {}, {ring(4, QColor(0, 0, 255))});
    const BorderStages::AspectCanvas result = BorderStages::applyOutputAspectRatioIfNeeded(bordered, photo,
        canvasOf(std::nullopt, OutputAspectMode::polaroid, OutputBackgroundStyle::nimbus, 10),
        QColor(0, 0, 255));
    // The ring makes the picture 108 x 88, and the polaroid margins of 12, and 36 below, make it
    // 132 x 136. The nimbus style changes neither that size nor the solid fill.
    QCOMPARE(QSize(result.canvas.width(), result.canvas.height()), QSize(132, 136));
    QCOMPARE(at(result.canvas, 0, 0), Pixel({0, 0, 255}));
    QCOMPARE(at(result.canvas, 11, 11), Pixel({0, 0, 255}));
    // Row 130 lies in the thick bottom margin, which starts at row 100. The photo's red is at
    // least 170, so a backdrop drawn from it would not be pure blue.
    QCOMPARE(at(result.canvas, 60, 130), Pixel({0, 0, 255}));
}

void TestOutputCanvas::sequentialSourceIsReadOnce_data()
{
    QTest::addColumn<BorderConfiguration>("configuration");
    BorderConfiguration rounded = canvasOf(1.0, OutputAspectMode::fit);
    rounded.roundedCornersEnabled = true;
    QTest::newRow("rounded corners on a square canvas") << rounded;
    BorderConfiguration beveled = canvasOf(std::nullopt, OutputAspectMode::polaroid);
    beveled.beveledCornersEnabled = true;
    QTest::newRow("beveled corners on a polaroid") << beveled;
    BorderConfiguration shadow = canvasOf(1.0, OutputAspectMode::fit);
    shadow.shadowEnabled = true;
    shadow.roundedCornersEnabled = true;
    QTest::newRow("drop shadow") << shadow;
    // The nimbus row asks the most of the stream, because the photo is needed twice: inside the
    // border and as the source of the backdrop.
    BorderConfiguration nimbus = canvasOf(1.0, OutputAspectMode::fit, OutputBackgroundStyle::nimbus, 10);
    nimbus.shadowEnabled = true;
    QTest::newRow("nimbus background") << nimbus;
    // With no ratio in fit mode no canvas is added, so this row tests the content transform and
    // the borders on their own.
    BorderConfiguration zoom = canvasOf(std::nullopt, OutputAspectMode::fit);
    zoom.contentTransform = ImageContentTransform {2, 0.5, -0.5};
    QTest::newRow("crop and zoom") << zoom;
}

void TestOutputCanvas::sequentialSourceIsReadOnce()
{
    // A file decoded front to back, once: every stage must read it in one pass, row by row.
    QFETCH(BorderConfiguration, configuration);
    // Declared first and so destroyed last: the folder is removed after the local images that read
    // from it are released.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("photo.jpg")));
    reddish(1200, 2400).pixels.jpegsave(path.constData());
    // In sequential mode libvips keeps only a limited band of recent rows. A stage that goes back
    // to the top of this 2400-row picture finds them gone, and the read fails.
    const vips::VImage decoded = vips::VImage::new_from_file(
        path.constData(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    const EngineImage photo = BorderStages::applyContentTransformIfNeeded(
        {decoded, WorkingColorSpace::srgbProfile()}, configuration.contentTransform);
    const QList<ResolvedLayer> rings {ring(40, Qt::white)};
    const EngineImage bordered = BorderStages::applyBordersAndCorners(photo, configuration, rings);
    const BorderStages::AspectCanvas result
        = BorderStages::applyOutputAspectRatioIfNeeded(bordered, photo, configuration, Qt::white);
    // The shadow needs contentRect to know where the picture sits on the larger canvas.
    const EngineImage finished
        = BorderStages::applyShadowIfNeeded(result.canvas, result.contentRect, rings, configuration);
    const QByteArray output = QFile::encodeName(folder.filePath(QStringLiteral("out.jpg")));
    try {
        // libvips evaluates lazily, so this save is what pulls the rows through all the stages. A
        // stage that reads out of order shows up here as a VError.
        finished.pixels.jpegsave(output.constData());
    } catch (const vips::VError& error) {
        QFAIL(error.what());
    }
}

QTEST_GUILESS_MAIN(TestOutputCanvas)
#include "TestOutputCanvas.moc"
