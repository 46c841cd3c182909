/*
 * Feeds small synthetic pictures through the engine's image edits and compares the pixels that
 * come back with figures worked out here. Qt Test pairs a slot with the slot of the same name
 * ending in _data: the latter fills a table, and the former runs once per row and reads its
 * columns with QFETCH. Settings travel into applyImageEditsIfNeeded, and scaledPixel brings a
 * result back to the 0...1 scale. A few tests skip the picture and call the curve and grey-weight
 * functions directly. The tests share no picture or settings, but libvips has to be started before
 * the first of them.
 */
#include "BorderProcessor+Adjustments.h"
#include "BorderProcessor+AdjustmentsInternal.h"
#include "EnginePictures.h"
#include "VipsRuntime.h"

#include <QTest>

#include <cmath>
#include <functional>

using namespace BorderStages;
using vips::VImage;

namespace {

using EnginePictures::Pixel; // components on the display scale, 0...1

using EnginePictures::describe;
using EnginePictures::painted;
using EnginePictures::scaledPixel;

// The number of components in the pixel sets the number of bands, so a fourth one adds alpha.
// Spatial stages see no detail in such a picture, which leaves pure level changes to measure.
EngineImage solid(const Pixel& pixel, bool deep = false, int width = 8, int height = 8)
{
    return painted(width, height, deep, [&](int, int) { return pixel; });
}

// The standard sRGB transfer, written out here so the tests do not lean on the engine's own.
double decoded(double v)
{
    // The straight segment near black joins the power curve at 0.04045. As a reference point, an
    // encoded 0.5 is about 0.214 in linear light.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double encoded(double v)
{
    // Inverse of decoded(), with the threshold moved to the linear side. Nothing is clamped: a
    // linear input above 1 gives a result above 1, so callers that expect clipping must apply it
    // themselves.
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// Compares red with green and green with blue, so red and blue may lie up to twice the tolerance
// apart. A tolerance of 0 demands identical stored values. Alpha, if present, is not looked at.
bool isGrey(const Pixel& pixel, double tolerance)
{
    return std::abs(pixel[0] - pixel[1]) <= tolerance && std::abs(pixel[1] - pixel[2]) <= tolerance;
}

// The number of points is deliberately not checked, because the curve tests also need lists of
// none, four and six points. The other settings keep their defaults.
ImageEditSettings withCurve(QList<ToneCurvePoint> points)
{
    ImageEditSettings settings;
    settings.toneCurvePoints = std::move(points);
    return settings;
}

// Lets one table drive three different point functions; toneCurvePoints() maps the value to the
// function to call.
enum class ToneStage { shadows, highlights, contrast };

} // namespace

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, which must know these
// types. The macro specialises a Qt template, so it has to stand at global scope, outside the
// anonymous namespace, and before the first use in a table.
Q_DECLARE_METATYPE(ImageEditSettings)
Q_DECLARE_METATYPE(ToneStage)
Q_DECLARE_METATYPE(Pixel)
Q_DECLARE_METATYPE(ImageEditBlackAndWhitePreset)

class TestImageAdjustments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once before the others, and a failure here keeps the remaining tests
    // from running against a library that did not start.
    void initTestCase() { QVERIFY(VipsRuntime::ensureStarted()); }

    void neutralSettingsReturnTheSamePicture()
    {
        const EngineImage input = solid({0.2, 0.5, 0.8});
        const EngineImage output = applyImageEditsIfNeeded(input, ImageEditSettings::neutral());
        // Compares the image pointers, not the pixels: neutral settings must hand back the very
        // same libvips image, without a new pipeline around it.
        QCOMPARE(output.pixels.get_image(), input.pixels.get_image());
        QCOMPARE(output.workingProfile, input.workingProfile);
    }

    void settingWithoutVisibleEffectStillRenders_data()
    {
        QTest::addColumn<bool>("deep");
        QTest::newRow("8 bits") << false;
        QTest::newRow("16 bits") << true;
    }

    void settingWithoutVisibleEffectStillRenders()
    {
        // The black-and-white preset while its switch is off: the stage runs, and its round trip
        // through linear light gives back every value exactly.
        QFETCH(bool, deep);
        // A ramp of 256 columns puts all 256 8-bit levels into each colour band. Red rises, green
        // falls, and blue steps by 7, which shares no factor with 256 and so visits each level
        // once in a scrambled order.
        const EngineImage input = painted(256, 1, deep, [](int x, int) {
            return Pixel {x / 255.0, 1 - x / 255.0, (x * 7 % 256) / 255.0};
        });
        ImageEditSettings settings;
        settings.blackAndWhitePreset = ImageEditBlackAndWhitePreset::matte;
        const EngineImage output = applyImageEditsIfNeeded(input, settings);
        // A different image pointer proves that the stage really ran; without this check, the
        // comparison below would also pass if the input were simply handed back.
        QVERIFY(output.pixels.get_image() != input.pixels.get_image());
        // libvips subtracts unsigned formats into a wider signed one, so negative differences
        // survive until abs() and the maximum covers deviations in both directions.
        QCOMPARE((output.pixels - input.pixels).abs().max(), 0.0);
    }

    void whiteBalanceShiftsTheGrey_data()
    {
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("tint");
        QTest::addColumn<double>("redMinusBlue"); // sign expected
        QTest::addColumn<double>("greenMinusRedAndBlue"); // sign expected, 0 for "small"
        // The last two columns hold the sign of the cast a row expects. A 0 skips that comparison
        // in the test.
        QTest::newRow("warmer raises red against blue") << 40.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("cooler raises blue against red") << -40.0 << 0.0 << -1.0 << 0.0;
        QTest::newRow("positive tint goes to magenta") << 0.0 << 40.0 << 0.0 << -1.0;
        QTest::newRow("negative tint goes to green") << 0.0 << -40.0 << 0.0 << 1.0;
    }

    void whiteBalanceShiftsTheGrey()
    {
        QFETCH(double, temperature);
        QFETCH(double, tint);
        QFETCH(double, redMinusBlue);
        QFETCH(double, greenMinusRedAndBlue);
        ImageEditSettings settings;
        settings.temperature = temperature;
        settings.tint = tint;
        // 16 bits keep the rounding of the stored result far below the casts being measured.
        const Pixel grey = scaledPixel(applyImageEditsIfNeeded(solid({0.5, 0.5, 0.5}, true), settings), 0, 0);
        const double rb = grey[0] - grey[2];
        // Green against the mean of red and blue: above zero is a green cast, below zero a magenta
        // one.
        const double g = grey[1] - (grey[0] + grey[2]) / 2;
        // A full slider is a clearly visible cast: several 8-bit steps.
        const double visible = 5 / 255.0;
        // Multiplying by the expected sign turns both directions into one test. With an expected
        // -1, a difference of -0.03 becomes 0.03 and passes the limit of about 0.0196, while a
        // cast the wrong way turns negative and fails.
        if (redMinusBlue != 0)
            QVERIFY2(rb * redMinusBlue > visible, describe(grey).constData());
        if (greenMinusRedAndBlue != 0)
            QVERIFY2(g * greenMinusRedAndBlue > visible, describe(grey).constData());
        // The brightness of the grey stays about where it was.
        QVERIFY2(std::abs(grey[1] - 0.5) < 0.05, describe(grey).constData());
    }

    void exposureScalesLinearLight_data()
    {
        QTest::addColumn<double>("exposure");
        QTest::addColumn<bool>("deep");
        QTest::newRow("+1 EV doubles the light, 8 bits") << 1.0 << false;
        QTest::newRow("+1 EV doubles the light, 16 bits") << 1.0 << true;
        QTest::newRow("-1 EV halves it") << -1.0 << false;
        QTest::newRow("-2.5 EV, the lower end") << -2.5 << true;
        QTest::newRow("beyond the range counts as +2.5 EV") << 4.0 << true;
    }

    void exposureScalesLinearLight()
    {
        QFETCH(double, exposure);
        QFETCH(bool, deep);
        // The levels stay clear of clipping even at the largest gain: 0.4 is about 0.133 in linear
        // light, and 5.66 times that is about 0.752. At the dark end, halving 0.05 takes it from
        // about 0.0039 to 0.0020, which crosses into the straight segment of the transfer.
        const EngineImage input = painted(3, 1, deep, [](int x, int) {
            const double levels[] = {0.05, 0.2, 0.4};
            return Pixel {levels[x], levels[x], levels[x]};
        });
        ImageEditSettings settings;
        settings.exposure = exposure;
        const EngineImage output = applyImageEditsIfNeeded(input, settings);
        // One EV is a factor of two in linear light. The clamp mirrors the range the engine is
        // expected to keep, so the row with 4 EV expects 2^2.5, about 5.66, and not 16.
        const double gain = std::exp2(std::clamp(exposure, -2.5, 2.5));
        const double step = 1 / input.maxValue();
        for (int x = 0; x < 3; ++x) {
            // Reads the level back from the input so that the expectation starts from what was
            // stored. At 8 bits, 0.05 would be 12.75 steps and is already rounded before the
            // exposure is applied.
            const double before = scaledPixel(input, x, 0)[0];
            const double expected = std::min(1.0, encoded(decoded(before) * gain));
            const Pixel actual = scaledPixel(output, x, 0);
            // Half a step is the largest error that correct rounding can cause; the extra
            // hundredth absorbs floating-point noise. The result must therefore be the nearest
            // storable value to the exact one.
            QVERIFY2(std::abs(actual[0] - expected) <= 0.51 * step + 1e-9,
                qPrintable(QString("%1 became %2, expected %3").arg(before).arg(actual[0]).arg(expected)));
            QVERIFY(isGrey(actual, 0));
        }
    }

    void toneCurvePoints_data()
    {
        QTest::addColumn<ToneStage>("stage");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        const auto row = [](const char* name, ToneStage stage, double amount, int index, double x, double y) {
            QTest::newRow(name) << stage << amount << index << x << y;
        };
        // Index counts the five curve points from black (0) to white (4), and x and y are that
        // point's expected position. The contrast rows use the slider's ends, where the strength
        // is 1.
        row("contrast +40 lowers the lower pivot", ToneStage::contrast, 40, 1, 0.22, 0.102);
        row("contrast +40 keeps the middle", ToneStage::contrast, 40, 2, 0.5, 0.5);
        row("contrast +40 raises the upper pivot", ToneStage::contrast, 40, 3, 0.72, 0.83);
        row("contrast +40 lowers the white point", ToneStage::contrast, 40, 4, 1, 0.954);
        row("contrast -40 lifts the black point", ToneStage::contrast, -40, 0, 0, 0.01);
        row("contrast -40 raises the lower pivot", ToneStage::contrast, -40, 1, 0.22, 0.328);
        row("contrast -40 moves the upper pivot to 0.78", ToneStage::contrast, -40, 3, 0.78, 0.672);
        row("contrast -40 keeps white", ToneStage::contrast, -40, 4, 1, 1);
        // An amount of 80 counts as strength 0.8, and 0.8^0.86 is about 0.825. Lifting the point
        // therefore adds about 0.111, while the -80 row below takes off 0.052 * 0.825, about
        // 0.043, and ends near 0.077.
        row("shadows +80 lift the deep shadows", ToneStage::shadows, 80, 1, 0.12,
            0.12 + 0.135 * std::pow(0.8, 0.86));
        row("shadows -80 lower them", ToneStage::shadows, -80, 1, 0.12, 0.12 - 0.052 * std::pow(0.8, 0.86));
        row("highlights +80 raise the upper range", ToneStage::highlights, 80, 3, 0.73,
            0.73 + 0.125 * std::pow(0.8, 0.86));
        row("highlights -80 lower the white point", ToneStage::highlights, -80, 4, 1,
            1 - 0.188 * std::pow(0.8, 0.86));
    }

    void toneCurvePoints()
    {
        QFETCH(ToneStage, stage);
        QFETCH(double, amount);
        QFETCH(int, index);
        QFETCH(double, x);
        QFETCH(double, y);
        const auto points = stage == ToneStage::contrast ? linearContrastPoints(amount)
            : stage == ToneStage::shadows                ? shadowTonePoints(amount)
                                                         : highlightTonePoints(amount);
        // The point functions return an empty optional when there is no curve. QVERIFY leaves the
        // test on failure, so the dereferences below are reached only with points present.
        QVERIFY(points.has_value());
        QCOMPARE((*points)[index].x, x);
        QVERIFY2(std::abs((*points)[index].y - y) < 1e-3, qPrintable(QString::number((*points)[index].y)));
    }

    void examplesOfTheToneCurves()
    {
        // Worked figures: shadows +80 bring 0.12 to about 0.231; highlights -80 bring white to about 0.845.
        QVERIFY(std::abs((*shadowTonePoints(80))[1].y - 0.231) < 0.001);
        QVERIFY(std::abs((*highlightTonePoints(-80))[4].y - 0.845) < 0.001);
        // Too faint to show: no curve at all.
        QVERIFY(!linearContrastPoints(0).has_value());
        // An amount that is not zero but still below the visible limit must be treated like zero,
        // so the limit cannot be a plain comparison with 0.
        QVERIFY(!linearContrastPoints(0.00001).has_value());
        QVERIFY(!shadowTonePoints(0).has_value());
        // The strength is limited to 1: past the slider's end the curve is the full one.
        QCOMPARE((*linearContrastPoints(48))[4].y, (*linearContrastPoints(40))[4].y);
    }

    void toneCurvePassesThroughItsPointsWithoutOvershoot()
    {
        // Contrast reaches full strength at 40, so the clamp gives it its end value for the
        // amounts of 80 as well.
        for (double amount : {40.0, -40.0, 80.0, -80.0}) {
            // The braced list copies the three point sets, so they outlive the temporary optionals
            // they come from. It also requires all three functions to return the same point type.
            for (const auto& points : {*linearContrastPoints(std::clamp(amount, -40.0, 40.0)),
                     *shadowTonePoints(amount), *highlightTonePoints(amount)}) {
                const ToneCurve curve(points);
                for (const ToneCurvePoint& point : points)
                    QVERIFY(std::abs(curve(point.x) - point.y) < 1e-12);
                double previous = curve(0);
                // Samples between the points, where a smooth interpolation could swing past its
                // neighbours. Checking each value against the previous one catches a dip, and the
                // range check catches a swing beyond black or white; 1e-12 leaves room for
                // rounding.
                for (int i = 1; i <= 1000; ++i) {
                    const double value = curve(i / 1000.0);
                    QVERIFY2(value >= previous - 1e-12, "a rising set of points gives a rising curve");
                    QVERIFY(value >= 0 && value <= 1);
                    previous = value;
                }
            }
        }
        // Points out of order are taken in order of x.
        const ToneCurve shuffled({{{1, 1}, {0.5, 0.7}, {0, 0}, {0.75, 0.8}, {0.25, 0.4}}});
        // Sorted by x, the points read 0 to 0, 0.25 to 0.4, 0.5 to 0.7, 0.75 to 0.8 and 1 to 1.
        // Both probes sit on a point, so the answer does not depend on how the curve runs in
        // between.
        QCOMPARE(shuffled(0.5), 0.7);
        QCOMPARE(shuffled(0.25), 0.4);
    }

    void contrastWorksOnLinearLight_data()
    {
        QTest::addColumn<double>("contrast");
        QTest::addColumn<double>("linearIn");
        QTest::addColumn<double>("linearOut");
        // The same figures as in the point table, now sent through the whole path of decoding,
        // curve and encoding.
        QTest::newRow("+40 darkens the lower pivot") << 40.0 << 0.22 << 0.102;
        QTest::newRow("+40 brightens the upper pivot") << 40.0 << 0.72 << 0.83;
        QTest::newRow("+40 keeps the middle") << 40.0 << 0.5 << 0.5;
        QTest::newRow("-40 lifts black") << -40.0 << 0.0 << 0.01;
        QTest::newRow("-40 brightens the lower pivot") << -40.0 << 0.22 << 0.328;
    }

    void contrastWorksOnLinearLight()
    {
        QFETCH(double, contrast);
        QFETCH(double, linearIn);
        QFETCH(double, linearOut);
        // The picture stores encoded values, so the linear level is encoded first and the result
        // decoded again. For the first row, 0.22 is stored as about 0.506 and should come back as
        // about 0.353, which decodes to 0.102. A curve applied to the encoded values would miss
        // that.
        const double value = encoded(linearIn);
        ImageEditSettings settings;
        settings.contrast = contrast;
        const Pixel out
            = scaledPixel(applyImageEditsIfNeeded(solid({value, value, value}, true), settings), 0, 0);
        QVERIFY2(std::abs(decoded(out[0]) - linearOut) < 2e-4, qPrintable(QString::number(decoded(out[0]))));
    }

    void userCurve_data()
    {
        QTest::addColumn<ImageEditSettings>("settings");
        QTest::addColumn<double>("middleOut");
        // Only the middle point leaves the diagonal. The test picture is 0.5, exactly on that
        // point, so the expected output is the point's own y whatever the interpolation.
        const QList<ToneCurvePoint> raised {{0, 0}, {0.25, 0.25}, {0.5, 0.7}, {0.75, 0.75}, {1, 1}};
        QTest::newRow("five points that differ from the identity are applied") << withCurve(raised) << 0.7;
        QTest::newRow("four points are ignored")
            << withCurve({{0, 0}, {0.5, 0.7}, {0.75, 0.75}, {1, 1}}) << 0.5;
        QTest::newRow("six points are ignored")
            << withCurve({{0, 0}, {0.2, 0.3}, {0.5, 0.7}, {0.6, 0.75}, {0.8, 0.9}, {1, 1}}) << 0.5;
        QTest::newRow("no points are ignored") << withCurve({}) << 0.5;
        ImageEditSettings identity;
        // The gain 2^0.0001 moves an encoded 0.5 by about 0.000016, well inside the tolerance of
        // 0.0001.
        identity.exposure = 0.0001; // the stage runs, the curve is left out
        QTest::newRow("the identity curve changes nothing") << identity << 0.5;
        // The middle y of 2 is taken as 1, hence white; the -1 at black is taken as 0.
        QTest::newRow("coordinates are clamped to 0...1")
            << withCurve({{0, -1}, {0.25, 0.25}, {0.5, 2}, {0.75, 0.75}, {1, 1}}) << 1.0;
    }

    void userCurve()
    {
        QFETCH(ImageEditSettings, settings);
        QFETCH(double, middleOut);
        const Pixel out = scaledPixel(applyImageEditsIfNeeded(solid({0.5, 0.5, 0.5}, true), settings), 0, 0);
        // The curve works on encoded values; a tiny exposure moves the middle by far less than this.
        QVERIFY2(std::abs(out[0] - middleOut) < 1e-4, describe(out).constData());
    }

    void saturation_data()
    {
        QTest::addColumn<double>("saturation");
        QTest::newRow("-100 gives grey") << -100.0;
        QTest::newRow("+100 doubles the distance from grey") << 100.0;
        QTest::newRow("-50 halves it") << -50.0;
    }

    void saturation()
    {
        QFETCH(double, saturation);
        // Chosen so that doubling the distance from grey stays in range for a grey between 0.3 and
        // 0.6: red becomes 1.2 minus grey, at most 0.9, and blue 0.6 minus grey, at least 0.
        // Clipping therefore cannot distort the comparison.
        const Pixel colour {0.6, 0.5, 0.3};
        ImageEditSettings settings;
        settings.saturation = saturation;
        const Pixel out = scaledPixel(applyImageEditsIfNeeded(solid(colour, true), settings), 0, 0);
        const double grey
            = lumaWeights[0] * colour[0] + lumaWeights[1] * colour[1] + lumaWeights[2] * colour[2];
        // -100 gives 0, -50 gives 0.5 and +100 gives 2. The mix below is made on encoded values,
        // with no step through linear light.
        const double factor = 1 + saturation / 100;
        for (int c = 0; c < 3; ++c) {
            const double expected = grey + factor * (colour[c] - grey);
            QVERIFY2(std::abs(out[c] - expected) < 1e-4, describe(out).constData());
        }
    }

    void saturationStaysInTheDisplayRange()
    {
        ImageEditSettings settings;
        settings.saturation = 100;
        // Doubling the distance from grey pushes red above 1 and blue below 0, so both ends of the
        // clamp are exercised at once.
        const Pixel out = scaledPixel(applyImageEditsIfNeeded(solid({1.0, 0.9, 0.0}, true), settings), 0, 0);
        QCOMPARE(out[0], 1.0);
        QCOMPARE(out[2], 0.0);
    }

    void clarityAtAnEdge_data()
    {
        QTest::addColumn<double>("clarity");
        QTest::addColumn<bool>("strongerEdge");
        QTest::newRow("positive clarity raises local contrast") << 60.0 << true;
        QTest::newRow("negative clarity softens") << -60.0 << false;
        QTest::newRow("mild softening") << -10.0 << false;
    }

    void clarityAtAnEdge()
    {
        QFETCH(double, clarity);
        QFETCH(bool, strongerEdge);
        // A vertical step between columns 7 and 8. Red lies 0.05 above the other two, so the
        // picture is not grey, while green and blue start out equal, which the last check relies
        // on.
        const EngineImage input = painted(16, 4, false, [](int x, int) {
            return x < 8 ? Pixel {0.35, 0.3, 0.3} : Pixel {0.65, 0.6, 0.6};
        });
        ImageEditSettings settings;
        settings.clarity = clarity;
        const EngineImage output = applyImageEditsIfNeeded(input, settings);
        // Measures the step in green across the two columns that touch the edge. The change must
        // exceed two 8-bit steps, more than rounding both pixels could produce.
        const double before = scaledPixel(input, 8, 1)[1] - scaledPixel(input, 7, 1)[1];
        const double after = scaledPixel(output, 8, 1)[1] - scaledPixel(output, 7, 1)[1];
        if (strongerEdge)
            QVERIFY2(after > before + 2 / 255.0, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
        else
            QVERIFY2(after < before - 2 / 255.0, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
        // The colour variant changes luminance only: a pixel keeps its grey-neutral balance of green
        // and blue.
        const Pixel far = scaledPixel(output, 15, 1);
        QVERIFY2(std::abs(far[1] - far[2]) <= 1 / 255.0, describe(far).constData());
    }

    void clarityOnAFlatPicture_data()
    {
        QTest::addColumn<double>("clarity");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("expected");
        // Without detail the blur is the picture itself: the overlay multiplies a dark level with itself
        // and screens a light one, and is laid over the picture at opacity 0.5 s + 0.2.
        const auto mixed = [](double level, double clarity) {
            // At +60, s is 1 and the opacity 0.7: level 0.4 overlays to 0.32 and mixes to 0.344,
            // and 0.7 overlays to 0.82 and mixes to 0.784. At +30, s is about 0.529, which leaves
            // 0.4 at about 0.363.
            const double s = std::pow(clarity / 60, 0.92);
            const double opacity = 0.5 * s + 0.2;
            const double overlaid = level <= 0.5 ? 2 * level * level : 1 - 2 * (1 - level) * (1 - level);
            return level * (1 - opacity) + overlaid * opacity;
        };
        QTest::newRow("+60 darkens a dark level") << 60.0 << 0.4 << mixed(0.4, 60);
        QTest::newRow("+60 lightens a light level") << 60.0 << 0.7 << mixed(0.7, 60);
        QTest::newRow("+30 does so less") << 30.0 << 0.4 << mixed(0.4, 30);
        // The expectation is written as a plain level because the formula holds for positive
        // clarity only: a negative base with a fractional exponent would give NaN.
        QTest::newRow("-60 leaves it alone") << -60.0 << 0.4 << 0.4;
    }

    void clarityOnAFlatPicture()
    {
        QFETCH(double, clarity);
        QFETCH(double, level);
        QFETCH(double, expected);
        ImageEditSettings settings;
        settings.clarity = clarity;
        const Pixel out
            = scaledPixel(applyImageEditsIfNeeded(solid({level, level, level}, true, 12, 9), settings), 5, 4);
        QVERIFY2(std::abs(out[0] - expected) < 1e-4, describe(out).constData());
        QVERIFY(isGrey(out, 0));
    }

    void softeningLeavesAFlatPictureAlone()
    {
        // The blur takes its border from the picture's own edge, so nothing darkens there.
        const EngineImage input = solid({0.7, 0.4, 0.2}, false, 12, 9);
        ImageEditSettings settings;
        settings.clarity = -60;
        const EngineImage output = applyImageEditsIfNeeded(input, settings);
        // The maximum runs over the whole picture, borders and corners included, and the tolerance
        // is zero. A blur that read black from outside would show up here.
        QCOMPARE((output.pixels - input.pixels).abs().max(), 0.0);
    }

    void vignette_data()
    {
        QTest::addColumn<double>("vignette");
        QTest::addColumn<double>("colour");
        QTest::addColumn<double>("cornerAlpha"); // at the corners themselves
        // The alpha is the share of the vignette colour mixed in. At the exact corner, a level of
        // 0.5 falls to 0.19 with black at 0.62 and rises to 0.69 with white at 0.38.
        QTest::newRow("-100 darkens the corners") << -100.0 << 0.0 << 0.62;
        QTest::newRow("+100 lightens them") << 100.0 << 1.0 << 0.38;
    }

    void vignette()
    {
        QFETCH(double, vignette);
        QFETCH(double, colour);
        QFETCH(double, cornerAlpha);
        const int width = 40;
        const int height = 30;
        const double level = 0.5;
        const EngineImage input = solid({level, level, level}, true, width, height);
        ImageEditSettings settings;
        settings.vignette = vignette;
        const EngineImage output = applyImageEditsIfNeeded(input, settings);
        // Clear up to 0.54 of half the shorter side, full strength at the corners, linear between.
        const double clear = 0.54 * height / 2;
        const double corner = std::hypot(width / 2.0, height / 2.0);
        const auto expectedAt = [&](int x, int y) {
            // Distances are taken from pixel centres, hence the 0.5. Pixel (0, 0) is therefore
            // 24.3 from the middle, not 25, and reaches about 0.959 of the full strength: with the
            // dark vignette, its alpha is about 0.594 and its level about 0.203.
            const double r = std::hypot(x + 0.5 - width / 2.0, y + 0.5 - height / 2.0);
            const double alpha = cornerAlpha * std::clamp((r - clear) / (corner - clear), 0.0, 1.0);
            return level + (colour - level) * alpha;
        };
        // The points cover the centre, a spot just inside the clear circle (radius about 7.5), two
        // opposite corners and the right edge at mid-height, where the ramp is partly done.
        for (const QPoint& p :
            {QPoint(20, 15), QPoint(20 + 7, 15), QPoint(0, 0), QPoint(39, 29), QPoint(39, 15)}) {
            const Pixel actual = scaledPixel(output, p.x(), p.y());
            QVERIFY2(std::abs(actual[0] - expectedAt(p.x(), p.y())) < 1e-4,
                qPrintable(QString("(%1, %2): %3, expected %4")
                               .arg(p.x())
                               .arg(p.y())
                               .arg(actual[0])
                               .arg(expectedAt(p.x(), p.y()))));
        }
        // Inside the clear circle the stored value must not change at all, which is stricter than
        // the tolerance used above.
        QCOMPARE(scaledPixel(output, 20, 15), scaledPixel(input, 20, 15));
    }

    void depthBandsAndAlphaAreKept_data()
    {
        QTest::addColumn<bool>("deep");
        QTest::addColumn<bool>("withAlpha");
        QTest::newRow("8 bits") << false << false;
        QTest::newRow("8 bits with alpha") << false << true;
        QTest::newRow("16 bits") << true << false;
        QTest::newRow("16 bits with alpha") << true << true;
    }

    void depthBandsAndAlphaAreKept()
    {
        QFETCH(bool, deep);
        QFETCH(bool, withAlpha);
        // Gradients give the colour stages and the blur something to act on. The alpha ramp
        // differs from the colour ramps and ends at (9 + 5) / 14 = 1, so mixed-up bands would be
        // noticed.
        const EngineImage input = painted(10, 6, deep, [&](int x, int y) {
            Pixel pixel {x / 9.0, y / 5.0, 0.5};
            if (withAlpha)
                pixel.push_back((x + y) / 14.0);
            return pixel;
        });
        ImageEditSettings settings;
        // Turns on several stages together, because a format, a band or the alpha could be lost at
        // any hand-over between them.
        settings.temperature = 20;
        settings.exposure = 0.5;
        settings.saturation = 30;
        settings.clarity = 20;
        settings.vignette = -50;
        const EngineImage output = applyImageEditsIfNeeded(input, settings);
        QCOMPARE(output.pixels.format(), input.pixels.format());
        QCOMPARE(output.pixels.bands(), input.pixels.bands());
        QCOMPARE(output.pixels.interpretation(), input.pixels.interpretation());
        QCOMPARE(output.width(), input.width());
        QCOMPARE(output.height(), input.height());
        QCOMPARE(output.workingProfile, input.workingProfile);
        if (withAlpha)
            QCOMPARE((output.pixels[3] - input.pixels[3]).abs().max(), 0.0);
        // Makes sure the colours did change; otherwise, returning the input untouched would
        // satisfy all the checks above.
        QVERIFY((output.pixels.extract_band(0, VImage::option()->set("n", 3))
                    - input.pixels.extract_band(0, VImage::option()->set("n", 3)))
                    .abs()
                    .max()
            > 0);
    }

    void imageEditGreyWeights_data()
    {
        QTest::addColumn<ImageEditSettings>("settings");
        QTest::addColumn<Pixel>("weights");
        ImageEditSettings neutral;
        neutral.blackAndWhiteEnabled = true;
        QTest::newRow("neutral preset, no mix: unchanged") << neutral << Pixel {0.299, 0.587, 0.114};
        ImageEditSettings yellow = neutral;
        yellow.channelMixYellow = 100;
        // Yellow +100 adds 0.5 to red and 0.75 to green, which brings the weights to a sum of
        // 2.25. Soft normalisation scales by 0.9 + 0.1 / sum, here about 0.944, so the sum drops
        // just to 2.125 and the mix still brightens.
        const double factor = 0.9 + 0.1 / 2.25;
        QTest::newRow("yellow +100 feeds red and green, softly normalised")
            << yellow << Pixel {0.799 * factor, 1.337 * factor, 0.114 * factor};
        ImageEditSettings red = neutral;
        // Red's weight ends at 0, leaving a sum of 0.701. The factor is then about 1.043, which
        // raises green to about 0.612 and makes up for a small part of the lost light.
        red.channelMixRed = -100;
        QTest::newRow("red -100 takes red out")
            << red << Pixel {0.0, 0.587 * (0.9 + 0.1 / 0.701), 0.114 * (0.9 + 0.1 / 0.701)};
        ImageEditSettings high = neutral;
        high.blackAndWhitePreset = ImageEditBlackAndWhitePreset::highContrast;
        high.channelMixBlue = 50;
        // Blue +50 adds 0.55 to the preset's 0.17, giving 0.72 and a sum of 1.55. The factor is
        // about 0.965.
        const double highSum = 0.38 + 0.45 + 0.17 + 0.55;
        QTest::newRow("high contrast with blue +50")
            << high
            << Pixel {
                   0.38 * (0.9 + 0.1 / highSum), 0.45 * (0.9 + 0.1 / highSum), 0.72 * (0.9 + 0.1 / highSum)};
        // With all three weights at 0 the sum is 0 too, and the normalising division has to be
        // skipped; the expected result is plain zeros, not NaN.
        ImageEditSettings dark = neutral;
        dark.blackAndWhitePreset = ImageEditBlackAndWhitePreset::matte;
        dark.channelMixRed = -100;
        dark.channelMixGreen = -100;
        dark.channelMixBlue = -100;
        QTest::newRow("all taken out: no normalisation") << dark << Pixel {0.0, 0.0, 0.0};
    }

    void imageEditGreyWeights()
    {
        QFETCH(ImageEditSettings, settings);
        QFETCH(Pixel, weights);
        // This call bypasses applyImageEditsIfNeeded, so the test passes in clamped settings
        // itself.
        const auto actual = BorderStages::imageEditGreyWeights(settings.clamped());
        for (int c = 0; c < 3; ++c)
            QVERIFY2(std::abs(actual[c] - weights[c]) < 1e-9, qPrintable(QString::number(actual[c])));
    }

    void imageEditMonochromeMixesLinearLight_data()
    {
        QTest::addColumn<double>("redMix");
        QTest::addColumn<double>("linearGrey");
        QTest::newRow("red counts at 0.299") << 0.0 << 0.299;
        QTest::newRow("red -100 turns red black") << -100.0 << 0.0;
    }

    void imageEditMonochromeMixesLinearLight()
    {
        QFETCH(double, redMix);
        QFETCH(double, linearGrey);
        ImageEditSettings settings;
        settings.blackAndWhiteEnabled = true;
        settings.channelMixRed = redMix;
        // Pure red is 1 in linear light, so the grey equals red's weight: 0.299, stored as about
        // 0.583. The neutral weights add up to 1, which makes the normalising factor 1.
        const EngineImage output = applyImageEditsIfNeeded(solid({1.0, 0.0, 0.0, 0.25}, true), settings);
        const Pixel out = scaledPixel(output, 0, 0);
        QVERIFY2(isGrey(out, 0), describe(out).constData());
        QVERIFY2(std::abs(decoded(out[0]) - linearGrey) < 1e-4, describe(out).constData());
        // Alpha must come through untouched, so the expectation is 0.25 rounded to 16 bits:
        // 16383.75 becomes 16384.
        QCOMPARE(out[3], std::round(0.25 * 65535) / 65535);
    }

    void imageEditMonochromeIgnoresSaturation()
    {
        // Strong colours, so that a saturation step running before the grey mix would change the
        // result. The two halves also differ as greys, about 0.20 and 0.17 in linear light, which
        // leaves an edge for clarity to work on.
        const EngineImage input = painted(12, 4, false, [](int x, int) {
            return x < 6 ? Pixel {0.8, 0.2, 0.1} : Pixel {0.1, 0.4, 0.9};
        });
        ImageEditSettings plain;
        plain.blackAndWhiteEnabled = true;
        ImageEditSettings saturated = plain;
        saturated.saturation = 100;
        const VImage a = applyImageEditsIfNeeded(input, plain).pixels;
        const VImage b = applyImageEditsIfNeeded(input, saturated).pixels;
        QCOMPARE((a - b).abs().max(), 0.0);
        // Clarity, though, still works (in its monochrome form) at the edge between the colours.
        ImageEditSettings clear = plain;
        clear.clarity = 60;
        const EngineImage c = applyImageEditsIfNeeded(input, clear);
        QVERIFY((c.pixels - a).abs().max() > 0);
        // Column 6 touches the edge, where clarity acts, and the exact comparison shows that it
        // brings no colour back.
        QVERIFY(isGrey(scaledPixel(c, 6, 1), 0));
    }

    void imageEditPresetsShapeTheGrey_data()
    {
        QTest::addColumn<ImageEditBlackAndWhitePreset>("preset");
        QTest::addColumn<double>("blackOut"); // encoded value of black
        QTest::newRow("neutral keeps black") << ImageEditBlackAndWhitePreset::neutral << 0.0;
        QTest::newRow("high contrast keeps black") << ImageEditBlackAndWhitePreset::highContrast << 0.0;
        // matte: contrast -7 lifts black to 0.01 * (7/40)^0.82 in linear light, then its curve to
        // just above 0.055 (the curve at about 0.0024).
        QTest::newRow("matte lifts black") << ImageEditBlackAndWhitePreset::matte << -1.0;
    }

    void imageEditPresetsShapeTheGrey()
    {
        QFETCH(ImageEditBlackAndWhitePreset, preset);
        QFETCH(double, blackOut);
        ImageEditSettings settings;
        settings.blackAndWhiteEnabled = true;
        settings.blackAndWhitePreset = preset;
        const Pixel black
            = scaledPixel(applyImageEditsIfNeeded(solid({0.0, 0.0, 0.0}, true), settings), 0, 0);
        // A negative expectation is a marker, not a level: that row checks a narrow band in linear
        // light instead of an exact value. The band corresponds to about 0.26 to 0.27 on the
        // encoded scale.
        if (blackOut >= 0) {
            QCOMPARE(black[0], blackOut);
        } else {
            const double linear = decoded(black[0]);
            QVERIFY2(linear > 0.055 && linear < 0.06, qPrintable(QString::number(linear)));
        }
    }
};

// Generates a main() with a QCoreApplication, so the tests need no display. The .moc include below
// has to follow the class, since a Q_OBJECT class defined in a .cpp file gets its meta-object code
// from there.
QTEST_GUILESS_MAIN(TestImageAdjustments)
#include "TestImageAdjustments.moc"
