/*
 * Feeds known values into the settings and checks which of them reach the BorderConfiguration that
 * buildConfiguration returns, and which are replaced or dropped. A typical test sets values
 * through m_settings, builds once or more, and compares the fields of the result; the _data
 * functions supply the rows for tests that repeat with other inputs. The builder's optional
 * arguments are covered too: output folder, quality, format, crop and image edits. A built
 * configuration is a separate value, so a test that changes a setting has to build again to see
 * the effect.
 */
#include "AppSettings.h"
#include "FakeSystemAppearance.h"
#include "RenderConfigurationBuilder.h"
#include "SettingsTestFixture.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QTest>

#include <optional>

// QtTest keeps table cells as type-erased values, so a custom type used in addColumn and QFETCH
// has to be known to the meta type system. The declarations stand at global scope, ahead of the
// first use in a _data function. A new column type needs its own line here unless Qt already knows
// it.
Q_DECLARE_METATYPE(WidthUnit)
Q_DECLARE_METATYPE(OutputAspectRatioPreset)
Q_DECLARE_METATYPE(OutputDestinationMode)
Q_DECLARE_METATYPE(OutputFormatMode)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<OutputFormatMode>)

using RenderConfigurationBuilder::buildConfiguration;

// QObject has to stay the first base class, because moc requires it. The fixture is a private base
// that brings in m_settings and the set-up and tear-down calls, so the tests use them like their
// own members. QtTest runs the private slots as tests and pairs each one with the slot of the same
// name plus _data.
class TestRenderConfigurationBuilder : public QObject, private SettingsTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void ringsFollowTheFrameSettings_data();
    void ringsFollowTheFrameSettings();
    void lookAndOutputFieldsComeFromTheSettings();
    void aspectRatioComesFromThePreset_data();
    void aspectRatioComesFromThePreset();
    void overridesWinOverTheSettings_data();
    void overridesWinOverTheSettings();
    void outputFolderIsTheArgumentNotTheSetting();
    void borderSuffixFollowsTheEffectiveRule_data();
    void borderSuffixFollowsTheEffectiveRule();
    void originalsHandlingFollowsTheSaveMode();
    void neverCarriesAdjustmentsCropOrNimbus();
};

// QtTest calls this before each test function and again before each data row, so a table of four
// rows gets four set-ups. originalsHandlingFollowsTheSaveMode depends on it, since that test
// checks the starting state without setting anything first.
void TestRenderConfigurationBuilder::init()
{
    setUpSettingsTest();
}

// QtTest also runs this after a row that failed, so tests can return early from a failed QCOMPARE
// without tearing down by hand.
void TestRenderConfigurationBuilder::cleanup()
{
    tearDownSettingsTest();
}

// The two units are opposite in each row. If the builder read the primary unit for the outer ring,
// or the reverse, a double-frame row would give the wrong kind of width instead of passing by
// luck.
void TestRenderConfigurationBuilder::ringsFollowTheFrameSettings_data()
{
    QTest::addColumn<bool>("doubleBorder");
    QTest::addColumn<WidthUnit>("primaryUnit");
    QTest::addColumn<WidthUnit>("secondaryUnit");
    QTest::addColumn<int>("ringCount");

    QTest::newRow("single frame in percent") << false << WidthUnit::percent << WidthUnit::pixel << 1;
    QTest::newRow("single frame in pixels") << false << WidthUnit::pixel << WidthUnit::percent << 1;
    QTest::newRow("double frame, percent inside, pixels outside")
        << true << WidthUnit::percent << WidthUnit::pixel << 2;
    QTest::newRow("double frame, pixels inside, percent outside")
        << true << WidthUnit::pixel << WidthUnit::percent << 2;
}

void TestRenderConfigurationBuilder::ringsFollowTheFrameSettings()
{
    QFETCH(bool, doubleBorder);
    QFETCH(WidthUnit, primaryUnit);
    QFETCH(WidthUnit, secondaryUnit);
    QFETCH(int, ringCount);

    // Both widths of each frame are set, so a ring that took the width of the wrong unit shows.
    m_settings->setDoubleBorderEnabled(doubleBorder);
    m_settings->setPrimaryWidthUnit(primaryUnit);
    m_settings->setPrimaryWidthPixel(77);
    m_settings->setPrimaryWidthPercent(4.5);
    m_settings->setPrimaryRGB(200, 16, 10);
    m_settings->setSecondaryWidthUnit(secondaryUnit);
    m_settings->setSecondaryWidthPixel(33);
    m_settings->setSecondaryWidthPercent(1.25);
    m_settings->setSecondaryRGB(0, 10, 171);

    const BorderConfiguration configuration = buildConfiguration(*m_settings);

    // The count is checked before indexing: a failed QCOMPARE returns from the test, so an empty
    // list is never read at index 0. The primary frame must come first in the list, as the inner
    // ring.
    QCOMPARE(configuration.layers.size(), ringCount);
    const BorderLayer& inner = configuration.layers[0];
    // The unit picks which stored width counts: with pixel the ring is 77 pixels wide and the 4.5
    // is ignored, with percent it is the other way round.
    QCOMPARE(inner.width, primaryUnit == WidthUnit::pixel ? WidthSpec::pixel(77) : WidthSpec::percent(4.5));
    QCOMPARE(inner.color, QColor(200, 16, 10));
    // The label is the colour in upper-case hex with two digits per channel: 200 is C8, 16 is 10
    // and 10 is 0A. The low values show that the leading zero is kept.
    QCOMPARE(inner.label, QStringLiteral("#C8100A"));
    // A single frame yields one layer, so index 1 exists only in the double-frame rows.
    if (ringCount == 2) {
        const BorderLayer& outer = configuration.layers[1];
        QCOMPARE(
            outer.width, secondaryUnit == WidthUnit::pixel ? WidthSpec::pixel(33) : WidthSpec::percent(1.25));
        QCOMPARE(outer.color, QColor(0, 10, 171));
        // Zero must still print as 00: 0, 10 and 171 become 00, 0A and AB.
        QCOMPARE(outer.label, QStringLiteral("#000AAB"));
    }
}

// A field-by-field check that settings are passed on unchanged. When a setting is added that the
// renderer needs, it takes a line in both halves: a setter with a value unlike the default, and a
// comparison on the built configuration.
void TestRenderConfigurationBuilder::lookAndOutputFieldsComeFromTheSettings()
{
    // Every value differs from its default, so a field left at the default is caught.
    AppSettings& s = *m_settings;
    s.setRoundedCornersEnabled(true);
    s.setCornerRadiusPercent(23);
    s.setRoundedCornersOuterBorderStraight(true);
    s.setBevelDepthPercent(31);
    s.setShadowEnabled(true);
    s.setShadowOffsetPercent(3.5);
    s.setShadowBlurPercent(4.25);
    s.setShadowOpacityPercent(61);
    s.setShadowAngleDegrees(135);
    s.setBlackAndWhiteEnabled(true);
    s.setBlackAndWhiteLook(BlackAndWhiteLook::matte);
    s.setBlackAndWhiteIntensity(64);
    s.setBlackAndWhiteColorFilter(BlackAndWhiteColorFilter::red);
    s.setOutputAspectMode(OutputAspectMode::polaroid);
    s.setNimbusTone(NimbusTone::vivid);
    s.setNimbusIntensityPercent(77);
    s.setNimbusSpreadPercent(21);
    s.setNimbusFocusPercent(12);
    s.setOutputFormatMode(OutputFormatMode::tiff);
    s.setJPEGQuality(0.61);
    s.setHEICQuality(0.72);
    s.setPNGCompression(2);
    s.setTiffCompressionMode(TiffCompressionMode::lzw);
    s.setOutputMaxLongEdge(3000);
    s.setSharpenAfterDownscale(true);
    s.setPreserveSharpnessOnCrop(false);

    const BorderConfiguration c = buildConfiguration(s);

    QCOMPARE(c.roundedCornersEnabled, true);
    QCOMPARE(c.cornerRadiusPercent, 23.0);
    QCOMPARE(c.roundedCornersOuterBorderStraight, true);
    // Nothing above switches bevels on, so this shows only that rounded corners do not bring them
    // along. The true case comes from the second build at the end of the test.
    QCOMPARE(c.beveledCornersEnabled, false);
    QCOMPARE(c.bevelDepthPercent, 31.0);
    QCOMPARE(c.shadowEnabled, true);
    QCOMPARE(c.shadowOffsetPercent, 3.5);
    QCOMPARE(c.shadowBlurPercent, 4.25);
    QCOMPARE(c.shadowOpacityPercent, 61.0);
    QCOMPARE(c.shadowAngleDegrees, 135.0);
    QCOMPARE(c.blackAndWhiteEnabled, true);
    QCOMPARE(c.blackAndWhiteLook, BlackAndWhiteLook::matte);
    QCOMPARE(c.blackAndWhiteIntensity, 64.0);
    QCOMPARE(c.blackAndWhiteColorFilter, BlackAndWhiteColorFilter::red);
    QCOMPARE(c.outputAspectMode, OutputAspectMode::polaroid);
    QCOMPARE(c.nimbusTone, NimbusTone::vivid);
    QCOMPARE(c.nimbusIntensityPercent, 77.0);
    QCOMPARE(c.nimbusSpreadPercent, 21.0);
    QCOMPARE(c.nimbusFocusPercent, 12.0);
    QCOMPARE(c.outputFormatMode, OutputFormatMode::tiff);
    // The chosen format is TIFF, yet the JPEG, HEIC and PNG values are expected as well. The
    // builder passes on the options of each format whichever one is selected, so code that reads
    // them must look at outputFormatMode first.
    QCOMPARE(c.jpegQuality, 0.61);
    QCOMPARE(c.heicQuality, 0.72);
    QCOMPARE(c.pngCompression, 2);
    QCOMPARE(c.tiffCompressionMode, TiffCompressionMode::lzw);
    QCOMPARE(c.outputMaxLongEdge, 3000);
    QCOMPARE(c.sharpenAfterDownscale, true);
    QCOMPARE(c.preserveSharpnessOnCrop, false);

    // Bevels are the other corner style: switching to them turns rounded corners off in both.
    s.setBeveledCornersEnabled(true);
    // The configuration c was built earlier and does not follow later changes, so the new corner
    // style needs a fresh build.
    const BorderConfiguration beveled = buildConfiguration(s);
    QCOMPARE(beveled.beveledCornersEnabled, true);
    QCOMPARE(beveled.roundedCornersEnabled, false);
}

void TestRenderConfigurationBuilder::aspectRatioComesFromThePreset_data()
{
    QTest::addColumn<OutputAspectRatioPreset>("preset");
    QTest::addColumn<std::optional<double>>("ratio");

    // An empty optional means that no ratio is imposed, which is different from a ratio of 1.0,
    // the square preset.
    QTest::newRow("original keeps the photo's proportions")
        << OutputAspectRatioPreset::original << std::optional<double>();
    QTest::newRow("square") << OutputAspectRatioPreset::square1x1 << std::optional<double>(1.0);
    // Ratios are width divided by height: 9 / 16 = 0.5625, below 1 for a tall picture, while 16 /
    // 9 is about 1.78 for a wide one.
    QTest::newRow("story is taller than wide")
        << OutputAspectRatioPreset::story9x16 << std::optional<double>(0.5625);
    QTest::newRow("16:9") << OutputAspectRatioPreset::landscape16x9 << std::optional<double>(16.0 / 9.0);
    // The expected value is written as a division because a rounded literal such as 0.5236 would
    // not match the result.
    QTest::newRow("Instagram portrait")
        << OutputAspectRatioPreset::instagramPortrait1x191 << std::optional<double>(1.0 / 1.91);
}

void TestRenderConfigurationBuilder::aspectRatioComesFromThePreset()
{
    QFETCH(OutputAspectRatioPreset, preset);
    QFETCH(std::optional<double>, ratio);
    m_settings->setOutputAspectRatioPreset(preset);
    QCOMPARE(buildConfiguration(*m_settings).outputAspectRatio, ratio);
}

// The four rows cover each combination of giving or leaving out the two overrides. This shows that
// they act independently: replacing the format leaves the quality at its setting, and the reverse.
void TestRenderConfigurationBuilder::overridesWinOverTheSettings_data()
{
    QTest::addColumn<std::optional<double>>("quality");
    QTest::addColumn<std::optional<OutputFormatMode>>("format");
    QTest::addColumn<double>("expectedQuality");
    QTest::addColumn<OutputFormatMode>("expectedFormat");

    QTest::newRow("no overrides: the settings")
        << std::optional<double>() << std::optional<OutputFormatMode>() << 0.61 << OutputFormatMode::heic;
    QTest::newRow("format override only")
        << std::optional<double>() << std::optional<OutputFormatMode>(OutputFormatMode::png) << 0.61
        << OutputFormatMode::png;
    // The quality override is expected in jpegQuality even though the format in this row is HEIC.
    QTest::newRow("quality override only")
        << std::optional<double>(0.3) << std::optional<OutputFormatMode>() << 0.3 << OutputFormatMode::heic;
    // Here original is a real override that replaces HEIC. Only an empty optional means that the
    // setting applies, so the two must not be merged.
    QTest::newRow("both overrides") << std::optional<double>(0.8)
                                    << std::optional<OutputFormatMode>(OutputFormatMode::original) << 0.8
                                    << OutputFormatMode::original;
}

void TestRenderConfigurationBuilder::overridesWinOverTheSettings()
{
    QFETCH(std::optional<double>, quality);
    QFETCH(std::optional<OutputFormatMode>, format);
    QFETCH(double, expectedQuality);
    QFETCH(OutputFormatMode, expectedFormat);
    // These are the fallback values. They differ from the values given as overrides in the table,
    // so the result shows which source won.
    m_settings->setOutputFormatMode(OutputFormatMode::heic);
    m_settings->setJPEGQuality(0.61);

    // The second argument is the output folder, left empty here because the test is about the two
    // arguments after it.
    const BorderConfiguration configuration = buildConfiguration(*m_settings, std::nullopt, quality, format);
    QCOMPARE(configuration.jpegQuality, expectedQuality);
    QCOMPARE(configuration.outputFormatMode, expectedFormat);
    QCOMPARE(m_settings->outputFormatMode(), OutputFormatMode::heic); // the settings stay as they were
    QCOMPARE(m_settings->jpegQuality(), 0.61);
}

void TestRenderConfigurationBuilder::outputFolderIsTheArgumentNotTheSetting()
{
    // The caller has already decided where the batch goes (a vanished custom folder falls back to the
    // source's folder), so the stored folder must not sneak back in.
    m_settings->setOutputDestinationMode(OutputDestinationMode::customFolder);
    // With custom folder mode on and a folder stored, the settings have a complete destination to
    // offer. If the builder used it, the first comparison below would find /srv/exports instead of
    // an empty value.
    m_settings->setOutputDestinationBookmark(QByteArray("/srv/exports"), QStringLiteral("/srv/exports"));

    QCOMPARE(buildConfiguration(*m_settings).outputDirectory, std::nullopt);
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/media/card/out/"));
    // A given folder comes through unchanged, trailing slash included, and wins over the stored
    // /srv/exports.
    QCOMPARE(buildConfiguration(*m_settings, folder).outputDirectory, std::optional<QUrl>(folder));
}

// In these rows the suffix is expected when the file is not overwritten and either the user chose
// it, or export mode is off and the file goes to the original folder. For example, a new file in
// the original folder with the choice off still gets true, while the same choice with a custom
// folder gives false.
void TestRenderConfigurationBuilder::borderSuffixFollowsTheEffectiveRule_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("exportMode");
    QTest::addColumn<OutputDestinationMode>("destination");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("expected");

    QTest::newRow("overwriting never adds it, even when chosen")
        << true << false << OutputDestinationMode::originalFolder << true << false;
    QTest::newRow("export mode follows the choice: off")
        << false << true << OutputDestinationMode::originalFolder << false << false;
    QTest::newRow("export mode follows the choice: on")
        << false << true << OutputDestinationMode::originalFolder << true << true;
    QTest::newRow("a new file beside its source always has it")
        << false << false << OutputDestinationMode::originalFolder << false << true;
    QTest::newRow("custom folder follows the choice: off")
        << false << false << OutputDestinationMode::customFolder << false << false;
    QTest::newRow("custom folder follows the choice: on")
        << false << false << OutputDestinationMode::customFolder << true << true;
}

void TestRenderConfigurationBuilder::borderSuffixFollowsTheEffectiveRule()
{
    QFETCH(bool, overwrite);
    QFETCH(bool, exportMode);
    QFETCH(OutputDestinationMode, destination);
    QFETCH(bool, chosen);
    QFETCH(bool, expected);
    m_settings->setOutputDestinationMode(destination);
    m_settings->setAppendBorderInfoToFilename(chosen);
    m_settings->setExportModeEnabled(exportMode);
    // This comes after setExportModeEnabled because switching overwriting on switches export mode
    // off. Passing false must leave export mode alone: in the row with export mode on and the
    // choice off, losing it would make the file count as a new one beside its source, and the
    // result would be true instead of false.
    m_settings->setOverwriteOriginal(overwrite);

    QCOMPARE(buildConfiguration(*m_settings).appendBorderInfoToFilename, expected);
}

// Walks one settings object through three save modes in turn: new file, export, overwrite. The
// order matters, because the last step starts with export mode on and so also shows that
// overwriting displaces it.
void TestRenderConfigurationBuilder::originalsHandlingFollowsTheSaveMode()
{
    BorderConfiguration configuration = buildConfiguration(*m_settings);
    QCOMPARE(configuration.overwriteOriginal, false);
    QCOMPARE(configuration.trashOriginalAfterExport, false);

    m_settings->setExportModeEnabled(true);
    configuration = buildConfiguration(*m_settings);
    QCOMPARE(configuration.overwriteOriginal, false);
    // Export mode is what asks for the original to be moved to the trash; in the other two states
    // the flag stays false.
    QCOMPARE(configuration.trashOriginalAfterExport, true);

    m_settings->setOverwriteOriginal(true); // turns the export mode off
    configuration = buildConfiguration(*m_settings);
    QCOMPARE(configuration.overwriteOriginal, true);
    QCOMPARE(configuration.trashOriginalAfterExport, false);
}

// The builder accepts a crop and image edits but must leave them out of the result, and it must
// replace the nimbus background style with solid. Only the style is replaced: the nimbus intensity
// of 88 still comes through.
void TestRenderConfigurationBuilder::neverCarriesAdjustmentsCropOrNimbus()
{
    m_settings->setOutputBackgroundStyle(OutputBackgroundStyle::nimbus);
    m_settings->setNimbusIntensityPercent(88);
    ImageEditSettings edited;
    edited.exposure = 1.5;
    edited.blackAndWhiteEnabled = true;
    edited.toneCurvePoints[2] = {0.5, 0.8};
    const ImageContentTransform crop {2.5, -0.4, 0.7};

    const BorderConfiguration plain = buildConfiguration(*m_settings);
    // The three empty arguments are folder, quality and format, so crop and edits are the only
    // difference between the two calls.
    const BorderConfiguration withPreviewState
        = buildConfiguration(*m_settings, std::nullopt, std::nullopt, std::nullopt, crop, edited);

    for (const BorderConfiguration& configuration : {plain, withPreviewState}) {
        QVERIFY(configuration.imageEditSettings == ImageEditSettings::neutral());
        QCOMPARE(configuration.contentTransform, std::nullopt);
        QCOMPARE(configuration.outputBackgroundStyle, OutputBackgroundStyle::solid);
        QCOMPARE(configuration.nimbusIntensityPercent, 88.0);
    }
    // The loop checks selected fields. Comparing the whole configurations also catches crop or
    // edits leaking into a field that it does not name.
    QVERIFY(plain == withPreviewState);
}

// Runs with a QCoreApplication and no GUI, which is enough because QColor is a plain value type.
// The moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRenderConfigurationBuilder)
#include "TestRenderConfigurationBuilder.moc"
