/*
 * Checks the record that identifies a rendered preview and serves as a key in hashed containers.
 * sign() builds it from the settings plus a PreviewState; the tests change one input at a time and
 * compare the records before and after. Two demands run through them: a change that affects the
 * picture gives a different record, and equal records hash alike, also with NaN and negative zero
 * in them. The table in changes() supplies the inputs, and the list in
 * eachInputDecidesEquality_data() says which of them must make no difference.
 */
#include "AppSettings.h"
#include "FakeSystemAppearance.h"
#include "PreviewSignature.h"
#include "SettingsTestFixture.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// What the model holds besides the settings when it asks for a signature.
struct PreviewState
{
    // No file is created at this path; the tests work with the path as text alone.
    QUrl source = QUrl::fromLocalFile(QStringLiteral("/home/ada/Pictures/harbour.jpg"));
    // The three sets of adjustments rank in this order: override first, then renderOverride, then
    // edits. An empty optional passes the choice on to the next.
    std::optional<ImageEditSettings> override;
    std::optional<ImageEditSettings> renderOverride;
    ImageEditSettings edits;
    // Empty means no crop, which has to give the same record as an explicit identity crop.
    std::optional<ImageContentTransform> crop;
};

using Change = std::function<void(AppSettings&, PreviewState&)>;

// Maps a row name to the change it makes, since the rows carry just the name. An entry must move
// its input away from the starting value, or its row fails for want of a difference. Entries that
// are to make no difference must also be listed, with exactly the same text, in
// eachInputDecidesEquality_data().
const QHash<QString, Change>& changes()
{
    static const QHash<QString, Change> table {
        {"another source file",
            [](AppSettings&, PreviewState& p) {
                p.source = QUrl::fromLocalFile("/home/ada/Pictures/pier.jpg");
            }},
        {"random looks on", [](AppSettings& s, PreviewState&) { s.setRandomizeBordersEnabled(true); }},
        {"a new random seed", [](AppSettings& s, PreviewState&) { s.rollRandomizeBordersSeed(); }},
        {"double frame on", [](AppSettings& s, PreviewState&) { s.setDoubleBorderEnabled(true); }},
        {"primary unit", [](AppSettings& s, PreviewState&) { s.setPrimaryWidthUnit(WidthUnit::pixel); }},
        {"primary pixel width", [](AppSettings& s, PreviewState&) { s.setPrimaryWidthPixel(41); }},
        {"primary percent width", [](AppSettings& s, PreviewState&) { s.setPrimaryWidthPercent(3.5); }},
        {"primary colour", [](AppSettings& s, PreviewState&) { s.setPrimaryRGB(254, 255, 255); }},
        {"secondary colour", [](AppSettings& s, PreviewState&) { s.setSecondaryRGB(1, 0, 0); }},
        {"secondary percent width", [](AppSettings& s, PreviewState&) { s.setSecondaryWidthPercent(2.5); }},
        // Every width takes part, also the one of the unit not in use: a needless render, never a stale one.
        {"secondary pixel width while measured in percent",
            [](AppSettings& s, PreviewState&) { s.setSecondaryWidthPixel(99); }},
        {"corner radius", [](AppSettings& s, PreviewState&) { s.setCornerRadiusPercent(16); }},
        {"bevels on", [](AppSettings& s, PreviewState&) { s.setBeveledCornersEnabled(true); }},
        {"shadow angle", [](AppSettings& s, PreviewState&) { s.setShadowAngleDegrees(46); }},
        {"black-and-white look",
            [](AppSettings& s, PreviewState&) { s.setBlackAndWhiteLook(BlackAndWhiteLook::highContrast); }},
        {"aspect preset",
            [](AppSettings& s, PreviewState&) {
                s.setOutputAspectRatioPreset(OutputAspectRatioPreset::square1x1);
            }},
        {"aspect mode", [](AppSettings& s, PreviewState&) { s.setOutputAspectMode(OutputAspectMode::fill); }},
        {"nimbus intensity", [](AppSettings& s, PreviewState&) { s.setNimbusIntensityPercent(43); }},
        {"nimbus tone", [](AppSettings& s, PreviewState&) { s.setNimbusTone(NimbusTone::airy); }},
        {"exposure edit", [](AppSettings&, PreviewState& p) { p.edits.exposure = 0.1; }},
        {"channel mix edit", [](AppSettings&, PreviewState& p) { p.edits.channelMixBlue = -5; }},
        {"black-and-white edit preset",
            [](AppSettings&, PreviewState& p) {
                p.edits.blackAndWhitePreset = ImageEditBlackAndWhitePreset::matte;
            }},
        {"one tone-curve point", [](AppSettings&, PreviewState& p) { p.edits.toneCurvePoints[1].y = 0.3; }},
        {"tone-curve points in another order",
            [](AppSettings&, PreviewState& p) { p.edits.toneCurvePoints.swapItemsAt(1, 3); }},
        {"a render override",
            [](AppSettings&, PreviewState& p) {
                // The optional has to be filled before its tint can be set. From then on it
                // replaces the stored edits as a whole, not just in the changed field.
                p.renderOverride = ImageEditSettings();
                p.renderOverride->tint = 4;
            }},
        {"crop zoom",
            [](AppSettings&, PreviewState& p) {
                // The offsets stay at 0, so compared with the uncropped state, which counts as
                // zoom 1, the zoom is the one thing that differs. The next entry does the reverse:
                // zoom 1 and an offset of 0.2.
                p.crop = ImageContentTransform {1.5, 0, 0};
            }},
        {"crop vertical offset",
            [](AppSettings&, PreviewState& p) {
                p.crop = ImageContentTransform {1, 0, 0.2};
            }},
        // Inputs that do not reach the picture.
        {"background set to nimbus",
            [](AppSettings& s, PreviewState&) { s.setOutputBackgroundStyle(OutputBackgroundStyle::nimbus); }},
        {"primary colour with the same hex form",
            [](AppSettings& s, PreviewState&) { s.setPrimaryColor(QColor::fromRgbF(0.999f, 1, 1)); }},
        {"output format and quality",
            [](AppSettings& s, PreviewState&) {
                // Both concern how a finished picture is written to a file, so changing them must
                // not cause a new preview render.
                s.setOutputFormatMode(OutputFormatMode::png);
                s.setJPEGQuality(0.5);
            }},
        {"smart-colour mode",
            [](AppSettings& s, PreviewState&) { s.setSmartColorMode(SmartColorMode::vibrant); }},
        {"an explicit identity crop",
            [](AppSettings&, PreviewState& p) { p.crop = ImageContentTransform::identity(); }},
        {"a crop offset of minus zero",
            [](AppSettings&, PreviewState& p) {
                // Minus zero equals zero as a number but has another bit pattern. The record must
                // match the one without a crop, and so must its hash.
                p.crop = ImageContentTransform {1, -0.0, 0};
            }},
    };
    return table;
}

// NaN is unequal even to itself, so a record compared with plain == on its numbers would never be
// found again as a key.
constexpr double quietNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestPreviewSignature : public QObject, private SettingsTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void takesTheLookFromTheSettings();
    void eachInputDecidesEquality_data();
    void eachInputDecidesEquality();
    void adjustmentsFollowTheirOrderOfPreference();
    void nanEntersAsItsReplacement_data();
    void nanEntersAsItsReplacement();
    void recordsHoldingNaNStillFindThemselves();
    void negativeZeroEqualsZeroAndHashesAlike();
    void equalSignaturesHashAlikeUnderAnySeed();

private:
    // Reads the settings at the time of the call. A record built earlier does not follow later
    // changes, so tests call this again after each change.
    PreviewSignature sign(const PreviewState& p) const
    {
        return PreviewSignature::build(*m_settings, p.source, p.override, p.renderOverride, p.edits, p.crop);
    }
};

void TestPreviewSignature::init()
{
    // Runs before each data row as well. The rows change the settings, and a change left over from
    // one row would shift the starting point of the next.
    setUpSettingsTest();
}

void TestPreviewSignature::cleanup()
{
    tearDownSettingsTest();
}

void TestPreviewSignature::takesTheLookFromTheSettings()
{
    AppSettings& s = *m_settings;
    s.setRandomizeBordersEnabled(true);
    s.setDoubleBorderEnabled(true);
    s.setPrimaryWidthUnit(WidthUnit::pixel);
    s.setPrimaryWidthPixel(64);
    // 18, 52, 86 is 0x12, 0x34, 0x56, and the secondary colour below is 0xAB, 0xCD, 0xEF. With all
    // channels different, a mix-up of channels or of the two colours shows in the checks.
    s.setPrimaryRGB(18, 52, 86);
    s.setSecondaryWidthPercent(6.5);
    s.setSecondaryRGB(171, 205, 239);
    s.setShadowEnabled(true);
    s.setShadowBlurPercent(7.5);
    s.setBlackAndWhiteColorFilter(BlackAndWhiteColorFilter::green);
    s.setOutputAspectRatioPreset(OutputAspectRatioPreset::portrait4x5);
    s.setOutputBackgroundStyle(OutputBackgroundStyle::nimbus);
    s.setNimbusFocusPercent(80);
    PreviewState state;
    state.edits.clarity = 12;
    state.crop = ImageContentTransform {2, 0.25, -0.5};

    const PreviewSignature signature = sign(state);
    // The record holds the local path, without the file scheme of the URL.
    QCOMPARE(signature.sourcePath, QStringLiteral("/home/ada/Pictures/harbour.jpg"));
    QCOMPARE(signature.randomizeBordersEnabled, true);
    // Compared with what the settings report, because the test itself sets no particular seed.
    QCOMPARE(signature.randomizeBordersSeed, s.randomizeBordersSeed());
    QCOMPARE(signature.look.doubleBorderEnabled, true);
    QCOMPARE(signature.look.primaryWidthUnit, WidthUnit::pixel);
    QCOMPARE(signature.look.primaryWidthPixel, 64);
    QCOMPARE(signature.look.primaryRed, 0x12);
    QCOMPARE(signature.look.primaryBlue, 0x56);
    QCOMPARE(signature.look.secondaryWidthPercent, 6.5);
    QCOMPARE(signature.look.secondaryGreen, 0xCD);
    QCOMPARE(signature.look.shadowEnabled, true);
    QCOMPARE(signature.look.shadowBlurPercent, 7.5);
    QCOMPARE(signature.look.blackAndWhiteColorFilter, BlackAndWhiteColorFilter::green);
    QCOMPARE(signature.look.outputAspectRatioPreset, OutputAspectRatioPreset::portrait4x5);
    QCOMPARE(
        signature.look.outputBackgroundStyle, OutputBackgroundStyle::solid); // what the model renders with
    QCOMPARE(signature.look.nimbusFocusPercent, 80.0);
    QCOMPARE(signature.imageEditClarity, 12.0);
    // The curve was left alone while clarity was edited, so it has to appear as the neutral
    // points, not as an empty list.
    QCOMPARE(signature.imageEditToneCurvePoints, ToneCurvePoint::neutralPoints());
    // Zoom and the two offsets were given as 2, 0.25 and -0.5, all different, so exchanged fields
    // would be noticed.
    QCOMPARE(signature.contentTransformZoom, 2.0);
    QCOMPARE(signature.contentTransformOffsetX, 0.25);
    QCOMPARE(signature.contentTransformOffsetY, -0.5);
}

void TestPreviewSignature::eachInputDecidesEquality_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("differs");

    // These entries must leave the record equal; whatever is not listed is expected to differ. The
    // colour entry works through rounding: 0.999 of 255 is about 254.7, which becomes 255, the
    // same hex form as full red.
    const QStringList same {"background set to nimbus", "primary colour with the same hex form",
        "output format and quality", "smart-colour mode", "an explicit identity crop",
        "a crop offset of minus zero"};
    QStringList names = changes().keys();
    // QHash returns its keys in no fixed order; sorting keeps the order of the rows the same from
    // run to run.
    names.sort();
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name << !same.contains(name);
}

void TestPreviewSignature::eachInputDecidesEquality()
{
    QFETCH(QString, change);
    QFETCH(bool, differs);

    PreviewState state;
    const PreviewSignature before = sign(state);
    // The name must exist in the table: for an unknown one value() returns an empty function, and
    // calling that throws. The change alters either the settings or the state, and sign() reads
    // both again.
    changes().value(change)(*m_settings, state);
    const PreviewSignature after = sign(state);

    // Both operators are checked, so that neither can drift away from the other.
    QCOMPARE(after == before, !differs);
    QCOMPARE(after != before, differs);
    // The hash is compared for equal records alone. Different records may share a hash value
    // without breaking a container, so nothing is demanded of them.
    if (!differs)
        QCOMPARE(qHash(after, 17), qHash(before, 17));
}

void TestPreviewSignature::adjustmentsFollowTheirOrderOfPreference()
{
    ImageEditSettings stored;
    stored.temperature = 5;
    ImageEditSettings renderOverride;
    renderOverride.temperature = 90; // out of range: taken as stored
    ImageEditSettings explicitOverride;
    explicitOverride.temperature = -300; // out of range: clamped

    PreviewState state;
    state.edits = stored;
    // With both optionals empty the stored 5 counts. Then the render override wins with its 90
    // unchanged, and finally the explicit override wins with -300 brought up to the lower bound of
    // -40.
    QCOMPARE(sign(state).imageEditTemperature, 5.0);
    state.renderOverride = renderOverride;
    QCOMPARE(sign(state).imageEditTemperature, 90.0);
    state.override = explicitOverride;
    QCOMPARE(sign(state).imageEditTemperature, -40.0);

    // An override outside the ranges gives the signature of its clamped values.
    const PreviewSignature fromOutOfRange = sign(state);
    // Clamping beforehand turns -300 into -40, the value the builder reached by itself. The same
    // picture thus has one key, whichever way it was asked for.
    state.override = explicitOverride.clamped();
    QCOMPARE(sign(state), fromOutOfRange);
}

void TestPreviewSignature::nanEntersAsItsReplacement_data()
{
    using Poison = std::function<void(PreviewState&)>;
    using Read = std::function<double(const PreviewSignature&)>;
    // Each row pairs a function that plants a NaN with one that reads the affected field from the
    // finished record. The rows cover all three sources of adjustments, because NaN is replaced
    // even where numbers outside the range, such as a render override of 90, are taken as they
    // are.
    QTest::addColumn<Poison>("poison");
    QTest::addColumn<Read>("read");
    QTest::addColumn<double>("replacement");

    QTest::newRow("stored temperature: lower bound")
        << Poison([](PreviewState& p) { p.edits.temperature = quietNaN; })
        << Read([](const PreviewSignature& s) { return s.imageEditTemperature; }) << -40.0;
    // A negated NaN differs in its sign bit, and std::nan("7") in the next row may carry other
    // payload bits. Neither may change the replacement.
    QTest::newRow("stored exposure, negative NaN: lower bound")
        << Poison([](PreviewState& p) { p.edits.exposure = -quietNaN; })
        << Read([](const PreviewSignature& s) { return s.imageEditExposure; }) << -2.5;
    QTest::newRow("render override vignette: lower bound") << Poison([](PreviewState& p) {
        p.renderOverride = ImageEditSettings();
        p.renderOverride->vignette = std::nan("7");
    }) << Read([](const PreviewSignature& s) { return s.imageEditVignette; })
                                                           << -100.0;
    QTest::newRow("explicit override highlights: lower bound") << Poison([](PreviewState& p) {
        p.override = ImageEditSettings();
        p.override->highlights = quietNaN;
    }) << Read([](const PreviewSignature& s) { return s.imageEditHighlights; })
                                                               << -80.0;
    // Reads the output level of the point at index 3; its replacement is 0.
    QTest::newRow("tone-curve output level: 0")
        << Poison([](PreviewState& p) { p.edits.toneCurvePoints[3].y = quietNaN; })
        << Read([](const PreviewSignature& s) { return s.imageEditToneCurvePoints[3].y; }) << 0.0;
    // A zoom falls back to 1, not 0, and an offset to 0: the values of the identity crop.
    QTest::newRow("crop zoom: 1") << Poison([](PreviewState& p) {
        p.crop = ImageContentTransform {quietNaN, 0.5, 0};
    }) << Read([](const PreviewSignature& s) { return s.contentTransformZoom; })
                                  << 1.0;
    QTest::newRow("crop offset: 0") << Poison([](PreviewState& p) {
        p.crop = ImageContentTransform {2, quietNaN, 0.5};
    }) << Read([](const PreviewSignature& s) { return s.contentTransformOffsetX; })
                                    << 0.0;
}

void TestPreviewSignature::nanEntersAsItsReplacement()
{
    using Poison = std::function<void(PreviewState&)>;
    using Read = std::function<double(const PreviewSignature&)>;
    // The local aliases have to name the same types as the columns in the data function, because
    // QFETCH checks the type of the column it reads.
    QFETCH(Poison, poison);
    QFETCH(Read, read);
    QFETCH(double, replacement);

    PreviewState state;
    poison(state);
    // Built twice from the same poisoned state. If the NaN got into the record and were compared
    // as a plain number, the two would differ and the lookup below would miss.
    const PreviewSignature first = sign(state);
    const PreviewSignature second = sign(state);

    QCOMPARE(read(first), replacement);
    QCOMPARE(first, first);
    QCOMPARE(first, second);
    QCOMPARE(qHash(first), qHash(second));
    QHash<PreviewSignature, int> cache;
    cache.insert(first, 1);
    // value() returns 0 for a missing key, so 1 shows that the second record finds the entry
    // stored under the first.
    QCOMPARE(cache.value(second), 1);
}

void TestPreviewSignature::recordsHoldingNaNStillFindThemselves()
{
    // A record filled in by hand bypasses the builder's replacement; it must still be a usable key,
    // whatever bits its NaNs carry.
    PreviewSignature poisoned;
    poisoned.look.shadowAngleDegrees = quietNaN;
    poisoned.imageEditToneCurvePoints[0].x = std::nan("1");
    PreviewSignature otherBits = poisoned;
    // Still NaN in both fields, but with other sign or payload bits than in the original record.
    otherBits.look.shadowAngleDegrees = -std::nan("42");
    otherBits.imageEditToneCurvePoints[0].x = -quietNaN;

    QVERIFY(poisoned == poisoned);
    // Two NaNs in the same field count as equal whatever their bits. The hash therefore has to
    // treat them alike too, or the set lookup below could search in the wrong place.
    QVERIFY(poisoned == otherBits);
    QCOMPARE(qHash(poisoned, 3), qHash(otherBits, 3));
    QSet<PreviewSignature> keys {poisoned};
    QVERIFY(keys.contains(otherBits));

    // NaN matches NaN but no number. The copy differs from the original in the angle alone, so
    // that field decides; the same is then tried with a 0 in the curve.
    PreviewSignature number = poisoned;
    number.look.shadowAngleDegrees = 45;
    QVERIFY(!(number == poisoned));
    PreviewSignature curveNumber = poisoned;
    curveNumber.imageEditToneCurvePoints[0].x = 0;
    QVERIFY(!(curveNumber == poisoned));
}

void TestPreviewSignature::negativeZeroEqualsZeroAndHashesAlike()
{
    PreviewSignature positive;
    positive.imageEditTint = 0.0;
    positive.imageEditToneCurvePoints[0] = {0.0, 0.0};
    PreviewSignature negative = positive;
    negative.imageEditTint = -0.0;
    negative.imageEditToneCurvePoints[0] = {-0.0, -0.0};
    // The positive record leaves this field at its default, so the comparison also needs that
    // default to be zero.
    negative.contentTransformOffsetY = -0.0;

    QVERIFY(positive == negative);
    // A hash over the raw bytes would see the sign bit and give two values for equal records.
    // Several seeds are tried because QHash brings its own seed, which can change from one run to
    // the next.
    for (size_t seed : {size_t(0), size_t(1), size_t(0xdeadbeef)})
        QCOMPARE(qHash(negative, seed), qHash(positive, seed));
}

void TestPreviewSignature::equalSignaturesHashAlikeUnderAnySeed()
{
    PreviewState state;
    state.edits.saturation = 33;
    state.crop = ImageContentTransform {1.75, -0.25, 0.5};
    // Two separate builds from an unchanged state, so the hashes are compared between independent
    // records and not between an object and itself.
    const PreviewSignature first = sign(state);
    const PreviewSignature second = sign(state);
    for (size_t seed : {size_t(0), size_t(7), size_t(0x9e3779b97f4a7c15ULL)})
        QCOMPARE(qHash(first, seed), qHash(second, seed));

    // The cache keeps distinct looks apart and finds each again.
    QHash<PreviewSignature, QString> cache;
    cache.insert(first, QStringLiteral("saturated"));
    // One step, from 33 to 34, is enough to need a separate entry. The first record is a finished
    // value and keeps its 33.
    state.edits.saturation = 34;
    const PreviewSignature other = sign(state);
    cache.insert(other, QStringLiteral("more saturated"));
    QCOMPARE(cache.size(), 2);
    // Looked up with the second build, which was never inserted: equality of content is what finds
    // an entry.
    QCOMPARE(cache.value(second), QStringLiteral("saturated"));
    QCOMPARE(cache.value(other), QStringLiteral("more saturated"));
}

// A core application without a GUI is enough, since nothing is drawn here and QColor is a plain
// value type.
QTEST_GUILESS_MAIN(TestPreviewSignature)
#include "TestPreviewSignature.moc"
