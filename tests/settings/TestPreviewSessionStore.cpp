/*
 * Exercises the store behind the preview: its list of loaded images, the selected index and the
 * modes that steer writes. A test builds a fresh store, fills it through setItems() if it needs
 * images, selects one, writes through the store and reads the result back from items() or
 * selectedItem(). Frame looks land on the selected image or on all of them, depending on the
 * propagation mode, while image adjustments stay with the selected one. No state passes from one
 * test to the next.
 */
#include "PreviewSessionStore.h"

#include <QSignalSpy>
#include <QTest>

class TestPreviewSessionStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newStoreIsEmpty();
    void writesToAnEmptyStoreChangeNothing();
    void lookReachesTheSelectedItemOrAll();
    void selectionMarkersAreWrittenAsGiven();
    void adjustmentsAreClampedCropIsNot();
    void selectionOutsideTheListWritesNothing_data();
    void selectionOutsideTheListWritesNothing();
    void clearRestoresTheInitialState();
    void itemsDifferingOnlyInIdAreNotEqual();

private:
    static PreviewSessionItem item(const QString& name)
    {
        PreviewSessionItem result;
        result.sourceURL = QUrl::fromLocalFile(QStringLiteral("/photos/") + name + QStringLiteral(".jpg"));
        result.displayName = name;
        return result;
    }
};

void TestPreviewSessionStore::newStoreIsEmpty()
{
    PreviewSessionStore store;
    QVERIFY(store.items().isEmpty());
    QCOMPARE(store.selectedIndex(), 0);
    QCOMPARE(store.lookPropagationMode(), PreviewLookPropagationMode::currentImageOnly);
    QCOMPARE(store.editPreviewStyle(), ImageEditPreviewStyle::imageOnly);
    // Index 0 is reported even with no images, so the index alone does not prove that an item
    // exists; a caller has to test selectedItem().
    QVERIFY(!store.selectedItem());
}

void TestPreviewSessionStore::writesToAnEmptyStoreChangeNothing()
{
    PreviewSessionStore store;
    // The spy must exist before the first write, or signals sent earlier would go uncounted.
    QSignalSpy changes(&store, &PreviewSessionStore::itemsChanged);
    store.applyFramePreset(PresetData());
    store.syncPresetSelection(1, 2);
    store.applyImageEditSettings(ImageEditSettings());
    store.applyContentTransform({2, 0.5, 0.5});
    // The preset is written once more in this mode because "all images" must also cope with a list
    // of none.
    store.setLookPropagationMode(PreviewLookPropagationMode::allLoadedImages);
    store.applyFramePreset(PresetData());
    QVERIFY(store.items().isEmpty());
    QCOMPARE(changes.count(), 0);
}

void TestPreviewSessionStore::lookReachesTheSelectedItemOrAll()
{
    PreviewSessionStore store;
    store.setItems({item("a"), item("b")});
    // Index 1 picks b, so in the default mode a keeps its shadow off while b takes the whole
    // preset.
    store.setSelectedIndex(1);
    PresetData look;
    look.shadowEnabled = true;
    store.applyFramePreset(look);
    QCOMPARE(store.items()[0].framePreset.shadowEnabled, false);
    QCOMPARE(store.items()[1].framePreset, look);

    store.setLookPropagationMode(PreviewLookPropagationMode::allLoadedImages);
    // A second changed field makes this look differ from the one b already holds, so the check on
    // b proves this write and not the earlier one.
    look.nimbusTone = QStringLiteral("airy");
    store.applyFramePreset(look);
    QCOMPARE(store.items()[0].framePreset, look);
    QCOMPARE(store.items()[1].framePreset, look);
    // Adjustments ignore the mode.
    ImageEditSettings warm;
    warm.temperature = 10;
    store.applyImageEditSettings(warm);
    QCOMPARE(store.items()[0].imageEditSettings.temperature, 0.0);
    QCOMPARE(store.items()[1].imageEditSettings.temperature, 10.0);
}

void TestPreviewSessionStore::selectionMarkersAreWrittenAsGiven()
{
    PreviewSessionStore store;
    store.setItems({item("a")});
    // The first call leaves active empty and modified at 3; the second swaps them. An empty
    // argument therefore clears its marker: if it meant "keep", modified would still be 3 at the
    // end.
    store.syncPresetSelection(std::nullopt, 3);
    store.syncPresetSelection(3, std::nullopt);
    QCOMPARE(store.items()[0].activePresetSlotIndex, 3);
    QVERIFY(!store.items()[0].modifiedPresetSlotIndex);
}

void TestPreviewSessionStore::adjustmentsAreClampedCropIsNot()
{
    PreviewSessionStore store;
    store.setItems({item("a")});
    ImageEditSettings hot;
    hot.temperature = 55;
    store.applyImageEditSettings(hot);
    store.applyContentTransform({7, -3, 0.25});
    // 55 is stored as 40, the upper limit for temperature, whereas the transform keeps 7 and -3
    // exactly as passed.
    QCOMPARE(store.selectedItem()->imageEditSettings.temperature, 40.0);
    QCOMPARE(store.selectedItem()->contentTransform, (ImageContentTransform {7, -3, 0.25}));
}

void TestPreviewSessionStore::selectionOutsideTheListWritesNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    // With two items the valid indices are 0 and 1, so 2 is the first one past the end.
    QTest::newRow("the count") << 2;
}

void TestPreviewSessionStore::selectionOutsideTheListWritesNothing()
{
    QFETCH(int, index);
    PreviewSessionStore store;
    const QList<PreviewSessionItem> items {item("a"), item("b")};
    store.setItems(items);
    store.setSelectedIndex(index);
    QVERIFY(!store.selectedItem());
    PresetData look;
    look.doubleBorderEnabled = true;
    store.applyFramePreset(look);
    store.syncPresetSelection(2, std::nullopt);
    store.applyImageEditSettings(ImageEditSettings());
    store.applyContentTransform({2, 0, 0});
    // Comparing whole lists catches a write that strayed to either item, not just to the first.
    QCOMPARE(store.items(), items);
    // All loaded images are still reached in that mode.
    store.setLookPropagationMode(PreviewLookPropagationMode::allLoadedImages);
    store.applyFramePreset(look);
    QCOMPARE(store.items()[0].framePreset, look);
}

void TestPreviewSessionStore::clearRestoresTheInitialState()
{
    PreviewSessionStore store;
    store.setItems({item("a")});
    store.setSelectedIndex(0);
    // Both modes are moved off their defaults first; otherwise the checks after clear() would pass
    // even if it reset nothing.
    store.setEditPreviewStyle(ImageEditPreviewStyle::withFrame);
    store.setLookPropagationMode(PreviewLookPropagationMode::allLoadedImages);
    store.clear();
    QVERIFY(store.items().isEmpty());
    QCOMPARE(store.editPreviewStyle(), ImageEditPreviewStyle::imageOnly);
    QCOMPARE(store.lookPropagationMode(), PreviewLookPropagationMode::currentImageOnly);
}

void TestPreviewSessionStore::itemsDifferingOnlyInIdAreNotEqual()
{
    const PreviewSessionItem first = item("a");
    PreviewSessionItem second = first;
    QCOMPARE(first, second);
    // The copy shares the first item's id, so this new id is the sole difference that can make the
    // comparison fail.
    second.id = QUuid::createUuid();
    QVERIFY(!(first == second));
}

QTEST_GUILESS_MAIN(TestPreviewSessionStore)
#include "TestPreviewSessionStore.moc"
