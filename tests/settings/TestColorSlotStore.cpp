/*
 * Checks how a ColorSlotStore loads, migrates, clamps and saves its colours, and how it tracks the
 * active and the modified slot of each frame. A test first puts a settings file in place with
 * TestDefaults and then builds the store, since the store takes its colours from that file on
 * construction. Callers name the slot first and the frame second, while the stored form is one
 * flat list of ten triples, five for frame 0 followed by five for frame 1. The markers are
 * separate for each frame and are not stored.
 */
#include "BorderColorCoding.h"
#include "ColorSlotStore.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class TestColorSlotStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstLaunchWritesDefaults();
    void wronglySizedSlotsAreIgnored_data();
    void wronglySizedSlotsAreIgnored();
    void olderSixSlotFormIsMigratedOnce();
    void shortTriplesAreBlack();
    void hugeComponentsAreClamped();
    void suppressionWindowHidesTheEchoOfApplyingASlot();
    void nearlyEqualColourKeepsTheSlotActive();
    void outOfRangeSlotsAreIgnored();
    void framesAreIndependent();
    void storedColoursSurviveARestart();

private:
    // Wraps the triples as a file holds binary data: compact JSON, then base64, under the $bytes
    // key.
    static QJsonValue bytes(const QJsonArray& triples)
    {
        return QJsonObject {{"$bytes",
            QString::fromLatin1(QJsonDocument(triples).toJson(QJsonDocument::Compact).toBase64())}};
    }
    // Each triple is a grey one step above the last, so a colour tells which stored index it came
    // from: triples(10, 50) gives 50 to 59, and slot 0 of frame 1 is 55.
    static QJsonArray triples(int count, int start = 0)
    {
        QJsonArray array;
        for (int i = 0; i < count; ++i)
            array.append(QJsonArray {start + i, start + i, start + i});
        return array;
    }
    // A key that is absent yields an empty array, so a size check fails cleanly instead of reading
    // a missing value.
    static QJsonArray written(TestDefaults& file, const char* key = "colorSlots_v3")
    {
        return QJsonDocument::fromJson(
            file.defaults().bytesValue(QLatin1StringView(key)).value_or(QByteArray()))
            .array();
    }
    // One clock serves all the tests and is not set back between them, so tests step it by
    // intervals and do not rely on an absolute time.
    VirtualClock m_clock;
};

void TestColorSlotStore::firstLaunchWritesDefaults()
{
    TestDefaults file;
    ColorSlotStore store;
    for (int frame = 0; frame < 2; ++frame) {
        QCOMPARE(store.color(2, frame), QColor(0, 0, 0));
        QCOMPARE(store.color(3, frame), QColor(255, 255, 255));
    }
    const QJsonArray stored = written(file);
    QCOMPARE(stored.size(), 10);
    // Indices 4 and 9 are the last slot of each frame, and index 7 is slot 2 of frame 1 (5 + 2).
    QCOMPARE(stored[4], QJsonValue(QJsonArray {128, 128, 128}));
    QCOMPARE(stored[9], QJsonValue(QJsonArray {128, 128, 128}));
    QCOMPARE(stored[7], QJsonValue(QJsonArray {0, 0, 0}));
}

void TestColorSlotStore::wronglySizedSlotsAreIgnored_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("nine") << 9;
    QTest::newRow("eleven") << 11;
}

void TestColorSlotStore::wronglySizedSlotsAreIgnored()
{
    QFETCH(int, count);
    // The greys start at 10, so slot 2 would read as grey 12 if the list were accepted in part.
    TestDefaults file({{"colorSlots_v3", bytes(triples(count, 10))}});
    ColorSlotStore store;
    QCOMPARE(store.color(2, 0), QColor(0, 0, 0)); // fresh defaults, not the stored greys
    QCOMPARE(written(file).size(), 10);
}

void TestColorSlotStore::olderSixSlotFormIsMigratedOnce()
{
    // Twelve greys from 100 to 111, six for each frame: 100 to 105 and 106 to 111. The last of
    // each six, 105 and 111, has no place in the new form.
    TestDefaults file({{"colorSlots_v2", bytes(triples(12, 100))}});
    {
        ColorSlotStore store;
        QCOMPARE(store.color(0, 0), QColor(100, 100, 100));
        QCOMPARE(store.color(4, 0), QColor(104, 104, 104));
        QCOMPARE(store.color(0, 1), QColor(106, 106, 106)); // the sixth slot of frame 0 is dropped
        QCOMPARE(store.color(4, 1), QColor(110, 110, 110));
    }
    const QJsonArray migrated = written(file);
    QCOMPARE(migrated.size(), 10);
    // Frame 1 now begins at index 5 instead of 6, so its first colour, 106, has moved down by one.
    QCOMPARE(migrated[5], QJsonValue(QJsonArray {106, 106, 106}));
    QCOMPARE(written(file, "colorSlots_v2").size(), 12); // left in place

    // The next start reads the new form, even if the old one still holds other colours.
    file.defaults().setObject("colorSlots_v2", bytes(triples(12, 0)));
    ColorSlotStore restarted;
    QCOMPARE(restarted.color(0, 0), QColor(100, 100, 100));
}

void TestColorSlotStore::shortTriplesAreBlack()
{
    QJsonArray stored = triples(10, 50);
    // With fewer than three components the whole triple counts as black, and the 200 is not used;
    // a fourth component, as in the next one, is simply left out.
    stored[1] = QJsonArray {200};
    stored[2] = QJsonArray {1, 2, 3, 4};
    TestDefaults file({{"colorSlots_v3", bytes(stored)}});
    ColorSlotStore store;
    QCOMPARE(store.color(0, 0), QColor(50, 50, 50));
    QCOMPARE(store.color(1, 0), QColor(0, 0, 0));
    QCOMPARE(store.color(2, 0), QColor(1, 2, 3));
}

void TestColorSlotStore::hugeComponentsAreClamped()
{
    QJsonArray stored = triples(10, 50);
    // All three lie beyond a 64-bit integer, 9.3e18 only just, as the limit is about 9.22e18.
    // Converting such a double to an integer is undefined in C++, so the clamping has to come
    // before the conversion.
    stored[0] = QJsonArray {1e300, -1e300, 9.3e18};
    TestDefaults file({{"colorSlots_v3", bytes(stored)}});
    ColorSlotStore store;
    QCOMPARE(store.color(0, 0), QColor(255, 0, 255));
    QCOMPARE(store.color(1, 0), QColor(51, 51, 51));
}

void TestColorSlotStore::suppressionWindowHidesTheEchoOfApplyingASlot()
{
    TestDefaults file({{"colorSlots_v3", bytes(triples(10, 50))}});
    ColorSlotStore store;
    const QColor other(10, 200, 30);
    store.setActive(1, 0);
    // At 0.19 s the change is still taken for an echo; the next step brings the total to 0.21 s,
    // where it counts. The window therefore ends between the two.
    m_clock.advanceSeconds(0.19);
    store.settingsDidChange(other, 0, false);
    QCOMPARE(store.activeIndices()[0], 1);
    m_clock.advanceSeconds(0.02);
    store.settingsDidChange(other, 0, false);
    QVERIFY(!store.activeIndices()[0]);
    QCOMPARE(store.modifiedIndices()[0], 1);

    store.setColor(other, 3, 0);
    // The clock has not moved since setColor, yet the change counts: with true as the last
    // argument it is not held back by the window.
    store.settingsDidChange(QColor(1, 2, 3), 0, true);
    QCOMPARE(store.modifiedIndices()[0], 3);
    // Back to the slot's colour: it stays modified.
    store.settingsDidChange(other, 0, true);
    QCOMPARE(store.modifiedIndices()[0], 3);
    QVERIFY(!store.activeIndices()[0]);
}

void TestColorSlotStore::nearlyEqualColourKeepsTheSlotActive()
{
    TestDefaults file({{"colorSlots_v3", bytes(triples(10, 50))}});
    ColorSlotStore store;
    store.setActive(0, 1);
    const QColor slot = store.color(0, 1);
    // The shift of 0.0003 is far below one step of an 8-bit channel, about 0.0039, so it must pass
    // as rounding and not as an edit.
    store.settingsDidChange(QColor::fromRgbF(slot.redF() + 0.0003f, slot.greenF(), slot.blueF()), 1, true);
    QCOMPARE(store.activeIndices()[1], 0);
    store.settingsDidChange(QColor(51, 50, 50), 1, true);
    QCOMPARE(store.modifiedIndices()[1], 0);
}

void TestColorSlotStore::outOfRangeSlotsAreIgnored()
{
    TestDefaults file({{"colorSlots_v3", bytes(triples(10, 50))}});
    ColorSlotStore store;
    // In the flat list index 5 is the first colour of frame 1, grey 55, so black shows that the
    // slot is checked before the index is formed.
    QCOMPARE(store.color(5, 0), QColor(0, 0, 0));
    QCOMPARE(store.color(0, 2), QColor(0, 0, 0));
    QCOMPARE(store.color(-1, 0), QColor(0, 0, 0));
    // Writes outside slots 0 to 4 or frames 0 and 1 are dropped without an error: the neighbouring
    // slot keeps its colour and no marker is set.
    store.setColor(Qt::red, 5, 0);
    store.setActive(0, 2);
    store.settingsDidChange(Qt::red, 7, true);
    QCOMPARE(store.slots()[0][4], QColor(54, 54, 54));
    QVERIFY(!store.activeIndices()[0] && !store.activeIndices()[1]);
}

void TestColorSlotStore::framesAreIndependent()
{
    TestDefaults file({{"colorSlots_v3", bytes(triples(10, 50))}});
    ColorSlotStore store;
    store.setActive(2, 0);
    store.setActive(4, 1);
    // Only frame 0 departs from its slot, so its marker turns from active to modified while frame
    // 1 keeps slot 4 active.
    store.settingsDidChange(Qt::red, 0, true);
    QCOMPARE(store.modifiedIndices()[0], 2);
    QCOMPARE(store.activeIndices()[1], 4);
    QVERIFY(!store.modifiedIndices()[1]);
}

void TestColorSlotStore::storedColoursSurviveARestart()
{
    TestDefaults file;
    {
        ColorSlotStore store;
        store.setColor(QColor(12, 34, 56), 1, 1);
    }
    // The first store is gone by now, so the colour can reach the second one only through what was
    // stored.
    file.reopen();
    ColorSlotStore restarted;
    QCOMPARE(restarted.color(1, 1), QColor(12, 34, 56));
    QVERIFY(!restarted.activeIndices()[1]); // markers start empty at every launch
}

QTEST_GUILESS_MAIN(TestColorSlotStore)
#include "TestColorSlotStore.moc"
