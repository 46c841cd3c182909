/*
 * Checks two calculations through data tables: how many files a batch may render at once, overall
 * and for HEIC, and how many threads each render gets. Each _data function fills the rows, and Qt
 * Test calls its partner once per row. No image is created here; the files exist as URLs alone.
 */
#include "BatchConcurrency.h"

#include <QTest>

class TestBatchConcurrency : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void limits_data();
    void limits();
    void vipsThreads_data();
    void vipsThreads();
};

namespace {

QList<QUrl> files(const QStringList& names)
{
    QList<QUrl> urls;
    for (const QString& name : names)
        urls.append(QUrl::fromLocalFile(QStringLiteral("/photos/") + name));
    return urls;
}

} // namespace

void TestBatchConcurrency::limits_data()
{
    QTest::addColumn<int>("processors");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("heaviness"); // "", "random", "shadow", "rounded", "beveled"
    QTest::addColumn<int>("maxParallelTasks");
    QTest::addColumn<int>("maxParallelHEICTasks");
    const QStringList jpegs {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};

    // The first three rows fit processors less two, held between 4 and 16: 16 gives 14, 2 gives 4
    // and 64 gives 16.
    QTest::newRow("two free processors left") << 16 << jpegs << "" << 14 << 14;
    QTest::newRow("a small machine still runs four") << 2 << jpegs << "" << 4 << 4;
    QTest::newRow("a large machine runs sixteen") << 64 << jpegs << "" << 16 << 16;
    // Sixty-four processors let the ceiling decide, so each look alone shows the drop from 16 to
    // 12.
    QTest::newRow("random looks run at most twelve") << 64 << jpegs << "random" << 12 << 12;
    QTest::newRow("a shadow runs at most twelve") << 64 << jpegs << "shadow" << 12 << 12;
    QTest::newRow("rounded corners run at most twelve") << 64 << jpegs << "rounded" << 12 << 12;
    QTest::newRow("beveled corners run at most twelve") << 64 << jpegs << "beveled" << 12 << 12;
    QTest::newRow("heavy below twelve keeps the processor count") << 10 << jpegs << "shadow" << 8 << 8;
    QTest::newRow("no files") << 16 << QStringList() << "" << 14 << 14;
    // One HEIC in four lowers the HEIC limit to 3 and leaves the overall 14 alone.
    QTest::newRow("one HEIC in four: three at once")
        << 16 << QStringList {"a.heic", "b.jpg", "c.jpg", "d.png"} << "" << 14 << 3;
    // Two of four is the boundary: the limit is still 3 here, while three of four bring it to 2.
    QTest::newRow("exactly half HEIF is not more than half")
        << 16 << QStringList {"a.heif", "b.heic", "c.jpg", "d.jpg"} << "" << 14 << 3;
    QTest::newRow("mostly HEIC: two at once")
        << 16 << QStringList {"a.heic", "b.heic", "c.heic", "d.jpg"} << "" << 14 << 2;
    QTest::newRow("HEIC in capitals counts")
        << 16 << QStringList {"a.HEIC", "b.HEIF", "c.Heic", "d.jpg"} << "" << 14 << 2;
    QTest::newRow("one HEIC in a heavy job: two at once")
        << 16 << QStringList {"a.heic", "b.jpg", "c.jpg", "d.jpg"} << "shadow" << 12 << 2;
    QTest::newRow("hif is not HEIF") << 16 << QStringList {"a.hif", "b.hif"} << "" << 14 << 14;
}

void TestBatchConcurrency::limits()
{
    QFETCH(int, processors);
    QFETCH(QStringList, names);
    QFETCH(QString, heaviness);
    QFETCH(int, maxParallelTasks);
    QFETCH(int, maxParallelHEICTasks);
    BorderConfiguration configuration;
    // An empty heaviness leaves all three flags off; "random" travels as a separate argument and
    // not in the configuration.
    configuration.shadowEnabled = heaviness == QLatin1String("shadow");
    configuration.roundedCornersEnabled = heaviness == QLatin1String("rounded");
    configuration.beveledCornersEnabled = heaviness == QLatin1String("beveled");
    const BatchConcurrency limits = suggestedConcurrencyLimits(
        processors, files(names), configuration, heaviness == QLatin1String("random"));
    QCOMPARE(limits.maxParallelTasks, maxParallelTasks);
    QCOMPARE(limits.maxParallelHEICTasks, maxParallelHEICTasks);
}

void TestBatchConcurrency::vipsThreads_data()
{
    QTest::addColumn<int>("processors");
    QTest::addColumn<int>("workers");
    QTest::addColumn<int>("filesLeft");
    QTest::addColumn<int>("threads");
    // The rows fit processors divided by the smaller of workers and files left, rounded down and
    // at least 1: 16 / 4 = 4, while 2 / 4 becomes 1.
    QTest::newRow("a full queue shares the processors") << 16 << 4 << 40 << 4;
    QTest::newRow("more workers than processors still get one each") << 2 << 4 << 40 << 1;
    QTest::newRow("thirteen workers on fifteen processors") << 15 << 13 << 40 << 1;
    QTest::newRow("as many files as workers is still full") << 16 << 4 << 4 << 4;
    QTest::newRow("two files left share among two") << 16 << 4 << 2 << 8;
    QTest::newRow("the last file takes every processor") << 15 << 13 << 1 << 15;
    // 15 / 7 rounds down to 2.
    QTest::newRow("seven left of thirteen workers") << 15 << 13 << 7 << 2;
    QTest::newRow("a one-worker batch takes every processor") << 8 << 1 << 30 << 8;
    // Zero files are treated as one, so 8 / 1 = 8 and nothing is divided by zero.
    QTest::newRow("no file left counts as one") << 8 << 4 << 0 << 8;
}

void TestBatchConcurrency::vipsThreads()
{
    QFETCH(int, processors);
    QFETCH(int, workers);
    QFETCH(int, filesLeft);
    QFETCH(int, threads);
    QCOMPARE(vipsThreadsPerRender(processors, workers, filesLeft), threads);
}

QTEST_GUILESS_MAIN(TestBatchConcurrency)
#include "TestBatchConcurrency.moc"
