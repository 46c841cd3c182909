/*
 * Checks that the random look shown in the settings is the same look a batch writes for the same
 * file and seed. Tests build a model with a chosen seed, apply the look through the smart looks
 * object, and compare the configuration built from the settings with the one the batch runner
 * makes from a snapshot. Frames are compared as pixels on the full photo, because the two sides
 * may store widths in different units. Others cover the rules the look rests on: unit conversion,
 * the remembered base aspect, smart colours, and the manual look kept while random borders are on.
 * Colours must have been extracted, and background work settled, before a test reads them.
 */
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BatchValues.h"
#include "BorderColorCoding.h"
#include "BorderProcessor+Rings.h"
#include "BorderWorkflowModel.h"
#include "FakeSystemAppearance.h"
#include "ImageFixtures.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "ParallelBatchRunner.h"
#include "PresetData.h"
#include "RandomBorderStyleFactory.h"
#include "RenderConfigurationBuilder.h"
#include "SmartColorApplication.h"
#include "SmartColorPair.h"
#include "SmartLooks.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

namespace {

// A marker colour: set before a call, it shows afterwards whether that call left the frame colour
// alone.
const QColor untouched(0x12, 0x34, 0x56);

// The look with its inner frame drawn at this width, in the unit it was drawn in.
BorderLook withFrame(BorderLook look, const WidthSpec& width)
{
    // Only the width field of the chosen unit is written; the other keeps the value the look came
    // with, which lets a test notice when the wrong one is read.
    look.primaryWidthUnit = width.isPixel() ? WidthUnit::pixel : WidthUnit::percent;
    if (width.isPixel())
        look.primaryWidthPixel = width.pixels();
    else
        look.primaryWidthPercent = width.percentValue();
    return look;
}

// Compares colours by the hex text the settings also use, so differences in how a QColor stores
// the same colour do not count.
QString hex(const QColor& color)
{
    const RGBTriple triple = BorderColorCoding::rgbComponents(color);
    return BorderColorCoding::hex(triple.red, triple.green, triple.blue);
}

} // namespace

// A fresh folder, photo and model with seed 1 are made for each test and each data row. Tests that
// depend on a certain look call makeModel() again with their own seed.
class TestRandomBordersModel : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void widthPixelValue_data();
    void widthPixelValue();
    void widthUnits_data();
    void widthUnits();
    void outerFrameConvertsAgainstTheFramedPicture();
    void lookFields_data();
    void lookFields();
    void previewLookIsTheBatchLook_data();
    void previewLookIsTheBatchLook();
    void batchSnapshotSeedsTheLooksAspect();
    void aspectSetByTheUserIsTheBatchAspect_data();
    void aspectSetByTheUserIsTheBatchAspect();
    void aspectSetByTheUserHoldsForEverySeed_data();
    void aspectSetByTheUserHoldsForEverySeed();
    void withoutSourceTheLookDependsOnTheSeedAlone();
    void smartColoursOffStayOff();
    void reconcile_data();
    void reconcile();
    void reapply_data();
    void reapply();
    void switchKeepsTheManualLook();
    void unforcedApplyNeedsRandomBordersOn();

private:
    // A model whose stored settings hold this seed, target and feature switch.
    void makeModel(
        quint64 seed, SmartColorTarget target = SmartColorTarget::primary, bool smartColours = true);
    // The preview of the photo rendered and its colours read, as when the user has picked it.
    void showPhoto();
    // Runs the pending refresh and all background work to the end, so that results can be read
    // directly afterwards.
    void settle();

    // Larger than the picture the preview keeps, so a width converted against the wrong one of the
    // two gives a different result. The short side, 1600, is what percentages refer to.
    QSize m_photoSize {2400, 1600};
};

void TestRandomBordersModel::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_photo = photoFixture("photo.jpg", m_photoSize.width(), m_photoSize.height());
    makeModel(1);
}

// The model goes first, so it can start nothing new; then the pool drains and queued results are
// delivered, before the fixture takes away what they might use.
void TestRandomBordersModel::cleanup()
{
    m_model.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    tearDownModelTest();
}

// The seed is stored as text because a JSON number is a double, which cannot hold every 64-bit
// value exactly.
void TestRandomBordersModel::makeModel(quint64 seed, SmartColorTarget target, bool smartColours)
{
    remakeModel(QJsonObject {{"randomizeBordersSeed", QString::number(seed)},
        {"smartColorTarget", static_cast<int>(target)}, {"smartColorFeatureEnabled", smartColours}});
}

// A quarter of a virtual second lets the delayed refresh start. The pool is waited for as well,
// since colour extraction is work beside the renders, and the event round then delivers the
// results.
void TestRandomBordersModel::settle()
{
    m_clock.advanceSeconds(0.25);
    m_model->livePreview().waitForPreviewRenders();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

void TestRandomBordersModel::showPhoto()
{
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    settle(); // the colours may recolour the frames, which asks for a render of its own
    m_model->livePreview().schedulePreviewRefresh(false);
    settle();
    // A failed check leaves only this helper, so a caller in a loop has to ask whether the test
    // has failed before it goes on.
    QVERIFY(!m_model->livePreview().previewOriginalImage().isNull());
    QVERIFY(m_model->smartLooks().extractedResult());
}

// Pixel widths ignore the edge, percentages are taken of it, and both give at least 1. For an edge
// of 1000, 3 % is 30, 0.25 % is 2.5 and rounds up to 3, and 0.01 % is 0.1 and becomes 1.
void TestRandomBordersModel::widthPixelValue_data()
{
    QTest::addColumn<bool>("pixelWidth");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("edge");
    QTest::addColumn<int>("expected");
    QTest::newRow("pixels stay") << true << 80.0 << 2000.0 << 80;
    QTest::newRow("no pixels is still one") << true << 0.0 << 1000.0 << 1;
    QTest::newRow("percent of the edge") << false << 3.0 << 1000.0 << 30;
    QTest::newRow("half a pixel rounds up") << false << 0.25 << 1000.0 << 3;
    QTest::newRow("a sliver is one pixel") << false << 0.01 << 1000.0 << 1;
}

void TestRandomBordersModel::widthPixelValue()
{
    QFETCH(bool, pixelWidth);
    QFETCH(double, amount);
    QFETCH(double, edge);
    const WidthSpec width = pixelWidth ? WidthSpec::pixel(int(amount)) : WidthSpec::percent(amount);
    // QTEST compares the result with the column of that name in the current row.
    QTEST(SmartLooks::widthPixelValue(width, edge), "expected");
}

// A look's width is turned into the unit the user works in, measured on the short side of the
// picture, or on 1000 px when there is none. So 80 px is 4 % of a 2000 px side but 8 % without a
// picture.
void TestRandomBordersModel::widthUnits_data()
{
    QTest::addColumn<bool>("pixelWidth"); // of the look
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("kept"); // the unit the user keeps; -1: none
    QTest::addColumn<QSize>("reference"); // invalid: none
    QTest::addColumn<WidthUnit>("unit");
    QTest::addColumn<double>("value"); // percent, or pixels
    // The kept unit travels as an int so that -1 can stand for none.
    const int percent = int(WidthUnit::percent);
    const int pixel = int(WidthUnit::pixel);
    QTest::newRow("80 px on percent, short side 2000")
        << true << 80.0 << percent << QSize(3000, 2000) << WidthUnit::percent << 4.0;
    QTest::newRow("80 px on percent, no picture")
        << true << 80.0 << percent << QSize() << WidthUnit::percent << 8.0;
    QTest::newRow("0.6 % on pixels, no picture")
        << false << 0.6 << pixel << QSize() << WidthUnit::pixel << 6.0;
    // The short side is 1500, so 2 % gives 30 px; taken of the height of 4000 it would be 80.
    QTest::newRow("portrait picture uses its width")
        << false << 2.0 << pixel << QSize(1500, 4000) << WidthUnit::pixel << 30.0;
    // QSize(0, 400) is valid but empty, so it does reach the conversion as a picture size and has
    // to be turned down there: 50 px of 1000 is 5 %.
    QTest::newRow("an empty size counts as none")
        << true << 50.0 << percent << QSize(0, 400) << WidthUnit::percent << 5.0;
    // 8 px of 30000 is about 0.027 %, which is raised to the smallest percentage allowed.
    QTest::newRow("a tiny percent is at least 0.05")
        << true << 8.0 << percent << QSize(40000, 30000) << WidthUnit::percent << 0.05;
    QTest::newRow("same unit keeps the value")
        << false << 2.5 << percent << QSize() << WidthUnit::percent << 2.5;
    QTest::newRow("no unit kept takes the look's")
        << true << 80.0 << -1 << QSize() << WidthUnit::pixel << 80.0;
}

// Gives the user's look a new inner frame width, converts it to the kept unit and reads the result
// back from the settings.
void TestRandomBordersModel::widthUnits()
{
    QFETCH(bool, pixelWidth);
    QFETCH(double, amount);
    QFETCH(int, kept);
    QFETCH(QSize, reference);
    QFETCH(WidthUnit, unit);
    QFETCH(double, value);
    AppSettings& s = m_model->settings();
    // The other unit's value must not be what the check reads.
    s.setPrimaryWidthPixel(999);
    s.setPrimaryWidthPercent(99);
    // Starts on the unit that is not expected, so the check on the unit can pass only if setting
    // the look changed it.
    s.setPrimaryWidthUnit(unit == WidthUnit::pixel ? WidthUnit::percent : WidthUnit::pixel);

    const WidthSpec width = pixelWidth ? WidthSpec::pixel(int(amount)) : WidthSpec::percent(amount);
    const BorderLook user = s.look();
    // No unit is passed for the outer frame. The picture size is passed only when the row has a
    // valid one, and 1000 px is the fallback.
    s.setLook(SmartLooks::withWidthUnitsKept(withFrame(user, width), user,
        kept < 0 ? std::nullopt : std::optional<WidthUnit>(static_cast<WidthUnit>(kept)), std::nullopt,
        reference.isValid() ? std::optional<QSize>(reference) : std::nullopt));

    QCOMPARE(s.primaryWidthUnit(), unit);
    // Only the kept unit's width is the drawn one: the other stays the user's.
    if (unit == WidthUnit::percent) {
        QCOMPARE(s.primaryWidthPercent(), value);
        QCOMPARE(s.primaryWidthPixel(), 999);
    } else {
        QCOMPARE(s.primaryWidthPixel(), int(value));
        QCOMPARE(s.primaryWidthPercent(), 99.0);
    }
}

void TestRandomBordersModel::outerFrameConvertsAgainstTheFramedPicture()
{
    // The engine takes the outer frame's percent of the picture with the inner frame around it:
    // 100 px on a 1000 px side make a 1200 px side, of which 60 px are 5 %.
    AppSettings& s = m_model->settings();
    // An inner frame in pixels and an outer one in pixels, with the user on percent for the outer
    // one alone, so just the second width needs converting.
    BorderLook look = withFrame(s.look(), WidthSpec::pixel(100));
    look.doubleBorderEnabled = true;
    look.secondaryWidthUnit = WidthUnit::pixel;
    look.secondaryWidthPixel = 60;
    s.setLook(SmartLooks::withWidthUnitsKept(
        look, s.look(), WidthUnit::pixel, WidthUnit::percent, QSize(1500, 1000)));
    QVERIFY(s.doubleBorderEnabled());
    QCOMPARE(s.secondaryWidthUnit(), WidthUnit::percent);
    QCOMPARE(s.secondaryWidthPercent(), 5.0);
    // Resolving the stored percentage on the same picture must lead back to the 60 px that were
    // drawn. Had the conversion used the bare 1000 px side, 6 % would be stored and come out as 72
    // px.
    const QList<ResolvedLayer> drawn
        = BorderStages::resolveLayers(RenderConfigurationBuilder::buildConfiguration(s).layers, 1500, 1000);
    QCOMPARE(drawn.at(1).widthInPixels, 60);
}

// The user's corner settings differ from the look's in each row, so a look that only switches
// things on, and never off, would be caught.
void TestRandomBordersModel::lookFields_data()
{
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<bool>("beveled");
    QTest::addColumn<bool>("userRounded");
    QTest::addColumn<bool>("userBeveled");
    QTest::newRow("no corners switches both off") << false << false << false << true;
    QTest::newRow("no corners, rounded before") << false << false << true << false;
    QTest::newRow("rounded corners leave bevels off") << true << false << false << true;
    QTest::newRow("beveled corners") << false << true << true << false;
}

void TestRandomBordersModel::lookFields()
{
    QFETCH(bool, rounded);
    QFETCH(bool, beveled);
    QFETCH(bool, userRounded);
    QFETCH(bool, userBeveled);
    // The first seed whose look, drawn without a source, has one frame and these corners.
    const auto drawnFor = [](quint64 seed) {
        // The empty base, the fixed path and the original aspect are what the expected look is
        // drawn from here; the model, which has no preview source in this test, must arrive at the
        // same values.
        return RandomBorderStyleFactory::randomizedBorderConfiguration({},
            RandomBorderStyleFactory::perFileSeed(seed, QStringLiteral("/QuorvelPro-Random-UI")),
            OutputAspectRatioPreset::original, OutputAspectMode::fit);
    };
    // Searches upwards for a seed with the wanted traits, so the test does not depend on what one
    // particular seed happens to draw. It needs one frame, because the second frame's settings are
    // to stay as they are.
    quint64 seed = 1;
    while (drawnFor(seed).layers.size() != 1 || drawnFor(seed).roundedCornersEnabled != rounded
        || drawnFor(seed).beveledCornersEnabled != beveled)
        ++seed;
    const BorderConfiguration drawn = drawnFor(seed);
    makeModel(seed);

    // The settings now get values the look has to override, such as the nimbus background and the
    // second frame, and others it has to leave alone, such as the nimbus intensity.
    AppSettings& s = m_model->settings();
    s.setRoundedCornersEnabled(userRounded);
    s.setBeveledCornersEnabled(userBeveled);
    s.setOutputBackgroundStyle(OutputBackgroundStyle::nimbus);
    s.setNimbusIntensityPercent(77);
    s.setDoubleBorderEnabled(true);
    s.setSecondaryWidthUnit(WidthUnit::pixel);
    s.setSecondaryWidthPixel(33);
    s.setSecondaryColor(untouched);
    // The argument forces the look even though random borders are not switched on.
    m_model->smartLooks().applyRandomBordersToSettingsForCurrentContext(true);

    QCOMPARE(s.roundedCornersEnabled(), rounded);
    QCOMPARE(s.beveledCornersEnabled(), beveled);
    // The stored value is checked beside the one in memory, since a change that never reached the
    // defaults would be lost with the model.
    QCOMPARE(m_file->defaults().boolValue("roundedCornersEnabled"), std::optional<bool>(rounded));
    QCOMPARE(m_file->defaults().boolValue("beveledCornersEnabled"), std::optional<bool>(beveled));
    QCOMPARE(s.cornerRadiusPercent(), drawn.cornerRadiusPercent);
    QCOMPARE(s.bevelDepthPercent(), drawn.bevelDepthPercent);
    QCOMPARE(s.shadowEnabled(), drawn.shadowEnabled);
    QCOMPARE(s.shadowAngleDegrees(), drawn.shadowAngleDegrees);
    // The settings keep a preset and the configuration keeps a ratio, so the preset is turned into
    // its ratio for the comparison.
    QCOMPARE(aspectRatio(s.outputAspectRatioPreset()), drawn.outputAspectRatio);
    QCOMPARE(s.outputAspectMode(), drawn.outputAspectMode);
    // The layer's label carries its colour as hex text, the same form primaryHex() returns.
    QCOMPARE(s.primaryHex(), drawn.layers.at(0).label);
    QCOMPARE(s.outputBackgroundStyle(), OutputBackgroundStyle::solid);
    QCOMPARE(m_file->defaults().textValue("outputBackgroundStyle"), std::optional<QString>("solid"));
    // Not drawn: the user's.
    QCOMPARE(s.nimbusIntensityPercent(), 77.0);
    // One frame: the second is switched off, its values kept for when it comes back.
    QVERIFY(!s.doubleBorderEnabled());
    QCOMPARE(s.secondaryWidthPixel(), 33);
    QCOMPARE(s.secondaryHex(), hex(untouched));
}

// The rows vary the user's units, the number of frames before the look, and the smart colours:
// none, a single mode, or a pair. A pair index of 0 means that no pair is active.
void TestRandomBordersModel::previewLookIsTheBatchLook_data()
{
    QTest::addColumn<WidthUnit>("units");
    QTest::addColumn<bool>("doubleBorder");
    QTest::addColumn<SmartColorMode>("mode");
    QTest::addColumn<int>("pairIndex");
    QTest::addColumn<SmartColorTarget>("target");
    QTest::newRow("user on percent, no smart colours")
        << WidthUnit::percent << false << SmartColorMode::none << 0 << SmartColorTarget::primary;
    QTest::newRow("user on pixels, no smart colours")
        << WidthUnit::pixel << true << SmartColorMode::none << 0 << SmartColorTarget::primary;
    QTest::newRow("single smart colour into both frames")
        << WidthUnit::percent << false << SmartColorMode::vibrant << 0 << SmartColorTarget::both;
    QTest::newRow("colour harmony") << WidthUnit::pixel << true << SmartColorMode::none << 26
                                    << SmartColorTarget::primary;
}

void TestRandomBordersModel::previewLookIsTheBatchLook()
{
    QFETCH(WidthUnit, units);
    QFETCH(bool, doubleBorder);
    QFETCH(SmartColorMode, mode);
    QFETCH(int, pairIndex);
    QFETCH(SmartColorTarget, target);
    // Enough seeds to meet one and two frames, both width kinds, every corner style and new aspects.
    for (quint64 seed = 1; seed <= 24; ++seed) {
        const QByteArray where = "seed " + QByteArray::number(seed);
        // A new model for each seed, so nothing from the previous look, its base aspect or its
        // colours carries over.
        makeModel(seed, target);
        AppSettings& s = m_model->settings();
        // The user's choices are in place before the photo is shown, so the look is later applied
        // on top of them, as it would be in use.
        s.setPrimaryWidthUnit(units);
        s.setSecondaryWidthUnit(units);
        s.setDoubleBorderEnabled(doubleBorder);
        s.setSmartColorMode(mode);
        s.setSmartColorPairIndex(pairIndex);
        showPhoto();
        // showPhoto() cannot end this test by itself; without this check the loop would go on and
        // use colours that may not be there.
        if (QTest::currentTestFailed())
            return;
        // The picture on screen is smaller than the photo: widths must not be converted against it.
        QVERIFY2(m_model->livePreview().previewOriginalImage().height() < m_photoSize.height(), where);

        // The switch has to be on first, as the unforced call below does nothing while it is off.
        s.setRandomizeBordersEnabled(true);
        m_model->smartLooks().applyRandomBordersToSettingsForCurrentContext(false);

        const BorderConfiguration shown = RenderConfigurationBuilder::buildConfiguration(s);
        // Taken after the look was written into the settings. The batch draws its look anew for
        // each file, so it must not start from values that the shown look has already changed.
        const BatchValues values = m_model->batchQueue().makeProcessingBatchSnapshot();
        BorderConfiguration written = ParallelBatchRunner::configurationForFile(
            m_photo, values, ParallelBatchRunner::defaultColorExtraction());

        // The frames as drawn on the photo: the same number, pixel for pixel, in the same colours.
        const QList<ResolvedLayer> shownRings
            = BorderStages::resolveLayers(shown.layers, m_photoSize.width(), m_photoSize.height());
        const QList<ResolvedLayer> writtenRings
            = BorderStages::resolveLayers(written.layers, m_photoSize.width(), m_photoSize.height());
        // The counts are compared first, because the loop below uses one index for both lists.
        QCOMPARE(shownRings.size(), writtenRings.size());
        for (qsizetype i = 0; i < shownRings.size(); ++i) {
            // Compared in pixels since the settings may hold another unit than the batch: on the
            // 1600 px short side, 4 % and 64 px are the same frame.
            QVERIFY2(shownRings.at(i).widthInPixels == writtenRings.at(i).widthInPixels,
                where + " ring " + QByteArray::number(i) + ": "
                    + QByteArray::number(shownRings.at(i).widthInPixels)
                    + " != " + QByteArray::number(writtenRings.at(i).widthInPixels));
            QVERIFY2(hex(shownRings.at(i).color) == hex(writtenRings.at(i).color), where);
        }
        // Everything else, field for field; the rings were compared as drawn.
        written.layers = shown.layers;
        QVERIFY2(written == shown, where);
    }
}

// Once a look is applied, the settings hold its aspect and not the user's. The batch must still
// start from the aspect the look was drawn from, or it would draw a second time from the first
// result.
void TestRandomBordersModel::batchSnapshotSeedsTheLooksAspect()
{
    // A seed whose look draws a new aspect for the photo.
    const BorderConfiguration base = RenderConfigurationBuilder::buildConfiguration(m_model->settings());
    quint64 seed = 1;
    for (;; ++seed) {
        // Draws once from the original aspect, then once more from the aspect that came out. A
        // seed where the two differ is one where starting from the wrong aspect would show in the
        // batch.
        const BorderConfiguration look = RandomBorderStyleFactory::randomizedBorderConfiguration(base,
            RandomBorderStyleFactory::perFileSeed(seed, m_photo.path()), OutputAspectRatioPreset::original,
            OutputAspectMode::fit);
        const BorderConfiguration again = RandomBorderStyleFactory::randomizedBorderConfiguration(base,
            RandomBorderStyleFactory::perFileSeed(seed, m_photo.path()),
            RandomBorderStyleFactory::resolveAspectPreset(look.outputAspectRatio), look.outputAspectMode);
        if (again.outputAspectRatio != look.outputAspectRatio
            || again.outputAspectMode != look.outputAspectMode)
            break;
    }
    makeModel(seed);
    m_model->settings().setOutputAspectRatioPreset(OutputAspectRatioPreset::original);
    m_model->settings().setOutputAspectMode(OutputAspectMode::fit);
    // The source is set before the look is applied because the seed is mixed with the file's path;
    // the search above used the same path.
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->settings().setRandomizeBordersEnabled(true);
    m_model->smartLooks().applyRandomBordersToSettingsForCurrentContext(false);

    const auto snapshot = m_model->batchQueue().makeProcessingBatchSnapshot();
    // The snapshot and the remembered base both have to name the aspect from before the look,
    // whatever the settings say now.
    QCOMPARE(snapshot.baseAspectPreset, OutputAspectRatioPreset::original);
    QCOMPARE(m_model->smartLooks().randomLookBaseAspect()->preset, OutputAspectRatioPreset::original);
    QCOMPARE(m_model->smartLooks().randomLookBaseAspect()->mode, OutputAspectMode::fit);
}

// Each row changes one of the two values, ratio or mode, from the original and fit the test starts
// with, so each alone must count as the user's choice.
void TestRandomBordersModel::aspectSetByTheUserIsTheBatchAspect_data()
{
    QTest::addColumn<OutputAspectRatioPreset>("preset");
    QTest::addColumn<OutputAspectMode>("mode");
    QTest::newRow("another ratio") << OutputAspectRatioPreset::portrait4x5 << OutputAspectMode::fit;
    QTest::newRow("another mode") << OutputAspectRatioPreset::original << OutputAspectMode::fill;
}

void TestRandomBordersModel::aspectSetByTheUserIsTheBatchAspect()
{
    QFETCH(OutputAspectRatioPreset, preset);
    QFETCH(OutputAspectMode, mode);
    // A seed whose look keeps whatever aspect it is drawn from, so the batch can frame the photo
    // exactly as the preview does.
    const BorderConfiguration base = RenderConfigurationBuilder::buildConfiguration(m_model->settings());
    // Accepts a seed only if its look returns the aspect it was given, both for the original ratio
    // and for the row's preset, since the batch may draw from either.
    const auto keepsItsAspect = [&](quint64 seed) {
        for (const OutputAspectRatioPreset from : {OutputAspectRatioPreset::original, preset}) {
            const BorderConfiguration look = RandomBorderStyleFactory::randomizedBorderConfiguration(base,
                RandomBorderStyleFactory::perFileSeed(seed, m_photo.path()), from, OutputAspectMode::fit);
            if (RandomBorderStyleFactory::resolveAspectPreset(look.outputAspectRatio) != from
                || look.outputAspectMode != OutputAspectMode::fit)
                return false;
        }
        return true;
    };
    quint64 seed = 1;
    while (!keepsItsAspect(seed))
        ++seed;
    makeModel(seed);
    AppSettings& s = m_model->settings();
    s.setOutputAspectRatioPreset(OutputAspectRatioPreset::original);
    s.setOutputAspectMode(OutputAspectMode::fit);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    s.setRandomizeBordersEnabled(true);
    m_model->smartLooks().applyRandomBordersToSettingsForCurrentContext(false);
    // Set while the aspect in the settings still belongs to the look; the change below has to
    // clear it.
    QVERIFY(m_model->smartLooks().randomLookBaseAspect());

    // The user picks an aspect after the look was shown.
    s.setOutputAspectRatioPreset(preset);
    s.setOutputAspectMode(mode);
    // With the base gone, the aspect in the settings counts as the user's own. A base left behind
    // would send the batch back to the old aspect.
    QVERIFY(!m_model->smartLooks().randomLookBaseAspect());

    const BorderConfiguration shown = RenderConfigurationBuilder::buildConfiguration(s);
    const BorderConfiguration written = ParallelBatchRunner::configurationForFile(m_photo,
        m_model->batchQueue().makeProcessingBatchSnapshot(), ParallelBatchRunner::defaultColorExtraction());
    QCOMPARE(written.outputAspectRatio, shown.outputAspectRatio);
    QCOMPARE(written.outputAspectMode, shown.outputAspectMode);
}

// Neither row matches the 16:9 and fit that the test sets beforehand, so the user's pick is a real
// change both times.
void TestRandomBordersModel::aspectSetByTheUserHoldsForEverySeed_data()
{
    QTest::addColumn<OutputAspectRatioPreset>("preset");
    QTest::addColumn<OutputAspectMode>("mode");
    QTest::newRow("square, filled") << OutputAspectRatioPreset::square1x1 << OutputAspectMode::fill;
    QTest::newRow("the photo's own shape") << OutputAspectRatioPreset::original << OutputAspectMode::fit;
}

// Widens the previous test from one chosen seed to 200, including those whose look would replace
// the aspect. Smart colours are off and nothing is rendered, which keeps that many rounds
// affordable.
void TestRandomBordersModel::aspectSetByTheUserHoldsForEverySeed()
{
    QFETCH(OutputAspectRatioPreset, preset);
    QFETCH(OutputAspectMode, mode);
    // Nothing in this test creates the file. Its path differs from the shown photo's, so it gets a
    // draw of its own from the same seed.
    const QUrl otherPhoto = QUrl::fromLocalFile(m_folder->filePath("another photo.jpg"));
    // Whatever the seed would draw for the photo's aspect, the one the user picked is what the
    // preview shows and what the batch writes, for the shown photo and for every other file.
    for (quint64 seed = 1; seed <= 200; ++seed) {
        const QByteArray where = "seed " + QByteArray::number(seed);
        makeModel(seed, SmartColorTarget::primary, false);
        AppSettings& s = m_model->settings();
        s.setOutputAspectRatioPreset(OutputAspectRatioPreset::landscape16x9);
        s.setOutputAspectMode(OutputAspectMode::fit);
        m_model->livePreview().setPreviewSourceURL(m_photo);
        s.setRandomizeBordersEnabled(true);
        m_model->smartLooks().applyRandomBordersToSettingsForCurrentContext(false);

        // Set after the look, which is what marks the aspect as chosen by the user.
        s.setOutputAspectRatioPreset(preset);
        s.setOutputAspectMode(mode);

        const BorderConfiguration shown = RenderConfigurationBuilder::buildConfiguration(s);
        const BatchValues values = m_model->batchQueue().makeProcessingBatchSnapshot();
        // No colour extraction is passed, in keeping with the smart colours being off in this
        // test.
        BorderConfiguration written = ParallelBatchRunner::configurationForFile(m_photo, values, {});
        QVERIFY2(written.outputAspectRatio == shown.outputAspectRatio, where);
        QVERIFY2(written.outputAspectMode == shown.outputAspectMode, where);
        const QList<ResolvedLayer> shownRings
            = BorderStages::resolveLayers(shown.layers, m_photoSize.width(), m_photoSize.height());
        const QList<ResolvedLayer> writtenRings
            = BorderStages::resolveLayers(written.layers, m_photoSize.width(), m_photoSize.height());
        // Widths are compared as drawn on the photo; afterwards the layers are copied across so
        // that the equality below covers the remaining fields.
        QVERIFY2(shownRings.size() == writtenRings.size(), where);
        for (qsizetype i = 0; i < shownRings.size(); ++i)
            QVERIFY2(shownRings.at(i).widthInPixels == writtenRings.at(i).widthInPixels, where);
        written.layers = shown.layers;
        QVERIFY2(written == shown, where);

        // Only the aspect is compared for the second file: its frames come from another draw and
        // need not match the shown ones.
        const BorderConfiguration other = ParallelBatchRunner::configurationForFile(otherPhoto, values, {});
        QVERIFY2(other.outputAspectRatio == shown.outputAspectRatio, where);
        QVERIFY2(other.outputAspectMode == mode, where);

        // The next look draws its own aspect again, from the one the user set.
        QVERIFY2(m_model->smartLooks().randomLookAspectChosenByUser(), where);
        // Forcing a new look uses up the user's choice: the flag is cleared, and the chosen preset
        // becomes the base that the new look was drawn from.
        m_model->smartLooks().applyRandomBordersToSettingsForCurrentContext(true);
        QVERIFY2(!m_model->smartLooks().randomLookAspectChosenByUser(), where);
        QVERIFY2(m_model->smartLooks().randomLookBaseAspect()->preset == preset, where);
    }
}

void TestRandomBordersModel::withoutSourceTheLookDependsOnTheSeedAlone()
{
    makeModel(77, SmartColorTarget::primary, false);
    // The user is on pixels for both frames, so percentages in the drawn look have to be converted
    // with no picture to measure.
    m_model->settings().setPrimaryWidthUnit(WidthUnit::pixel);
    m_model->settings().setSecondaryWidthUnit(WidthUnit::pixel);
    // Taken before the look is applied; afterwards the settings hold the look itself and would no
    // longer do as its starting point.
    const BorderConfiguration base = RenderConfigurationBuilder::buildConfiguration(m_model->settings());
    m_model->smartLooks().applyRandomBordersToSettingsForCurrentContext(true);
    const PresetData first = m_model->settings().currentPresetSnapshot();
    const BorderConfiguration shown = RenderConfigurationBuilder::buildConfiguration(m_model->settings());

    // The look of a file at that fixed path with the same seed, on a picture of the default size.
    BatchValues values;
    values.baseConfiguration = base;
    values.randomizeBorders = true;
    values.randomSeed = 77;
    BorderConfiguration expected
        = ParallelBatchRunner::configurationForFile(QUrl::fromLocalFile("/QuorvelPro-Random-UI"), values, {});
    // Both sides are resolved on a 1000 px square, the side the conversion assumes without a
    // picture: a drawn 8 % and a stored 80 px then agree.
    const QList<ResolvedLayer> shownRings = BorderStages::resolveLayers(shown.layers, 1000, 1000);
    const QList<ResolvedLayer> expectedRings = BorderStages::resolveLayers(expected.layers, 1000, 1000);
    QCOMPARE(shownRings.size(), expectedRings.size());
    for (qsizetype i = 0; i < shownRings.size(); ++i)
        QCOMPARE(shownRings.at(i).widthInPixels, expectedRings.at(i).widthInPixels);
    expected.layers = shown.layers;
    QCOMPARE(expected, shown);

    // Another model with the same seed and settings, also without a photo, shows the same look.
    makeModel(77, SmartColorTarget::primary, false);
    m_model->settings().setPrimaryWidthUnit(WidthUnit::pixel);
    m_model->settings().setSecondaryWidthUnit(WidthUnit::pixel);
    m_model->smartLooks().applyRandomBordersToSettingsForCurrentContext(true);
    // The whole preset snapshot is compared, so a value that depended on time, or on state left in
    // the first model, would show up here.
    QCOMPARE(m_model->settings().currentPresetSnapshot(), first);
}

// With the smart colour feature off, a mode and a pair left over in the settings must not survive
// a new look; both are reset to nothing active.
void TestRandomBordersModel::smartColoursOffStayOff()
{
    makeModel(5, SmartColorTarget::primary, false);
    AppSettings& s = m_model->settings();
    s.setSmartColorMode(SmartColorMode::vibrant);
    s.setSmartColorPairIndex(4);
    m_model->smartLooks().applyRandomBordersToSettingsForCurrentContext(true);
    QCOMPARE(s.smartColorMode(), SmartColorMode::none);
    QCOMPARE(s.smartColorPairIndex(), 0);
}

// After a new look, two frames call for a colour pair and one frame for a single mode, each the
// next one after the user's preference and starting over at the end. Pair 1 leads to 2, and 26
// leads back to 1, as does 90, which is past the table. If smart colours were off before, both
// stay off.
void TestRandomBordersModel::reconcile_data()
{
    QTest::addColumn<bool>("doubleBorder"); // of the new look
    QTest::addColumn<bool>("wasEnabled");
    QTest::addColumn<SmartColorMode>("preferredMode");
    QTest::addColumn<int>("preferredPair");
    QTest::addColumn<SmartColorMode>("mode");
    QTest::addColumn<int>("pair");
    using M = SmartColorMode;
    QTest::newRow("single colour becomes the pair after the preferred one")
        << true << true << M::vibrant << 1 << M::none << 2;
    QTest::newRow("pair 26 is followed by 1") << true << true << M::none << 26 << M::none << 1;
    QTest::newRow("a pair past the table is followed by 1") << true << true << M::none << 90 << M::none << 1;
    QTest::newRow("two frames, smart colours were off") << true << false << M::vibrant << 3 << M::none << 0;
    QTest::newRow("harmony becomes the mode after the preferred one")
        << false << true << M::vibrant << 5 << M::light << 0;
    QTest::newRow("intense is followed by dominant") << false << true << M::intense << 1 << M::dominant << 0;
    QTest::newRow("no preferred mode counts as the first")
        << false << true << M::none << 1 << M::vibrant << 0;
    QTest::newRow("one frame, smart colours were off") << false << false << M::dark << 2 << M::none << 0;
}

void TestRandomBordersModel::reconcile()
{
    QFETCH(bool, doubleBorder);
    QFETCH(bool, wasEnabled);
    QFETCH(SmartColorMode, preferredMode);
    QFETCH(int, preferredPair);
    QFETCH(SmartColorMode, mode);
    QFETCH(int, pair);
    // The colours have to be there before the call, since the expected hex values are read from
    // the extraction result.
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    settle();
    AppSettings& s = m_model->settings();
    // No row expects this mode or the pair below, so a call that left either one standing would
    // fail.
    s.setSmartColorMode(SmartColorMode::average);
    s.setSmartColorPairIndex(9);
    s.setDoubleBorderEnabled(doubleBorder);
    s.setPrimaryColor(untouched);
    s.setSecondaryColor(untouched);

    m_model->smartLooks().reconcileSmartColorStateAfterRandomize(wasEnabled, preferredMode, preferredPair);

    QCOMPARE(s.smartColorMode(), mode);
    QCOMPARE(s.smartColorPairIndex(), pair);
    const ColorExtractor::Result colors = *m_model->smartLooks().extractedResult();
    if (pair > 0) {
        QCOMPARE(m_model->smartLooks().lastActivePairIndex(), pair);
        // Pair numbers start at 1 and the table at 0, so pair 2 is read from entry 1.
        QCOMPARE(s.primaryHex(), hex(*extractedColor(colors, SmartColorPair::all[pair - 1].primaryMode)));
        QCOMPARE(s.secondaryHex(), hex(*extractedColor(colors, SmartColorPair::all[pair - 1].secondaryMode)));
    } else if (mode != SmartColorMode::none) {
        // With a single mode just the inner frame is checked for its colour, as the second frame
        // is switched off in these rows.
        QCOMPARE(m_model->smartLooks().lastActiveMode(), mode);
        QCOMPARE(s.primaryHex(), hex(*extractedColor(colors, mode)));
    } else {
        // Nothing active means nothing recoloured: both frames keep the marker colour.
        QCOMPARE(s.primaryHex(), hex(untouched));
        QCOMPARE(s.secondaryHex(), hex(untouched));
    }
}

// The last two columns name the mode each frame takes its colour from, with none for a frame that
// keeps the marker colour.
void TestRandomBordersModel::reapply_data()
{
    QTest::addColumn<bool>("doubleBorder");
    QTest::addColumn<SmartColorMode>("mode");
    QTest::addColumn<int>("pairIndex");
    QTest::addColumn<SmartColorMode>("primary"); // none: untouched
    QTest::addColumn<SmartColorMode>("secondary");
    using M = SmartColorMode;
    const SmartColorPair third = SmartColorPair::all[2];
    QTest::newRow("double frame, pair 3")
        << true << M::vibrant << 3 << third.primaryMode << third.secondaryMode;
    // Pair 0 means no pair, so the mode colours the inner frame and the outer one stays as it was.
    QTest::newRow("double frame without a pair uses the mode") << true << M::dark << 0 << M::dark << M::none;
    // Pair 3 is set but has no effect on a single frame; the mode decides.
    QTest::newRow("single frame, the primary whatever the target")
        << false << M::edge << 3 << M::edge << M::none;
    QTest::newRow("nothing active") << false << M::none << 0 << M::none << M::none;
}

void TestRandomBordersModel::reapply()
{
    QFETCH(bool, doubleBorder);
    QFETCH(SmartColorMode, mode);
    QFETCH(int, pairIndex);
    QFETCH(SmartColorMode, primary);
    QFETCH(SmartColorMode, secondary);
    // The target is the second frame on purpose. With a single frame the colour has to reach the
    // first one all the same.
    makeModel(1, SmartColorTarget::secondary);
    AppSettings& s = m_model->settings();
    s.setSmartColorMode(SmartColorMode::none);
    m_model->smartLooks().reapplyFarbklangColorsIfActive(); // no colours yet: nothing
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    settle();
    s.setDoubleBorderEnabled(doubleBorder);
    s.setSmartColorMode(mode);
    s.setSmartColorPairIndex(pairIndex);
    // The marker colours go in last, so a change seen below can come only from the call that
    // follows.
    s.setPrimaryColor(untouched);
    s.setSecondaryColor(untouched);

    m_model->smartLooks().reapplyFarbklangColorsIfActive();
    const ColorExtractor::Result colors = *m_model->smartLooks().extractedResult();
    // The none mode yields no colour, and the fallback turns that into the marker, so one
    // comparison serves both the recoloured and the untouched frames.
    QCOMPARE(s.primaryHex(), hex(extractedColor(colors, primary).value_or(untouched)));
    QCOMPARE(s.secondaryHex(), hex(extractedColor(colors, secondary).value_or(untouched)));
}

// Switching on saves the manual look before the random one replaces it, and switching off drops
// that saved copy. The look on screen stays the random one after switching off; the manual
// settings are not put back.
void TestRandomBordersModel::switchKeepsTheManualLook()
{
    AppSettings& s = m_model->settings();
    const PresetData manual = s.currentPresetSnapshot();
    const quint64 seed = s.randomizeBordersSeed();
    m_model->smartLooks().setRandomizeBordersEnabledFromUI(true);
    QVERIFY(s.randomizeBordersEnabled());
    // Each switch to on is meant to bring a new look, so the stored seed has to change with it.
    QVERIFY(s.randomizeBordersSeed() != seed);
    QVERIFY(m_model->smartLooks().manualPresetSnapshotBeforeRandomize());
    QCOMPARE(*m_model->smartLooks().manualPresetSnapshotBeforeRandomize(), manual);

    // Switched on again (the key while it is on): the manual look is not replaced by a random one.
    m_model->smartLooks().setRandomizeBordersEnabledFromUI(true);
    QCOMPARE(*m_model->smartLooks().manualPresetSnapshotBeforeRandomize(), manual);

    const PresetData randomLook = s.currentPresetSnapshot();
    m_model->smartLooks().setRandomizeBordersEnabledFromUI(false);
    QVERIFY(!s.randomizeBordersEnabled());
    QVERIFY(!m_model->smartLooks().manualPresetSnapshotBeforeRandomize());
    QCOMPARE(s.currentPresetSnapshot(), randomLook);
}

// The counterpart to the forced calls above: with random borders off, the call must neither touch
// a setting nor remember a base aspect, which a later snapshot would otherwise use.
void TestRandomBordersModel::unforcedApplyNeedsRandomBordersOn()
{
    const PresetData before = m_model->settings().currentPresetSnapshot();
    m_model->smartLooks().applyRandomBordersToSettingsForCurrentContext(false);
    QCOMPARE(m_model->settings().currentPresetSnapshot(), before);
    QVERIFY(!m_model->smartLooks().randomLookBaseAspect());
}

// Supplies main(); the moc output follows because the test class is defined in this source file.
QTEST_MAIN(TestRandomBordersModel)
#include "TestRandomBordersModel.moc"
