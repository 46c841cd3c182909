/*
 * Pins down how a seed turns into a random border look. Fixed rows compare rings, corners, shadow
 * and aspect with recorded results, and further tests cover the parts beneath: the path hash, the
 * per-file seed, the bounded generator and the mapping from a ratio to a preset. Another test
 * draws the same file's look once as a BorderConfiguration and once as a BorderLook and requires
 * both to agree. The order and number of draws matter throughout, because a seeded generator gives
 * later fields different values once an earlier draw is added, dropped or moved.
 */
#include "BorderColorCoding.h"
#include "RandomBorderStyleFactory.h"

#include <QTest>

using namespace RandomBorderStyleFactory;

// Golden looks: the derivation is a stored contract (a file's look must not change between
// versions), so these values are frozen.
class TestRandomBorderStyleFactory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void goldenLooks_data();
    void goldenLooks();
    void otherFieldsComeFromTheBase();
    void lookDrawsAsTheConfiguration_data();
    void lookDrawsAsTheConfiguration();
    void sameInputsGiveTheSameLook();
    void seedZeroIsTheGoldenRatioSeed();
    void baseAspectIsNeverDrawnAgain();
    void hashAndPerFileSeed();
    void boundedDrawsStayInRange();
    void aspectPresetOfARatio_data();
    void aspectPresetOfARatio();
};

struct GoldenLayer
{
    bool pixel;
    double width;
    QString label;
};

void TestRandomBorderStyleFactory::goldenLooks_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<OutputAspectRatioPreset>("basePreset");
    QTest::addColumn<OutputAspectMode>("baseMode");
    // The rings are flattened into one list, three entries each. Seed 1 has three entries and so
    // one ring; seed 4 has six and so two, the second starting at entry 3.
    QTest::addColumn<QVariantList>("layers"); // pixel?, width, label per ring
    QTest::addColumn<QString>("corners");
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("straight");
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<double>("shadowAngle");
    QTest::addColumn<OutputAspectRatioPreset>("preset");
    QTest::addColumn<OutputAspectMode>("mode");
    using P = OutputAspectRatioPreset;
    using A = OutputAspectMode;
    QTest::newRow("seed 1: one ring, new aspect")
        << quint64(1) << P::original << A::fit << QVariantList {true, 142, "#C06776"} << "rounded"
        << 9.707295269496866 << false << false << 156.94754393690104 << P::portrait3x4 << A::fill;
    QTest::newRow("seed 42: percent ring, bevel")
        << quint64(42) << P::original << A::fit << QVariantList {false, 0.881423247197822, "#4F4F4F"}
        << "beveled" << 7.425776586214268 << false << false << 184.82260187597385 << P::original << A::fit;
    QTest::newRow("seed 0xDEADBEEF: two rings, straight outer edge")
        << quint64(0xDEADBEEF) << P::original << A::fit
        << QVariantList {true, 61, "#A85D59", true, 24, "#F0BEAD"} << "rounded" << 32.684545560382986 << true
        << false << 315.2083805141037 << P::original << A::fit;
    QTest::newRow("seed 4: polaroid from the original shape")
        << quint64(4) << P::original << A::fit << QVariantList {true, 148, "#BA5EAC", true, 129, "#393939"}
        << "rounded" << 18.46955399373751 << false << false << 48.38548368828897 << P::classic4x3
        << A::polaroid;
    // The radius is recorded although the corners are "none", just as other rows record a shadow
    // angle with the shadow off. Such values are part of the frozen look even when their feature
    // is disabled.
    QTest::newRow("seed 2^64 - 1: shadow")
        << quint64(18446744073709551615ULL) << P::original << A::fit << QVariantList {true, 152, "#BDDC78"}
        << "none" << 26.163363401509393 << false << true << 74.95452342806348 << P::original << A::fit;
    // The base here is already square with fill, and the expected preset and mode are the same, so
    // this row covers a draw that keeps a starting aspect other than the original shape.
    QTest::newRow("seed 7 on a square base keeps it")
        << quint64(7) << P::square1x1 << A::fill
        << QVariantList {false, 3.948070023084866, "#DEDEDE", false, 1.5935114111825208, "#7B7B7B"} << "none"
        << 3.5210382097304027 << false << false << 316.66093114601415 << P::square1x1 << A::fill;
}

void TestRandomBorderStyleFactory::goldenLooks()
{
    QFETCH(quint64, seed);
    QFETCH(OutputAspectRatioPreset, basePreset);
    QFETCH(OutputAspectMode, baseMode);
    QFETCH(QVariantList, layers);
    QFETCH(QString, corners);
    QFETCH(double, radius);
    QFETCH(bool, straight);
    QFETCH(bool, shadow);
    QFETCH(double, shadowAngle);
    QFETCH(OutputAspectRatioPreset, preset);
    QFETCH(OutputAspectMode, mode);

    // The base configuration is a default one, so the outcome depends on the seed, the preset and
    // the mode of the row alone.
    const BorderConfiguration look
        = randomizedBorderConfiguration(BorderConfiguration(), seed, basePreset, baseMode);
    // The count is checked first because the loop runs over the drawn rings; a surplus ring would
    // otherwise index past the end of the expected list.
    QCOMPARE(look.layers.size(), layers.size() / 3);
    for (qsizetype i = 0; i < look.layers.size(); ++i) {
        const BorderLayer& layer = look.layers[i];
        // The unit is settled before the width is read, since pixels are compared as integers and
        // percentages as doubles. For ring 1 of seed 0xDEADBEEF the entries are 3, 4 and 5: pixel,
        // 24 and "#F0BEAD".
        QCOMPARE(layer.width.isPixel(), layers[3 * i].toBool());
        if (layer.width.isPixel())
            QCOMPARE(layer.width.pixels(), layers[3 * i + 1].toInt());
        else
            QCOMPARE(layer.width.percentValue(), layers[3 * i + 1].toDouble());
        QCOMPARE(layer.label, layers[3 * i + 2].toString());
    }
    // One word in the row stands for two flags, so "none" requires both to be false and the two
    // styles can never be expected together.
    QCOMPARE(look.roundedCornersEnabled, corners == QLatin1String("rounded"));
    QCOMPARE(look.beveledCornersEnabled, corners == QLatin1String("beveled"));
    // QCOMPARE compares doubles with a small relative tolerance, so rounding in the last digits
    // passes while a different draw does not.
    QCOMPARE(look.cornerRadiusPercent, radius);
    QCOMPARE(look.roundedCornersOuterBorderStraight, straight);
    QCOMPARE(look.shadowEnabled, shadow);
    QCOMPARE(look.shadowAngleDegrees, shadowAngle);
    // The configuration holds a ratio, not a preset, so the expected preset is converted; the
    // original shape corresponds to an empty ratio.
    QCOMPARE(look.outputAspectRatio, aspectRatio(preset));
    QCOMPARE(look.outputAspectMode, mode);
}

void TestRandomBorderStyleFactory::otherFieldsComeFromTheBase()
{
    BorderConfiguration base;
    base.jpegQuality = 0.7;
    base.blackAndWhiteEnabled = true;
    base.outputBackgroundStyle = OutputBackgroundStyle::nimbus;
    base.outputAspectRatio = 0.5; // not read: the given preset is the starting point
    base.outputAspectMode = OutputAspectMode::polaroid;
    base.imageEditSettings.exposure = 1;
    // Seed 42 keeps the starting aspect, as its golden row shows. The result therefore reveals
    // which starting point was used: the passed original and fit, not the 0.5 and polaroid set in
    // the base.
    const BorderConfiguration look
        = randomizedBorderConfiguration(base, 42, OutputAspectRatioPreset::original, OutputAspectMode::fit);
    QCOMPARE(look.jpegQuality, 0.7);
    QCOMPARE(look.blackAndWhiteEnabled, true);
    QCOMPARE(look.outputBackgroundStyle, OutputBackgroundStyle::nimbus);
    QCOMPARE(look.imageEditSettings.exposure, 1.0);
    QVERIFY(!look.outputAspectRatio);
    QCOMPARE(look.outputAspectMode, OutputAspectMode::fit);
}

void TestRandomBorderStyleFactory::lookDrawsAsTheConfiguration_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<OutputAspectRatioPreset>("basePreset");
    QTest::addColumn<OutputAspectMode>("baseMode");
    QTest::addColumn<bool>("chosenByUser");
    using P = OutputAspectRatioPreset;
    using A = OutputAspectMode;
    QTest::newRow("one pixel frame, new aspect") << quint64(1) << P::original << A::fit << false;
    QTest::newRow("one percent frame") << quint64(42) << P::original << A::fit << false;
    QTest::newRow("two frames") << quint64(0xDEADBEEF) << P::original << A::fit << false;
    QTest::newRow("polaroid") << quint64(4) << P::original << A::fit << false;
    QTest::newRow("two percent frames on a square") << quint64(7) << P::square1x1 << A::fill << false;
    // The last two rows reuse seeds 1 and 4 with the flag set, so the agreement of both forms is
    // also tested when the aspect is marked as the user's choice.
    QTest::newRow("the user's aspect over a new one") << quint64(1) << P::classic3x2 << A::fill << true;
    QTest::newRow("the user's aspect over a polaroid") << quint64(4) << P::original << A::fit << true;
}

// The look the preview writes into the settings is the configuration the batch renders: the same
// draws, the frames in their drawn units and colours, every other field the base's.
void TestRandomBorderStyleFactory::lookDrawsAsTheConfiguration()
{
    QFETCH(quint64, seed);
    QFETCH(OutputAspectRatioPreset, basePreset);
    QFETCH(OutputAspectMode, baseMode);
    QFETCH(bool, chosenByUser);
    const QString path = QStringLiteral("/photos/a.jpg");
    // One aspect value feeds both calls, together with the same seed and path, so a difference
    // between the results can only come from how each form is filled.
    const RandomLookAspect aspect {basePreset, baseMode, chosenByUser};
    const BorderConfiguration drawn = randomLookForFile(BorderConfiguration(), seed, path, aspect);

    // Values no draw gives, so a field the draw leaves alone shows.
    BorderLook base;
    base.primaryWidthPixel = 999;
    base.primaryWidthPercent = 99;
    base.secondaryWidthUnit = WidthUnit::pixel;
    base.secondaryWidthPixel = 777;
    base.secondaryWidthPercent = 77;
    base.secondaryRed = 1;
    base.secondaryGreen = 2;
    base.secondaryBlue = 3;
    // The flag starts as the opposite of what the draw gives: with one ring drawn it is true here
    // and must end up false. A draw that forgot to write it would be noticed.
    base.doubleBorderEnabled = drawn.layers.size() == 1;
    // The black and white, background, nimbus and smart color values from here on are not copied
    // from the drawn configuration below, so they must come through unchanged.
    base.blackAndWhiteEnabled = true;
    base.outputBackgroundStyle = OutputBackgroundStyle::nimbus;
    base.nimbusIntensityPercent = 5;
    base.smartColorMode = SmartColorMode::edge;
    base.smartColorPairIndex = 3;
    const BorderLook look = randomLookForFile(base, seed, path, aspect);

    // The expected look begins as the base and receives only the fields a draw may change;
    // whatever is not assigned below has to keep its base value.
    BorderLook expected = base;
    const auto frame = [](WidthUnit& unit, int& pixels, double& percent, int& red, int& green, int& blue,
                           const BorderLayer& layer) {
        unit = layer.width.isPixel() ? WidthUnit::pixel : WidthUnit::percent;
        // Only the width in the drawn unit is replaced. With a ring of 142 pixels the primary
        // percent stays 99; with a percent ring the primary pixel width stays 999.
        if (layer.width.isPixel())
            pixels = layer.width.pixels();
        else
            percent = layer.width.percentValue();
        // The look stores a color as three components, the layer as one coded value with a hex
        // label. Splitting the value and building the hex text again also checks that label and
        // color agree.
        const RGBTriple triple = BorderColorCoding::rgbComponents(layer.color);
        red = triple.red;
        green = triple.green;
        blue = triple.blue;
        QCOMPARE(BorderColorCoding::hex(red, green, blue), layer.label);
    };
    frame(expected.primaryWidthUnit, expected.primaryWidthPixel, expected.primaryWidthPercent,
        expected.primaryRed, expected.primaryGreen, expected.primaryBlue, drawn.layers.at(0));
    expected.doubleBorderEnabled = drawn.layers.size() == 2;
    // With a single ring the secondary fields keep their base values, such as 777 pixels and the
    // color 1, 2, 3. Reading layer 1 without this condition would go past the end of the list.
    if (expected.doubleBorderEnabled) {
        frame(expected.secondaryWidthUnit, expected.secondaryWidthPixel, expected.secondaryWidthPercent,
            expected.secondaryRed, expected.secondaryGreen, expected.secondaryBlue, drawn.layers.at(1));
    }
    expected.roundedCornersEnabled = drawn.roundedCornersEnabled;
    expected.beveledCornersEnabled = drawn.beveledCornersEnabled;
    expected.cornerRadiusPercent = drawn.cornerRadiusPercent;
    expected.bevelDepthPercent = drawn.bevelDepthPercent;
    expected.roundedCornersOuterBorderStraight = drawn.roundedCornersOuterBorderStraight;
    expected.shadowEnabled = drawn.shadowEnabled;
    expected.shadowOffsetPercent = drawn.shadowOffsetPercent;
    expected.shadowBlurPercent = drawn.shadowBlurPercent;
    expected.shadowOpacityPercent = drawn.shadowOpacityPercent;
    expected.shadowAngleDegrees = drawn.shadowAngleDegrees;
    // The look stores a preset where the configuration has a ratio, so the ratio is mapped back;
    // an empty one becomes the original shape.
    expected.outputAspectRatioPreset = resolveAspectPreset(drawn.outputAspectRatio);
    expected.outputAspectMode = drawn.outputAspectMode;
    QVERIFY(look == expected);
}

void TestRandomBorderStyleFactory::sameInputsGiveTheSameLook()
{
    // Each seed is drawn twice in a row, so any generator state carried over from the first call
    // would show up as a difference in the second.
    for (quint64 seed : {quint64(3), quint64(99), quint64(123456789)}) {
        const auto first = randomizedBorderConfiguration(
            {}, seed, OutputAspectRatioPreset::classic3x2, OutputAspectMode::fit);
        const auto second = randomizedBorderConfiguration(
            {}, seed, OutputAspectRatioPreset::classic3x2, OutputAspectMode::fit);
        QCOMPARE(first, second);
    }
}

void TestRandomBorderStyleFactory::seedZeroIsTheGoldenRatioSeed()
{
    const auto zero
        = randomizedBorderConfiguration({}, 0, OutputAspectRatioPreset::original, OutputAspectMode::fit);
    // Zero must act exactly like this constant, so the two seeds share one look.
    const auto golden = randomizedBorderConfiguration(
        {}, 0x9E3779B97F4A7C15ULL, OutputAspectRatioPreset::original, OutputAspectMode::fit);
    QCOMPARE(zero, golden);
    // Equality alone would also hold if both seeds went wrong in the same way, so the ring count
    // and first label are fixed as well.
    QCOMPARE(zero.layers.size(), 2);
    QCOMPARE(zero.layers[0].label, QStringLiteral("#EEEEEE"));
}

void TestRandomBorderStyleFactory::baseAspectIsNeverDrawnAgain()
{
    int changed = 0;
    // One seed could miss the case by chance, so 399 of them are tried from a square base.
    for (quint64 seed = 1; seed < 400; ++seed) {
        const auto look = randomizedBorderConfiguration(
            {}, seed, OutputAspectRatioPreset::square1x1, OutputAspectMode::fit);
        // An empty ratio also compares unequal to 1.0, so a draw that fell back to the original
        // shape enters this branch and fails the check inside.
        if (look.outputAspectMode != OutputAspectMode::polaroid && look.outputAspectRatio != 1.0) {
            ++changed;
            QVERIFY(look.outputAspectRatio.has_value()); // never back to the original shape
        }
        // A polaroid may not lose its ratio either; it is checked apart because the branch above
        // leaves that mode out.
        if (look.outputAspectMode == OutputAspectMode::polaroid)
            QVERIFY(look.outputAspectRatio.has_value());
    }
    // Without at least one changed aspect the check in the first branch would never have run and
    // the test would pass without proving anything.
    QVERIFY(changed > 0);
}

void TestRandomBorderStyleFactory::hashAndPerFileSeed()
{
    // With no input to mix in, FNV-1a returns its 64-bit offset basis. The next two values freeze
    // the hash and the seed of a real path, on which every stored per-file look depends.
    QCOMPARE(fnv1a64(QString()), 0xCBF29CE484222325ULL);
    QCOMPARE(fnv1a64(QStringLiteral("/photos/a.jpg")), 0xABDDDFF97C0A2D86ULL);
    QCOMPARE(perFileSeed(12345, QStringLiteral("/photos/a.jpg")), 13967076233900171723ULL);
    // The same base seed has to give different files different seeds, or a whole batch would share
    // one look.
    QVERIFY(perFileSeed(1, QStringLiteral("/a.jpg")) != perFileSeed(1, QStringLiteral("/b.jpg")));
}

void TestRandomBorderStyleFactory::boundedDrawsStayInRange()
{
    // The fixed seed makes the 2000 rounds repeatable, so a failure shows up again on the next
    // run.
    SeededGenerator generator(5);
    for (int i = 0; i < 2000; ++i) {
        // The bound of next() is exclusive, giving 0, 1 or 2 here, whereas integer() may return
        // both of its ends, 8 and 160.
        QVERIFY(generator.next(3) < 3);
        const qint64 value = generator.integer(8, 160);
        QVERIFY(value >= 8 && value <= 160);
        const double real = generator.real(0.6, 8.0);
        QVERIFY(real >= 0.6 && real <= 8.0);
    }
    // A bound of 1 leaves 0 as the only possible result.
    QCOMPARE(generator.next(1), 0u);
}

void TestRandomBorderStyleFactory::aspectPresetOfARatio_data()
{
    QTest::addColumn<std::optional<double>>("ratio");
    QTest::addColumn<OutputAspectRatioPreset>("preset");
    using P = OutputAspectRatioPreset;
    QTest::newRow("none") << std::optional<double>() << P::original;
    QTest::newRow("1.0") << std::optional<double>(1.0) << P::square1x1;
    // 1.6 is 0.1 away from 3:2 (1.5) but about 0.178 from 16:9 (1.778), so the nearer preset wins.
    QTest::newRow("1.6 is nearest 3:2") << std::optional<double>(1.6) << P::classic3x2;
    QTest::newRow("16/9 within a millionth") << std::optional<double>(16.0 / 9.0 + 1e-7) << P::landscape16x9;
    // 0.775 lies 0.025 from both 0.8 and 0.75, so the result depends on the order in which presets
    // are tried; reordering them could change it.
    QTest::newRow("halfway between 4:5 and 3:4 takes the first")
        << std::optional<double>(0.775) << P::portrait4x5;
    // A ratio beyond the widest preset still resolves to that preset and does not fall back to the
    // original shape.
    QTest::newRow("very wide") << std::optional<double>(10.0) << P::instagramLandscape191x1;
}

void TestRandomBorderStyleFactory::aspectPresetOfARatio()
{
    QFETCH(std::optional<double>, ratio);
    QFETCH(OutputAspectRatioPreset, preset);
    QCOMPARE(resolveAspectPreset(ratio), preset);
}

QTEST_GUILESS_MAIN(TestRandomBorderStyleFactory)
#include "TestRandomBorderStyleFactory.moc"
