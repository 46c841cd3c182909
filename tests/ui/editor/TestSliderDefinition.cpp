/*
 * Checks the definitions behind the adjustment rows against expected values written out in data
 * tables. A test looks up a definition by the settings member it edits, then asks it for its
 * bounds, its title, the value to store for a slider position, or the text to show. The titles
 * depend on a language code shared by the whole program, so it is set before a lookup and cleared
 * after each test. One test ties the bounds to the clamping in ImageEditSettings, so the two
 * cannot drift apart.
 */
#include "ImageEditSettings.h"
#include "L10n.h"
#include "SliderDefinition.h"
#include "TestDefaults.h"

#include <QTest>

// This test has its own main function and is a program of its own, so it needs its own declaration
// of the type for the data columns.
Q_DECLARE_METATYPE(SliderDefinition::Field)

// The thirteen adjustment rows: their bounds, their rounding of slider input and their value texts.
class TestSliderDefinition : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after a failed check too, where the test function returns early, so a language never
    // carries over to the next row.
    void cleanup() { L10n::setManualLanguageCode(std::nullopt); }

    void everyRowHasItsRangeAndStep_data();
    void everyRowHasItsRangeAndStep();
    void theRangesAreThoseTheSettingsClampTo();
    void sliderInputIsClampedAndRounded_data();
    void sliderInputIsClampedAndRounded();
    void valueTexts_data();
    void valueTexts();
    void atDefaultWithinHalfAHundredth();

private:
    TestDefaults m_defaults;
};

void TestSliderDefinition::everyRowHasItsRangeAndStep_data()
{
    QTest::addColumn<SliderDefinition::Field>("field");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    // One number stands for both ends, as each range is symmetric around 0: 2.5 means -2.5 to 2.5.
    QTest::addColumn<double>("bound");
    QTest::addColumn<double>("step");
    using S = ImageEditSettings;
    QTest::newRow("exposure") << &S::exposure << "Exposure"
                              << "Belichtung" << 2.5 << 0.02;
    QTest::newRow("shadows") << &S::shadows << "Shadows"
                             << "Tiefen" << 80.0 << 0.5;
    QTest::newRow("highlights") << &S::highlights << "Highlights"
                                << "Lichter" << 80.0 << 0.5;
    QTest::newRow("contrast") << &S::contrast << "Contrast"
                              << "Kontrast" << 40.0 << 0.25;
    QTest::newRow("temperature") << &S::temperature << "Temperature"
                                 << "Temperatur" << 40.0 << 0.5;
    QTest::newRow("tint") << &S::tint << "Tint"
                          << "Tönung" << 40.0 << 0.5;
    QTest::newRow("clarity") << &S::clarity << "Clarity"
                             << "Klarheit" << 60.0 << 0.5;
    QTest::newRow("saturation") << &S::saturation << "Saturation"
                                << "Sättigung" << 100.0 << 0.5;
    QTest::newRow("vignette") << &S::vignette << "Vignette"
                              << "Vignette" << 100.0 << 0.5;
    // The four colour rows have a step of 1, so their stored values are whole numbers.
    QTest::newRow("red") << &S::channelMixRed << "Red"
                         << "Rot" << 100.0 << 1.0;
    QTest::newRow("yellow") << &S::channelMixYellow << "Yellow"
                            << "Gelb" << 100.0 << 1.0;
    QTest::newRow("green") << &S::channelMixGreen << "Green"
                           << "Grün" << 100.0 << 1.0;
    QTest::newRow("blue") << &S::channelMixBlue << "Blue"
                          << "Blau" << 100.0 << 1.0;
}

void TestSliderDefinition::everyRowHasItsRangeAndStep()
{
    QFETCH(SliderDefinition::Field, field);
    QFETCH(QString, english);
    QFETCH(QString, german);
    QFETCH(double, bound);
    QFETCH(double, step);
    L10n::setManualLanguageCode(QStringLiteral("en"));
    const SliderDefinition definition = SliderDefinition::forField(field);
    QCOMPARE(definition.field, field);
    QCOMPARE(definition.title, english);
    // Compared while the language is English, where title and id are the same text.
    QCOMPARE(definition.id, definition.title);
    QCOMPARE(definition.lowerBound, -bound);
    QCOMPARE(definition.upperBound, bound);
    QCOMPARE(definition.step, step);
    QCOMPARE(definition.defaultValue, 0.0);
    L10n::setManualLanguageCode(QStringLiteral("de"));
    // The title is fixed when a definition is made, so it is looked up again after each change of
    // language.
    QCOMPARE(SliderDefinition::forField(field).title, german);
    // Every other language reads the English title.
    L10n::setManualLanguageCode(QStringLiteral("ja"));
    QCOMPARE(SliderDefinition::forField(field).title, english);
}

void TestSliderDefinition::theRangesAreThoseTheSettingsClampTo()
{
    const QList<SliderDefinition> definitions = SliderDefinition::all();
    // A row added or removed must change this count, and the table above needs the matching line.
    QCOMPARE(definitions.size(), 13);
    for (const SliderDefinition& definition : definitions) {
        ImageEditSettings settings;
        // Member access binds tighter than .*, so this writes the settings member that
        // definition.field points to. 1e9 is far beyond each range.
        settings.*definition.field = 1e9;
        // The slider's bound and the settings' limit must be the same number. With a wider slider,
        // the knob could stand at a value the settings would cut down.
        QCOMPARE(settings.clamped().*definition.field, definition.upperBound);
        settings.*definition.field = -1e9;
        QCOMPARE(settings.clamped().*definition.field, definition.lowerBound);
    }
}

void TestSliderDefinition::sliderInputIsClampedAndRounded_data()
{
    QTest::addColumn<SliderDefinition::Field>("field");
    QTest::addColumn<double>("proposed");
    QTest::addColumn<double>("current");
    // An empty optional means that nothing is to be written, which is different from writing 0.
    QTest::addColumn<std::optional<double>>("written");
    using S = ImageEditSettings;
    // 0.013 / 0.02 is 0.65 steps, which rounds to 1 step, so 0.02.
    QTest::newRow("exposure to its step of 0.02") << &S::exposure << 0.013 << 0.0 << std::optional(0.02);
    // -0.03 is -1.5 steps. Halves go away from zero, so it becomes -2 steps, which is -0.04.
    QTest::newRow("exposure halves away from zero") << &S::exposure << -0.03 << 0.0 << std::optional(-0.04);
    // 0.3 / 0.25 is 1.2 steps, rounded to 1.
    QTest::newRow("contrast to its quarter") << &S::contrast << 0.3 << 0.0 << std::optional(0.25);
    QTest::newRow("red to whole numbers") << &S::channelMixRed << 12.6 << 0.0 << std::optional(13.0);
    QTest::newRow("red half away from zero") << &S::channelMixRed << -12.5 << 0.0 << std::optional(-13.0);
    QTest::newRow("beyond the range stores the bound") << &S::shadows << 95.0 << 0.0 << std::optional(80.0);
    QTest::newRow("below the range stores the bound") << &S::exposure << -7.0 << 0.0 << std::optional(-2.5);
    // The same input as in the first row, but the rounded 0.02 is already the current value, so a
    // small pointer move causes no write.
    QTest::newRow("the rounded value already stored writes nothing")
        << &S::exposure << 0.013 << 0.02 << std::optional<double>();
    // 13.2 rounds to 13, which is only 0.0000005 away from the current value.
    QTest::newRow("a change within a millionth writes nothing")
        << &S::channelMixRed << 13.2 << 13.0000005 << std::optional<double>();
}

void TestSliderDefinition::sliderInputIsClampedAndRounded()
{
    QFETCH(SliderDefinition::Field, field);
    QFETCH(double, proposed);
    QFETCH(double, current);
    QFETCH(std::optional<double>, written);
    const std::optional<double> result = SliderDefinition::forField(field).sliderInput(proposed, current);
    // Comes before the dereference below: when the two disagree the function returns here, so an
    // empty result is never read.
    QCOMPARE(result.has_value(), written.has_value());
    // Multiples of steps such as 0.02 have no exact binary form, so a tiny difference is allowed.
    // On failure, 17 digits show the full double.
    if (written)
        QVERIFY2(std::abs(*result - *written) < 1e-12, qPrintable(QString::number(*result, 'g', 17)));
}

void TestSliderDefinition::valueTexts_data()
{
    QTest::addColumn<SliderDefinition::Field>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    using S = ImageEditSettings;
    // Anything closer to zero than 0.005 reads as a plain "0", so no "+0.00" appears.
    QTest::newRow("exposure near zero") << &S::exposure << 0.004 << "0";
    QTest::newRow("exposure with a sign and two decimals") << &S::exposure << 0.5 << "+0.50";
    QTest::newRow("negative exposure") << &S::exposure << -1.24 << "-1.24";
    // Exposure shows two decimals, the other rows whole numbers; positive values carry a plus sign
    // in both.
    QTest::newRow("highlights whole") << &S::highlights << 12.0 << "+12";
    QTest::newRow("negative highlights") << &S::highlights << -7.0 << "-7";
    // The threshold works on the size of the number, so a tiny negative value does not read "-0".
    QTest::newRow("just below the zero threshold") << &S::tint << -0.0049 << "0";
    QTest::newRow("red at its bound") << &S::channelMixRed << 100.0 << "+100";
}

void TestSliderDefinition::valueTexts()
{
    QFETCH(SliderDefinition::Field, field);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(SliderDefinition::forField(field).valueText(value), text);
}

void TestSliderDefinition::atDefaultWithinHalfAHundredth()
{
    const SliderDefinition definition = SliderDefinition::forField(&ImageEditSettings::tint);
    QVERIFY(definition.isAtDefault(0.0049));
    QVERIFY(definition.isAtDefault(-0.0049));
    // The limit itself no longer counts as default. It is the same 0.005 below which the value
    // text turns to "0".
    QVERIFY(!definition.isAtDefault(0.005));
    QVERIFY(!definition.isAtDefault(0.5));
}

// No widget or window is made here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestSliderDefinition)
#include "TestSliderDefinition.moc"
