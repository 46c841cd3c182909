// The preview cache on its own: what it evicts first, what a hit changes, and that its byte count
// follows replacements.

#include "PreviewCache.h"

#include <QTest>

namespace {

// A signature that differs from another only by its file.
PreviewSignature signature(const QString& name)
{
    PreviewSignature value;
    value.sourcePath = QStringLiteral("/photos/") + name;
    return value;
}

// An entry whose framed and unframed pictures take `framedBytes` and `originalBytes` (multiples of 4).
PreviewCache::Entry entry(qint64 framedBytes, qint64 originalBytes = 0)
{
    PreviewCache::Entry value;
    value.bordered = QImage(int(framedBytes / 4), 1, QImage::Format_ARGB32);
    if (originalBytes > 0)
        value.original = QImage(int(originalBytes / 4), 1, QImage::Format_ARGB32);
    return value;
}

} // namespace

class TestPreviewCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void evictsTheLeastRecentlyUsedFirst();
    void aHitMakesAnEntryTheMostRecent();
    void replacingAnEntryKeepsTheByteCount_data();
    void replacingAnEntryKeepsTheByteCount();
    void theKeptEntryOutlivesAnyBudget();
};

void TestPreviewCache::evictsTheLeastRecentlyUsedFirst()
{
    PreviewCache cache;
    cache.setByteBudget(1000);
    cache.store(signature("a"), entry(400));
    cache.store(signature("b"), entry(400));
    QCOMPARE(cache.byteCount(), qint64(800));
    cache.store(signature("c"), entry(400));

    QCOMPARE(cache.entryCount(), 2);
    QCOMPARE(cache.byteCount(), qint64(800));
    QVERIFY(!cache.find(signature("a")));
    QVERIFY(cache.find(signature("b")));
    QVERIFY(cache.find(signature("c")));

    // Both pictures of an entry count: one that alone exceeds what is left pushes out two.
    cache.store(signature("d"), entry(400, 400));
    QCOMPARE(cache.entryCount(), 1);
    QCOMPARE(cache.byteCount(), qint64(800));
    QVERIFY(cache.find(signature("d")));
}

void TestPreviewCache::aHitMakesAnEntryTheMostRecent()
{
    PreviewCache cache;
    cache.setByteBudget(1000);
    cache.store(signature("a"), entry(400));
    cache.store(signature("b"), entry(400));
    QVERIFY(cache.find(signature("a")));
    // A miss changes nothing.
    QVERIFY(!cache.find(signature("z")));

    cache.store(signature("c"), entry(400));
    QVERIFY(cache.find(signature("a")));
    QVERIFY(!cache.find(signature("b")));

    // Shrinking the budget follows the same order: c is now the least recently used.
    cache.setByteBudget(400);
    QCOMPARE(cache.entryCount(), 1);
    QVERIFY(cache.find(signature("a")));
}

void TestPreviewCache::replacingAnEntryKeepsTheByteCount_data()
{
    QTest::addColumn<qint64>("replacement");
    QTest::newRow("the same size") << qint64(400);
    QTest::newRow("larger") << qint64(800);
    QTest::newRow("smaller") << qint64(40);
}

void TestPreviewCache::replacingAnEntryKeepsTheByteCount()
{
    QFETCH(qint64, replacement);
    PreviewCache cache;
    cache.setByteBudget(2000);
    cache.store(signature("a"), entry(400));
    cache.store(signature("b"), entry(400));

    PreviewCache::Entry full = entry(replacement);
    full.isFullQuality = true;
    full.maxEdge = 2200;
    PreviewCache::Entry interactive = entry(400);
    interactive.isFullQuality = false;
    cache.store(signature("a"), interactive);
    cache.store(signature("a"), full);

    QCOMPARE(cache.entryCount(), 2);
    QCOMPARE(cache.byteCount(), 400 + replacement);
    const PreviewCache::Entry* found = cache.find(signature("a"));
    QVERIFY(found);
    QVERIFY(found->isFullQuality);
    QCOMPARE(found->maxEdge, 2200);

    // The replacement is the most recent: b goes first, and the count ends at what is still kept.
    cache.setByteBudget(replacement);
    QCOMPARE(cache.entryCount(), 1);
    QVERIFY(cache.find(signature("a")));
    QCOMPARE(cache.byteCount(), replacement);
}

void TestPreviewCache::theKeptEntryOutlivesAnyBudget()
{
    PreviewCache cache;
    cache.setByteBudget(1000);
    cache.store(signature("screen"), entry(400));
    cache.store(signature("b"), entry(400));

    // The picture on screen stays even when it is the oldest and alone exceeds the budget.
    cache.store(signature("c"), entry(400), signature("screen"));
    QVERIFY(cache.find(signature("screen")));
    QVERIFY(!cache.find(signature("b")));
    cache.setByteBudget(-1, signature("screen"));
    QCOMPARE(cache.byteBudget(), qint64(0));
    QCOMPARE(cache.entryCount(), 1);
    QCOMPARE(cache.byteCount(), qint64(400));
    QVERIFY(cache.find(signature("screen")));

    // Without it on screen, nothing fits a budget of nothing.
    cache.setByteBudget(0);
    QCOMPARE(cache.entryCount(), 0);
    QCOMPARE(cache.byteCount(), qint64(0));
}

QTEST_GUILESS_MAIN(TestPreviewCache)
#include "TestPreviewCache.moc"
