/*
 * Checks the eight preset slots and their markers in PresetStore, and how AppSettings takes on a
 * preset and gives it back as a snapshot. A test puts a settings file in place before it builds a
 * store or settings, because both read it when they are constructed. The store keeps the texts and
 * numbers of a preset as they are, and mapping to known values and ranges happens when the
 * settings apply it. The store is not connected to the settings here: the tests pass it snapshots
 * through settingsDidChange, and the virtual clock decides whether a change counts as an echo of
 * the store's own action.
 */
#include "AppSettings.h"
#include "FakeSystemAppearance.h"
#include "PresetStore.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class TestPresetStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultLooksAreFixed();
    void missingOrUnreadableSlotsAreReplaced_data();
    void missingOrUnreadableSlotsAreReplaced();
    void laterFieldsFallBackOneByOne();
    void savedSlotsSurviveARestart();
    void saveOutsideTheSlotsDoesNothing();
    void suppressionWindowHidesTheEchoOfOwnChanges();
    void modifiedSlotStaysModified();
    void loadedStateIsReflected();
    void applyingAPresetMapsUnknownTexts();
    void applyingWithoutSmartColoursTurnsThemOff();
    void snapshotOfAppliedPresetIsThePreset();

private:
    static QByteArray slotsData(const QJsonArray& presets);
    // Shared by all the tests and not set back between them, so each test steps it by an interval
    // from its own last action.
    VirtualClock m_clock;
    FakeSystemAppearance m_appearance;
};

QByteArray TestPresetStore::slotsData(const QJsonArray& presets)
{
    return QJsonDocument(presets).toJson(QJsonDocument::Compact);
}

void TestPresetStore::defaultLooksAreFixed()
{
    const QList<PresetData> presets = PresetData::defaultPresets();
    QCOMPARE(presets.size(), 8);
    const PresetData& first = presets[0];
    // The channels are compared as one list, so a failure in any of them is reported by a single
    // check.
    QCOMPARE((QList<qint64> {first.primaryRed, first.primaryGreen, first.primaryBlue}),
        (QList<qint64> {63, 81, 181}));
    QCOMPARE(first.primaryWidthPixel, 150);
    QCOMPARE(first.primaryWidthPercent, 1.5);
    QCOMPARE((QList<qint64> {first.secondaryRed, first.secondaryGreen, first.secondaryBlue}),
        (QList<qint64> {255, 255, 255}));
    QCOMPARE(first.secondaryWidthPixel, 300);
    QCOMPARE(first.secondaryWidthPercent, 5.0);
    QCOMPARE(first.doubleBorderEnabled, false);
    QCOMPARE(first.roundedCornersEnabled, true);
    QCOMPARE(first.cornerRadiusPercent, 10.0);
    QCOMPARE(first.primaryWidthUnit, QStringLiteral("percent"));
    QCOMPARE(first.secondaryWidthUnit, QStringLiteral("percent"));

    const PresetData& second = presets[1];
    QCOMPARE((QList<qint64> {second.primaryRed, second.primaryGreen, second.primaryBlue}),
        (QList<qint64> {255, 255, 255}));
    QCOMPARE(second.primaryWidthPixel, 200);
    QCOMPARE(second.primaryWidthPercent, 2.0);
    QCOMPARE((QList<qint64> {second.secondaryRed, second.secondaryGreen, second.secondaryBlue}),
        (QList<qint64> {0, 0, 0}));
    QCOMPARE(second.secondaryWidthPixel, 20);
    QCOMPARE(second.secondaryWidthPercent, 2.0);
    QCOMPARE(second.doubleBorderEnabled, true);
    // The radius is kept although this preset has its rounded corners off, so switching them on
    // later finds 15 ready.
    QCOMPARE(second.cornerRadiusPercent, 15.0);
    QCOMPARE(second.roundedCornersEnabled, false);

    for (int index = 0; index < 8; ++index) {
        // Rounded corners belong to presets 0 and 5, and the double border to 1, 2, 4, 5 and 7; a
        // change of order in the defaults is caught here.
        QCOMPARE(presets[index].roundedCornersEnabled, index == 0 || index == 5);
        QCOMPARE(presets[index].doubleBorderEnabled, QList<int>({1, 2, 4, 5, 7}).contains(index));
        // One differing channel is enough. Two equal colours would make the second border
        // invisible against the first.
        QVERIFY(presets[index].primaryRed != presets[index].secondaryRed
            || presets[index].primaryGreen != presets[index].secondaryGreen
            || presets[index].primaryBlue != presets[index].secondaryBlue);
    }
}

void TestPresetStore::missingOrUnreadableSlotsAreReplaced_data()
{
    QTest::addColumn<QJsonValue>("stored");
    // Seven valid presets, one short of a full set. The rows below add to them, so that either the
    // count is wrong or only the last entry is at fault.
    QJsonArray seven;
    for (int i = 0; i < 7; ++i)
        seven.append(PresetData::makeRandom(i).toJson());
    QJsonArray nine = seven;
    nine.append(PresetData().toJson());
    nine.append(PresetData().toJson());
    QJsonArray spoiled = seven;
    QJsonObject withoutCorners = PresetData().toJson();
    // The count is right at eight, but the corner switch is a required key, unlike the later
    // fields, which have a fallback of their own.
    withoutCorners.remove("roundedCornersEnabled");
    spoiled.append(withoutCorners);
    QJsonArray fractionalWidth = seven;
    QJsonObject fraction = PresetData().toJson();
    // Pixel widths are whole numbers, and 12.5 is refused instead of being rounded.
    fraction.insert("primaryWidthPixel", 12.5);
    fractionalWidth.append(fraction);

    const auto bytes = [](const QJsonArray& array) {
        return QJsonValue(QJsonObject {{"$bytes", QString::fromLatin1(slotsData(array).toBase64())}});
    };
    QTest::newRow("missing") << QJsonValue();
    QTest::newRow("seven presets") << bytes(seven);
    QTest::newRow("nine presets") << bytes(nine);
    QTest::newRow("one without its corner switch") << bytes(spoiled);
    QTest::newRow("a fractional pixel width") << bytes(fractionalWidth);
    QTest::newRow("a text instead of data") << QJsonValue(QString::fromUtf8(slotsData(seven)));
}

void TestPresetStore::missingOrUnreadableSlotsAreReplaced()
{
    QFETCH(QJsonValue, stored);
    QJsonObject contents {{"randomizeBordersSeed", "7"}};
    if (!stored.isUndefined())
        contents.insert("presetSlots_v1", stored);
    TestDefaults file(contents);
    PresetStore store;
    // One bad entry discards the whole set: even the seven valid presets give way to the defaults,
    // so slots are never a mixture of both.
    QCOMPARE(store.presets(), PresetData::defaultPresets());
    // The defaults are written back at once, so the next start finds a complete set of eight.
    const QByteArray written = *file.defaults().bytesValue("presetSlots_v1");
    QCOMPARE(QJsonDocument::fromJson(written).array().size(), 8);
    QVERIFY(!written.contains('\n')); // compact JSON
}

void TestPresetStore::laterFieldsFallBackOneByOne()
{
    QJsonArray presets;
    for (int i = 0; i < 8; ++i)
        presets.append(PresetData::makeRandom(i).toJson());
    QJsonObject first = presets[0].toObject();
    // Without its key the radius falls back to 10, and the text given for the smart colour mode
    // falls back to 0, as a number is expected there.
    first.remove("cornerRadiusPercent");
    first.insert("smartColorMode", "dominant");
    first.insert("outputAspectMode", "sideways"); // kept as it is until applied
    presets[0] = first;
    TestDefaults file(
        {{"presetSlots_v1", QJsonObject {{"$bytes", QString::fromLatin1(slotsData(presets).toBase64())}}}});
    PresetStore store;
    QCOMPARE(store.presets()[0].cornerRadiusPercent, 10.0);
    QCOMPARE(store.presets()[0].smartColorMode, 0);
    QCOMPARE(store.presets()[0].outputAspectMode, QStringLiteral("sideways"));
    // The neighbour is untouched, so a fallback stays within its field. The comparison also relies
    // on makeRandom giving the same preset for the same argument.
    QCOMPARE(store.presets()[1], PresetData::makeRandom(1));
}

void TestPresetStore::savedSlotsSurviveARestart()
{
    TestDefaults file;
    PresetData look;
    look.primaryWidthUnit = QStringLiteral("pixel");
    look.primaryWidthPixel = 77;
    look.shadowEnabled = true;
    look.nimbusTone = QStringLiteral("vivid");
    {
        PresetStore store;
        store.save(look, 3);
        // Saving also makes the slot the active one, without a call to setActive.
        QCOMPARE(store.activeIndex(), 3);
    }
    // The first store has ended its life here, so the second one can know the saved look only from
    // the stored data.
    file.reopen();
    PresetStore restarted;
    QCOMPARE(restarted.presets()[3], look);
    QVERIFY(!restarted.activeIndex()); // markers start empty at every launch
}

void TestPresetStore::saveOutsideTheSlotsDoesNothing()
{
    TestDefaults file;
    PresetStore store;
    // The stored bytes are kept for comparison, since a correct list in memory alone would not
    // show that the file was left unchanged.
    const QByteArray before = *file.defaults().bytesValue("presetSlots_v1");
    // Valid slots are 0 to 7, so 8 and -1 are the nearest indices outside on either side.
    store.save(PresetData(), 8);
    store.save(PresetData(), -1);
    QCOMPARE(store.presets(), PresetData::defaultPresets());
    QCOMPARE(*file.defaults().bytesValue("presetSlots_v1"), before);
    QVERIFY(!store.activeIndex());
}

void TestPresetStore::suppressionWindowHidesTheEchoOfOwnChanges()
{
    TestDefaults file;
    PresetStore store;
    PresetData drifted = store.presets()[2];
    drifted.shadowEnabled = !drifted.shadowEnabled;

    // Marking a slot active opens the window. At 0.24 s a differing look is still ignored, while
    // 0.26 s after the second setActive it counts, so the window ends between those times.
    store.setActive(2);
    QCOMPARE(store.isUserActive(), true);
    m_clock.advanceSeconds(0.24);
    store.settingsDidChange(drifted, false);
    QCOMPARE(store.activeIndex(), 2);
    QVERIFY(!store.modifiedIndex());

    store.settingsDidChange(drifted, true); // a control's own edit is never an echo
    QVERIFY(!store.activeIndex());
    QCOMPARE(store.modifiedIndex(), 2);

    // This opens a new window for slot 4; the time that passed for slot 2 does not count towards
    // it.
    store.setActive(4);
    m_clock.advanceSeconds(0.26);
    PresetData other = store.presets()[4];
    other.cornerRadiusPercent += 1;
    store.settingsDidChange(other, false);
    QCOMPARE(store.modifiedIndex(), 4);
}

void TestPresetStore::modifiedSlotStaysModified()
{
    TestDefaults file;
    PresetStore store;
    const PresetData slot = store.presets()[1];
    PresetData drifted = slot;
    // Slot 1 has a width of 2 percent, so 9 is a plain departure from its look.
    drifted.primaryWidthPercent = 9;
    store.setActive(1);
    store.settingsDidChange(drifted, true);
    store.settingsDidChange(slot, true); // back to the slot's own look
    // Matching the slot again is not enough to make it active; the marker stays at modified.
    QVERIFY(!store.activeIndex());
    QCOMPARE(store.modifiedIndex(), 1);
}

void TestPresetStore::loadedStateIsReflected()
{
    TestDefaults file;
    PresetStore store;
    PresetData snapshot = store.presets()[6];
    // The arguments are the active slot, the modified slot and the look that was loaded. A
    // modified slot alone is enough for isUserActive to be true.
    store.reflectLoadedState(std::nullopt, 6, snapshot);
    QVERIFY(!store.activeIndex());
    QCOMPARE(store.modifiedIndex(), 6);
    QCOMPARE(store.isUserActive(), true);
    // The snapshot is remembered even without an active slot; a later reflected active slot uses it.
    store.reflectLoadedState(5, std::nullopt, snapshot);
    // At 0.3 s the window is over, so only the comparison can keep slot 5 active. The snapshot is
    // the look of slot 6, which shows that the change is measured against the remembered snapshot
    // and not against the slot's own preset.
    m_clock.advanceSeconds(0.3);
    store.settingsDidChange(snapshot, false);
    QCOMPARE(store.activeIndex(), 5);
}

void TestPresetStore::applyingAPresetMapsUnknownTexts()
{
    TestDefaults file({{"randomizeBordersSeed", "7"}});
    AppSettings settings;
    PresetData preset;
    // Four texts that match no known value, followed by a valid aspect preset, which must come
    // through unchanged.
    preset.primaryWidthUnit = QStringLiteral("inch");
    preset.outputAspectMode = QStringLiteral("sideways");
    preset.outputBackgroundStyle = QStringLiteral("gradient");
    preset.blackAndWhiteColorFilter = QStringLiteral("purple");
    preset.outputAspectRatioPreset = QStringLiteral("story9x16");
    preset.smartColorMode = 9;
    preset.smartColorPairIndex = 40;
    // Both corner styles are asked for, and the rounded ones win when the preset is applied.
    preset.roundedCornersEnabled = true;
    preset.beveledCornersEnabled = true;
    preset.primaryRed = 300;
    preset.primaryWidthPixel = 99999;
    bool ran = false;
    settings.apply(preset, [&ran] { ran = true; });
    // The callback has run by the time apply returns, so a caller need not wait for the event
    // loop.
    QVERIFY(ran);
    // Each unknown text has its own fallback: inch becomes pixel, sideways becomes fit, gradient
    // becomes solid and purple becomes none. The mode 9 becomes none in the same way.
    QCOMPARE(settings.primaryWidthUnit(), WidthUnit::pixel);
    QCOMPARE(settings.primaryWidthPixel(), 1500);
    QCOMPARE(settings.primaryRed(), 255);
    QCOMPARE(settings.outputAspectMode(), OutputAspectMode::fit);
    QCOMPARE(settings.outputBackgroundStyle(), OutputBackgroundStyle::solid);
    QCOMPARE(settings.blackAndWhiteColorFilter(), BlackAndWhiteColorFilter::none);
    QCOMPARE(settings.outputAspectRatioPreset(), OutputAspectRatioPreset::story9x16);
    QCOMPARE(settings.smartColorMode(), SmartColorMode::none);
    QCOMPARE(settings.smartColorPairIndex(), 40); // kept as stored; readers treat it as no pair
    QCOMPARE(settings.roundedCornersEnabled(), true);
    QCOMPARE(settings.beveledCornersEnabled(), false);
}

void TestPresetStore::applyingWithoutSmartColoursTurnsThemOff()
{
    // The feature is switched off in the file, before the settings are built and the preset is
    // applied.
    TestDefaults file({{"randomizeBordersSeed", "7"}, {"smartColorFeatureEnabled", false}});
    AppSettings settings;
    PresetData preset;
    preset.smartColorMode = 3;
    preset.smartColorPairIndex = 5;
    settings.apply(preset);
    QCOMPARE(settings.smartColorMode(), SmartColorMode::none);
    // The pair index is reset along with the mode, whereas with the feature on even an index of 40
    // is kept.
    QCOMPARE(settings.smartColorPairIndex(), 0);
}

void TestPresetStore::snapshotOfAppliedPresetIsThePreset()
{
    TestDefaults file({{"randomizeBordersSeed", "7"}});
    AppSettings settings;
    // One settings object takes all the presets in turn, so a field that apply failed to write
    // would keep the previous preset's value and spoil the comparison.
    for (const PresetData& preset : PresetData::defaultPresets()) {
        settings.apply(preset);
        QCOMPARE(settings.currentPresetSnapshot(), preset);
    }
    // The round trip works only if this preset has its rounded corners off, since apply would
    // otherwise turn the bevels off and the snapshot would differ.
    PresetData beveled = PresetData::makeRandom(3);
    beveled.beveledCornersEnabled = true;
    beveled.blackAndWhiteLook = QStringLiteral("matte");
    beveled.smartColorMode = 6;
    beveled.smartColorPairIndex = 21;
    settings.apply(beveled);
    QCOMPARE(settings.currentPresetSnapshot(), beveled);
}

QTEST_GUILESS_MAIN(TestPresetStore)
#include "TestPresetStore.moc"
