// A settings file and preset slots written by an earlier build of Tessaline, with every setting of
// the look away from its default: loading them must find every value, and writing them back must
// give the same keys and values, whatever shape the code that reads them takes.

#include "AppSettings.h"
#include "FakeSystemAppearance.h"
#include "PresetStore.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QTest>

namespace {

// LookSettings.json: the settings as written, with the preset slots under presetSlots_v1. Slot 2
// holds the settings' look; slot 5 the same look with bevelled corners of 7.5 %; slot 7 was edited by
// hand: an unknown unit and black-and-white look, a width and a channel out of range, and no key
// after the rounded-corner switch but the shadow's opacity.
QJsonObject storedFile()
{
    QFile file(QStringLiteral(LOOK_FIXTURES "/LookSettings.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the look fixture is missing");
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonArray storedSlots(const QJsonObject& file)
{
    const QByteArray encoded = file.value(QStringLiteral("presetSlots_v1"))
                                   .toObject()
                                   .value(QStringLiteral("$bytes"))
                                   .toString()
                                   .toLatin1();
    return QJsonDocument::fromJson(QByteArray::fromBase64(encoded)).array();
}

// Every key of `part` with its value in `whole`; a slot read back also carries the keys it lacked.
bool holds(const QJsonObject& whole, const QJsonObject& part)
{
    for (auto it = part.constBegin(); it != part.constEnd(); ++it) {
        if (whole.value(it.key()) != it.value())
            return false;
    }
    return true;
}

// Slots as written: the hand-edited one with its missing keys at their preset defaults.
void compareSlots(const QJsonArray& written, const QJsonArray& stored)
{
    QCOMPARE(written.size(), stored.size());
    for (int index = 0; index < stored.size(); ++index) {
        const QJsonObject slot = written.at(index).toObject();
        QVERIFY2(holds(slot, stored.at(index).toObject()), qPrintable(QString::number(index)));
        QCOMPARE(slot.size(), lookFieldCount);
    }
}

QVariant settingValue(const AppSettings& settings, const QString& name)
{
    const QMetaObject* meta = settings.metaObject();
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    return index < 0 ? QVariant() : meta->property(index).read(&settings);
}

// Every setting of the look as the fixture's settings file holds it.
QList<std::pair<const char*, QVariant>> storedLook()
{
    return {
        {"primaryWidthUnit", QVariant::fromValue(WidthUnit::pixel)},
        {"primaryWidthPixel", 123},
        {"primaryWidthPercent", 4.25},
        {"primaryRed", 12},
        {"primaryGreen", 34},
        {"primaryBlue", 56},
        {"doubleBorderEnabled", true},
        {"secondaryWidthUnit", QVariant::fromValue(WidthUnit::pixel)},
        {"secondaryWidthPixel", 77},
        {"secondaryWidthPercent", 6.5},
        {"secondaryRed", 200},
        {"secondaryGreen", 150},
        {"secondaryBlue", 100},
        {"roundedCornersEnabled", true},
        {"cornerRadiusPercent", 22.5},
        {"roundedCornersOuterBorderStraight", true},
        {"beveledCornersEnabled", false},
        {"bevelDepthPercent", 33.25},
        {"shadowEnabled", true},
        {"shadowOffsetPercent", 3.5},
        {"shadowBlurPercent", 4.75},
        {"shadowOpacityPercent", 61.5},
        {"shadowAngleDegrees", 135.25},
        {"blackAndWhiteEnabled", true},
        {"blackAndWhiteLook", QVariant::fromValue(BlackAndWhiteLook::matte)},
        {"blackAndWhiteIntensity", 64.5},
        {"blackAndWhiteColorFilter", QVariant::fromValue(BlackAndWhiteColorFilter::green)},
        {"outputAspectRatioPreset", QVariant::fromValue(OutputAspectRatioPreset::portrait4x5)},
        {"outputAspectMode", QVariant::fromValue(OutputAspectMode::polaroid)},
        {"outputBackgroundStyle", QVariant::fromValue(OutputBackgroundStyle::nimbus)},
        {"nimbusTone", QVariant::fromValue(NimbusTone::vivid)},
        {"nimbusIntensityPercent", 71.5},
        {"nimbusSpreadPercent", 17.25},
        {"nimbusFocusPercent", 38.5},
        {"smartColorMode", QVariant::fromValue(SmartColorMode::vibrant)},
        {"smartColorPairIndex", 3},
    };
}

void addLookRows()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    for (const auto& [key, value] : storedLook())
        QTest::newRow(key) << QString::fromLatin1(key) << value;
}

} // namespace

class TestLookCompatibility : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void settingsFileGivesEveryValue_data() { addLookRows(); }
    void settingsFileGivesEveryValue();
    void presetSlotGivesEveryValue_data() { addLookRows(); }
    void presetSlotGivesEveryValue();
    void presetSlotsReadBackAsStored();
    void bevelledPresetAppliesItsCorners();
    void handEditedPresetKeepsItsTextsAndFallsBack();
    void writingTheLookBackGivesTheSameFile();

private:
    VirtualClock m_clock;
    FakeSystemAppearance m_appearance;
};

void TestLookCompatibility::settingsFileGivesEveryValue()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    TestDefaults file(storedFile());
    const AppSettings settings;
    QCOMPARE(settingValue(settings, key), expected);
}

void TestLookCompatibility::presetSlotGivesEveryValue()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    // The slots alone: the settings start from their defaults and take the look from the preset.
    const QString slotsKey = QStringLiteral("presetSlots_v1");
    TestDefaults file(QJsonObject {{slotsKey, storedFile().value(slotsKey)}});
    const PresetStore store;
    AppSettings settings;
    settings.apply(store.presets().at(2));
    QCOMPARE(settingValue(settings, key), expected);
}

void TestLookCompatibility::presetSlotsReadBackAsStored()
{
    const QJsonObject stored = storedFile();
    TestDefaults file(stored);
    const PresetStore store;
    QJsonArray written;
    for (const PresetData& preset : store.presets())
        written.append(preset.toJson());
    compareSlots(written, storedSlots(stored));
}

void TestLookCompatibility::bevelledPresetAppliesItsCorners()
{
    TestDefaults file(storedFile());
    const PresetStore store;
    AppSettings settings;
    settings.apply(store.presets().at(5));
    QCOMPARE(settings.roundedCornersEnabled(), false);
    QCOMPARE(settings.beveledCornersEnabled(), true);
    QCOMPARE(settings.cornerRadiusPercent(), 7.5);
    QCOMPARE(settings.bevelDepthPercent(), 33.25);
}

void TestLookCompatibility::handEditedPresetKeepsItsTextsAndFallsBack()
{
    TestDefaults file(storedFile());
    const PresetStore store;
    const PresetData& edited = store.presets().at(7);
    // Kept as written: the record validates nothing.
    QCOMPARE(edited.primaryWidthUnit, QStringLiteral("furlong"));
    QCOMPARE(edited.blackAndWhiteLook, QStringLiteral("sepia"));
    QCOMPARE(edited.primaryWidthPixel, qint64(99999));
    QCOMPARE(edited.primaryRed, qint64(300));
    // A preset's own defaults for the keys it lacks: 10 % corners, where the settings start at 15 %.
    QCOMPARE(edited.cornerRadiusPercent, 10.0);
    QCOMPARE(edited.bevelDepthPercent, 10.0);
    QCOMPARE(edited.shadowOffsetPercent, 1.8);
    QCOMPARE(edited.shadowOpacityPercent, 61.5);
    QCOMPARE(edited.nimbusTone, QStringLiteral("cinematic"));

    // Mapped only when applied.
    AppSettings settings;
    settings.apply(edited);
    QCOMPARE(settings.primaryWidthUnit(), WidthUnit::pixel);
    QCOMPARE(settings.primaryWidthPixel(), 1500);
    QCOMPARE(settings.primaryRed(), 255);
    QCOMPARE(settings.blackAndWhiteLook(), BlackAndWhiteLook::neutral);
    QCOMPARE(settings.cornerRadiusPercent(), 10.0);
    QCOMPARE(settings.shadowOpacityPercent(), 61.5);
}

void TestLookCompatibility::writingTheLookBackGivesTheSameFile()
{
    QJsonObject stored = storedFile();
    TestDefaults file(stored);
    AppSettings settings;
    PresetStore store;
    // Every key of the look written again from what was loaded, and every slot with it.
    settings.apply(settings.currentPresetSnapshot());
    store.save(store.presets().at(2), 2);

    QJsonObject written = file.writtenFile();
    written.remove(QStringLiteral("randomizeBordersSeed")); // drawn afresh, as the file has none
    // A setting of the look newer than the file is written too; nothing else is added.
    QStringList expectedKeys = stored.keys();
    forEachLookField([&](const auto& field) {
        if (!stored.contains(QLatin1String(field.key)))
            expectedKeys.append(QLatin1String(field.key));
    });
    expectedKeys.sort();
    QCOMPARE(written.keys(), expectedKeys);
    for (const QString& key : stored.keys()) {
        if (key == QLatin1String("presetSlots_v1"))
            compareSlots(storedSlots(written), storedSlots(stored));
        else
            QVERIFY2(written.value(key) == stored.value(key), qPrintable(key));
    }
}

QTEST_GUILESS_MAIN(TestLookCompatibility)
#include "TestLookCompatibility.moc"
