/*
 * Writes values to a fresh PanelPresentation and counts the change signals that come back. The
 * flags are reached by name through Qt's meta-object system, so one test body serves four
 * properties and also proves that each exists, can be written and has a notify signal. The
 * dropdown ID to restore goes through its typed setter instead, with std::nullopt as the state in
 * which nothing is to be restored.
 */
#include "PanelPresentation.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

// What the panel on screen presents to the tray controller: each flag and the dropdown to restore
// announce a change once, and never a write that keeps the value.
class TestPanelPresentation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void flagsPublishChanges_data();
    void flagsPublishChanges();
    void restoreIDPublishesChanges();
};

void TestPanelPresentation::flagsPublishChanges_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::newRow("preferences") << QByteArray("preferencesPresented");
    QTest::newRow("crop workspace") << QByteArray("previewCropEditorPresented");
    QTest::newRow("compact dropdown") << QByteArray("compactDropdownPresented");
    QTest::newRow("shortcut sheet") << QByteArray("shortcutCheatSheetPresented");
}

void TestPanelPresentation::flagsPublishChanges()
{
    QFETCH(QByteArray, property);
    PanelPresentation presentation;
    const QMetaObject* meta = presentation.metaObject();
    // A misspelled or removed property gives index -1 and with it an invalid QMetaProperty, so the
    // check below fails before a spy is built on a signal that does not exist.
    const QMetaProperty flag = meta->property(meta->indexOfProperty(property.constData()));
    QVERIFY(flag.isValid() && flag.isWritable() && flag.hasNotifySignal());
    QCOMPARE(flag.read(&presentation).toBool(), false);
    QSignalSpy changes(&presentation, flag.notifySignal());
    flag.write(&presentation, true);
    flag.write(&presentation, true); // unchanged: no second announcement
    QCOMPARE(flag.read(&presentation).toBool(), true);
    QCOMPARE(changes.count(), 1);
    // The signal carries the new value as its first argument.
    QCOMPARE(changes.first().first().toBool(), true);
    flag.write(&presentation, false);
    QCOMPARE(changes.count(), 2);
}

void TestPanelPresentation::restoreIDPublishesChanges()
{
    PanelPresentation presentation;
    QSignalSpy changes(&presentation, &PanelPresentation::pendingCompactPopoverRestoreIDChanged);
    QCOMPARE(presentation.pendingCompactPopoverRestoreID(), std::nullopt);
    presentation.setPendingCompactPopoverRestoreID(QStringLiteral("frameFormat"));
    presentation.setPendingCompactPopoverRestoreID(QStringLiteral("frameFormat"));
    QCOMPARE(presentation.pendingCompactPopoverRestoreID(), QStringLiteral("frameFormat"));
    presentation.setPendingCompactPopoverRestoreID(std::nullopt);
    // Three writes, two announcements: the first ID and its clearing. The repeated ID stays
    // silent.
    QCOMPARE(changes.count(), 2);
    QCOMPARE(presentation.pendingCompactPopoverRestoreID(), std::nullopt);
}

QTEST_MAIN(TestPanelPresentation)
#include "TestPanelPresentation.moc"
