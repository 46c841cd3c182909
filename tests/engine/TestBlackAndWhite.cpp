/*
 * Feeds small synthetic pictures to applyBlackAndWhiteIfNeeded and reads the resulting pixels back
 * on a 0 to 1 scale. A function ending in _data fills a table, and the test of the same name runs
 * once for each row of it. The inputs come from solid and swatches, look runs the stage switched
 * on, and greyOf isolates a filter's mix by choosing settings that leave contrast and brightness
 * alone. Expected greys are worked out by hand, so a change to a weight, a contrast or a
 * brightness in the stage has to be matched in the tables here.
 */
#include "BorderProcessor+Adjustments.h"
#include "BorderProcessor+BlackAndWhite.h"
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

// Deep by default, so a stored component is at most half a 16-bit step from the requested one. The
// tight tolerances in colourFilterWeights and lookStrength depend on that; at 8 bits the rounding
// alone would exceed them.
EngineImage solid(const Pixel& pixel, bool deep = true)
{
    return painted(4, 4, deep, [&](int, int) { return pixel; });
}

// A few strong colours and greys side by side.
EngineImage swatches(bool deep, bool withAlpha)
{
    // The column number is the index into this list, so the picture is as wide as the list is
    // long. Black and white sit at the ends of the range, where a look's contrast can run into
    // clipping.
    const std::vector<Pixel> colours {
        {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0.2, 0.6, 0.9}, {0.5, 0.5, 0.5}, {0, 0, 0}, {1, 1, 1}};
    return painted(static_cast<int>(colours.size()), 2, deep, [&](int x, int y) {
        Pixel pixel = colours[x];
        // The top row is opaque and the bottom row has alpha 0.4, so a stage that reset alpha to
        // one constant would be caught. The colour was copied out of the list first, so the added
        // component does not pile up there.
        if (withAlpha)
            pixel.push_back(y == 0 ? 1.0 : 0.4);
        return pixel;
    });
}

// Fixes the enabled flag to true, so the one test of the disabled stage has to call
// applyBlackAndWhiteIfNeeded itself.
EngineImage look(const EngineImage& image, BlackAndWhiteLook look, double intensity,
    BlackAndWhiteColorFilter filter = BlackAndWhiteColorFilter::none)
{
    return applyBlackAndWhiteIfNeeded(image, true, look, intensity, filter);
}

// Reads the first component alone, which is enough because everyLookIsFullyGrey checks that the
// three are equal. Pure red through the red filter, for example, comes back as 0.6.
double greyOf(const Pixel& colour, BlackAndWhiteColorFilter filter)
{
    // Neutral look at intensity 0: contrast 1, brightness 0, so the grey is the filter's mix.
    return scaledPixel(look(solid(colour), BlackAndWhiteLook::neutral, 0, filter), 0, 0)[0];
}

} // namespace

// QTest::addColumn and QFETCH carry values through Qt's meta-type system, which has to know these
// types before a table uses them. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(BlackAndWhiteLook)
Q_DECLARE_METATYPE(BlackAndWhiteColorFilter)
Q_DECLARE_METATYPE(Pixel)

class TestBlackAndWhite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the tests, and a failure here keeps them from running, so
    // nothing below touches vips unless it has started.
    void initTestCase() { QVERIFY(VipsRuntime::ensureStarted()); }

    // The settings passed along are strong ones, so a stage that overlooked the disabled flag
    // would visibly alter the colours.
    void disabledReturnsTheSamePicture()
    {
        const EngineImage input = swatches(false, false);
        const EngineImage output = applyBlackAndWhiteIfNeeded(
            input, false, BlackAndWhiteLook::highContrast, 100, BlackAndWhiteColorFilter::red);
        // Compares the underlying image pointers, not pixels: the stage must hand back the very
        // same image, and an equal copy would fail.
        QCOMPARE(output.pixels.get_image(), input.pixels.get_image());
    }

    void everyLookIsFullyGrey_data()
    {
        QTest::addColumn<BlackAndWhiteLook>("look");
        QTest::addColumn<BlackAndWhiteColorFilter>("filter");
        QTest::addColumn<double>("intensity");
        // Three looks, five filters and two intensities give 30 rows.
        for (BlackAndWhiteLook l :
            {BlackAndWhiteLook::neutral, BlackAndWhiteLook::highContrast, BlackAndWhiteLook::matte}) {
            for (BlackAndWhiteColorFilter f : {BlackAndWhiteColorFilter::none,
                     BlackAndWhiteColorFilter::yellow, BlackAndWhiteColorFilter::red,
                     BlackAndWhiteColorFilter::green, BlackAndWhiteColorFilter::blue}) {
                for (double intensity : {0.0, 60.0}) {
                    // The enum's numeric value indexes the table of names, so the two must stay in
                    // the same order or a failing row is reported under the wrong name.
                    const QString name = QString("%1 look, %2 filter, intensity %3")
                                             .arg(TextEnum<BlackAndWhiteLook>::names[int(l)])
                                             .arg(TextEnum<BlackAndWhiteColorFilter>::names[int(f)])
                                             .arg(intensity);
                    QTest::newRow(qPrintable(name)) << l << f << intensity;
                }
            }
        }
    }

    void everyLookIsFullyGrey()
    {
        // Even at intensity 0 the look is black and white: the intensity sets its strength only.
        QFETCH(BlackAndWhiteLook, look);
        QFETCH(BlackAndWhiteColorFilter, filter);
        QFETCH(double, intensity);
        // QFETCH has declared a local variable called look, which hides the helper function; the
        // leading :: reaches the function.
        const EngineImage output = ::look(swatches(false, false), look, intensity, filter);
        // One row is enough, since without alpha both rows of swatches are the same.
        for (int x = 0; x < output.width(); ++x) {
            const Pixel pixel = scaledPixel(output, x, 0);
            // Exact equality is intended: even a difference of one step between the components
            // would leave a tint.
            QVERIFY2(pixel[0] == pixel[1] && pixel[1] == pixel[2], describe(pixel).constData());
        }
    }

    // Pure colours read a weight directly, because a component of 1 contributes its whole weight
    // and a component of 0 nothing.
    void colourFilterWeights_data()
    {
        QTest::addColumn<BlackAndWhiteColorFilter>("filter");
        QTest::addColumn<Pixel>("colour");
        QTest::addColumn<double>("grey");
        QTest::newRow("red filter: red counts 0.6")
            << BlackAndWhiteColorFilter::red << Pixel {1, 0, 0} << 0.6;
        QTest::newRow("red filter: blue counts 0.1")
            << BlackAndWhiteColorFilter::red << Pixel {0, 0, 1} << 0.1;
        // Yellow is red plus green, so this row checks the sum of two weights. Together with the
        // 0.12 for blue it accounts for the full 1.
        QTest::newRow("yellow filter: yellow counts 0.88")
            << BlackAndWhiteColorFilter::yellow << Pixel {1, 1, 0} << 0.88;
        QTest::newRow("yellow filter: blue counts 0.12")
            << BlackAndWhiteColorFilter::yellow << Pixel {0, 0, 1} << 0.12;
        QTest::newRow("green filter: green counts 0.65")
            << BlackAndWhiteColorFilter::green << Pixel {0, 1, 0} << 0.65;
        QTest::newRow("blue filter: blue counts 0.55")
            << BlackAndWhiteColorFilter::blue << Pixel {0, 0, 1} << 0.55;
        QTest::newRow("blue filter: red counts 0.2")
            << BlackAndWhiteColorFilter::blue << Pixel {1, 0, 0} << 0.2;
        QTest::newRow("no filter: luma weights")
            << BlackAndWhiteColorFilter::none << Pixel {1, 0, 0} << 0.2126;
        QTest::newRow("no filter: green by luma")
            << BlackAndWhiteColorFilter::none << Pixel {0, 1, 0} << 0.7152;
        // A grey stays as it is just when the weights add up to 1: 0.4 times their sum must be 0.4
        // again. This also pins the weights that have no row of their own, such as 1 - 0.6 - 0.1 =
        // 0.3 for green under the red filter.
        for (BlackAndWhiteColorFilter f :
            {BlackAndWhiteColorFilter::none, BlackAndWhiteColorFilter::yellow, BlackAndWhiteColorFilter::red,
                BlackAndWhiteColorFilter::green, BlackAndWhiteColorFilter::blue}) {
            const QString name = QString("%1 filter leaves grey as it is")
                                     .arg(TextEnum<BlackAndWhiteColorFilter>::names[int(f)]);
            QTest::newRow(qPrintable(name)) << f << Pixel {0.4, 0.4, 0.4} << 0.4;
        }
    }

    void colourFilterWeights()
    {
        QFETCH(BlackAndWhiteColorFilter, filter);
        QFETCH(Pixel, colour);
        QFETCH(double, grey);
        const double actual = greyOf(colour, filter);
        // The inputs 0, 1 and 0.4 (26214 of 65535) are exact at 16 bits, so what remains is the
        // output's rounding of up to half a step. The factor 0.6 leaves a little room above that,
        // and 1e-6 covers floating-point error.
        QVERIFY2(std::abs(actual - grey) <= 0.6 / 65535 + 1e-6, qPrintable(QString::number(actual, 'f', 6)));
    }

    // Each colour is compared under its own filter and a contrasting one. With the weights from
    // colourFilterWeights, the yellow row gives 0.2 + 0.6 * 0.88 = 0.728 under yellow and 0.2 +
    // 0.6 * 0.45 = 0.47 under blue.
    void aFilterLightensItsOwnColour_data()
    {
        QTest::addColumn<BlackAndWhiteColorFilter>("filter");
        QTest::addColumn<BlackAndWhiteColorFilter>("opposite");
        QTest::addColumn<Pixel>("colour");
        QTest::newRow("red") << BlackAndWhiteColorFilter::red << BlackAndWhiteColorFilter::green
                             << Pixel {0.8, 0.2, 0.2};
        QTest::newRow("green") << BlackAndWhiteColorFilter::green << BlackAndWhiteColorFilter::red
                               << Pixel {0.2, 0.8, 0.2};
        QTest::newRow("blue") << BlackAndWhiteColorFilter::blue << BlackAndWhiteColorFilter::yellow
                              << Pixel {0.2, 0.3, 0.8};
        QTest::newRow("yellow") << BlackAndWhiteColorFilter::yellow << BlackAndWhiteColorFilter::blue
                                << Pixel {0.8, 0.8, 0.2};
    }

    void aFilterLightensItsOwnColour()
    {
        QFETCH(BlackAndWhiteColorFilter, filter);
        QFETCH(BlackAndWhiteColorFilter, opposite);
        QFETCH(Pixel, colour);
        const double own = greyOf(colour, filter);
        const double other = greyOf(colour, opposite);
        // The margin of 0.1 asks for a visible difference, far beyond rounding.
        QVERIFY2(own > other + 0.1, qPrintable(QString("%1 against %2").arg(own).arg(other)));
    }

    void lookStrength_data()
    {
        QTest::addColumn<BlackAndWhiteLook>("look");
        QTest::addColumn<double>("intensity");
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        // Contrast turns about mid-grey and brightness is added afterwards: 0.25 at contrast 1.14
        // becomes -0.25 * 1.14 + 0.5 = 0.215. The result is not clamped, so a row that expects
        // clipping has to give its value outright.
        const auto lifted = [](double v, double contrast, double brightness) {
            return (v - 0.5) * contrast + 0.5 + brightness;
        };
        QTest::newRow("neutral at 0 leaves grey") << BlackAndWhiteLook::neutral << 0.0 << 0.3 << 0.3;
        QTest::newRow("neutral at 100: contrast 1.14")
            << BlackAndWhiteLook::neutral << 100.0 << 0.25 << lifted(0.25, 1.14, 0);
        // The strength grows with the square of the intensity: 0.5 * 0.5 = 0.25, and 1 + 0.14 *
        // 0.25 = 1.035. A linear ramp would give 1.07 and fail this row.
        QTest::newRow("neutral at 50 is a quarter of the way: contrast 1.035")
            << BlackAndWhiteLook::neutral << 50.0 << 0.25 << lifted(0.25, 1.035, 0);
        QTest::newRow("high contrast at 0: brightness 0.01")
            << BlackAndWhiteLook::highContrast << 0.0 << 0.25 << 0.26;
        QTest::newRow("high contrast at 100: contrast 1.3, brightness -0.006")
            << BlackAndWhiteLook::highContrast << 100.0 << 0.25 << lifted(0.25, 1.3, -0.006);
        // Contrast 1.3 and brightness -0.006 take 0.05 to -0.585 + 0.494 = -0.091, which must end
        // at 0 and not wrap round.
        QTest::newRow("high contrast clips black") << BlackAndWhiteLook::highContrast << 100.0 << 0.05 << 0.0;
        // -0.5 * 0.86 + 0.5 + 0.06 = 0.13 for black, and the same sum with +0.5 gives the 0.99 of
        // the white row below.
        QTest::newRow("matte at 0 lifts black: contrast 0.86, brightness 0.06")
            << BlackAndWhiteLook::matte << 0.0 << 0.0 << 0.13;
        QTest::newRow("matte at 0 lowers white") << BlackAndWhiteLook::matte << 0.0 << 1.0 << 0.99;
        // At 100, inputs chosen so that contrast 0.92 and brightness 0.03 land on the fade curve's points.
        QTest::newRow("matte at 100 fades 0.25 to 0.27")
            << BlackAndWhiteLook::matte << 100.0 << 0.5 - 0.28 / 0.92 << 0.27;
        // Here -0.03 / 0.92 * 0.92 + 0.5 + 0.03 is exactly 0.5, so the row tests the fade curve's
        // value at 0.5 by itself. The neighbouring rows reach 0.25 and 0.75 in the same way.
        QTest::newRow("matte at 100 fades 0.5 to 0.53")
            << BlackAndWhiteLook::matte << 100.0 << 0.5 - 0.03 / 0.92 << 0.53;
        QTest::newRow("matte at 100 fades 0.75 to 0.785")
            << BlackAndWhiteLook::matte << 100.0 << 0.5 + 0.22 / 0.92 << 0.785;
        // Squaring would turn an unclamped -20 into a positive strength of 0.04 and darken 0.25
        // slightly, so the limit has to be applied before the square.
        QTest::newRow("intensity -20 counts as 0") << BlackAndWhiteLook::neutral << -20.0 << 0.25 << 0.25;
        QTest::newRow("intensity 150 counts as 100")
            << BlackAndWhiteLook::neutral << 150.0 << 0.25 << lifted(0.25, 1.14, 0);
    }

    void lookStrength()
    {
        QFETCH(BlackAndWhiteLook, look);
        QFETCH(double, intensity);
        QFETCH(double, in);
        QFETCH(double, out);
        const Pixel pixel = scaledPixel(::look(solid({in, in, in}), look, intensity), 0, 0);
        // 16 bits: the input's rounding, stretched by the contrast, and the output's.
        QVERIFY2(std::abs(pixel[0] - out) <= 2.0 / 65535, qPrintable(QString::number(pixel[0], 'f', 6)));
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
        const EngineImage input = swatches(deep, withAlpha);
        // Matte at 70 with a filter changes the pixels for certain, so the properties compared
        // below have been through real work and not a shortcut.
        const EngineImage output
            = look(input, BlackAndWhiteLook::matte, 70, BlackAndWhiteColorFilter::yellow);
        QCOMPARE(output.pixels.format(), input.pixels.format());
        QCOMPARE(output.pixels.bands(), input.pixels.bands());
        QCOMPARE(output.pixels.interpretation(), input.pixels.interpretation());
        QCOMPARE(output.workingProfile, input.workingProfile);
        if (withAlpha)
            QCOMPARE((output.pixels[3] - input.pixels[3]).abs().max(), 0.0);
    }

    // Once the editor has made the picture grey, its three components are equal, and filter
    // weights that add up to 1 give the same grey whatever they are. Red and blue therefore have
    // to agree to the last bit.
    void afterTheEditorsMonochromeTheFilterHasNoEffect()
    {
        ImageEditSettings edits;
        edits.blackAndWhiteEnabled = true;
        edits.channelMixYellow = 40;
        const EngineImage grey = applyImageEditsIfNeeded(swatches(false, true), edits);
        const EngineImage red
            = look(grey, BlackAndWhiteLook::highContrast, 80, BlackAndWhiteColorFilter::red);
        const EngineImage blue
            = look(grey, BlackAndWhiteLook::highContrast, 80, BlackAndWhiteColorFilter::blue);
        QCOMPARE((red.pixels - blue.pixels).abs().max(), 0.0);
        // The look's own contrast still applies.
        QVERIFY((red.pixels - grey.pixels).abs().max() > 0);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc file has to be included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBlackAndWhite)
#include "TestBlackAndWhite.moc"
