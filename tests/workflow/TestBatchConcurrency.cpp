#include "BatchConcurrency.h"

#include <QTest>

class TestBatchConcurrency : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void limits_data();
    void limits();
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

    QTest::newRow("two free processors left") << 16 << jpegs << "" << 14 << 14;
    QTest::newRow("a small machine still runs four") << 2 << jpegs << "" << 4 << 4;
    QTest::newRow("a large machine runs sixteen") << 64 << jpegs << "" << 16 << 16;
    QTest::newRow("random looks run at most twelve") << 64 << jpegs << "random" << 12 << 12;
    QTest::newRow("a shadow runs at most twelve") << 64 << jpegs << "shadow" << 12 << 12;
    QTest::newRow("rounded corners run at most twelve") << 64 << jpegs << "rounded" << 12 << 12;
    QTest::newRow("beveled corners run at most twelve") << 64 << jpegs << "beveled" << 12 << 12;
    QTest::newRow("heavy below twelve keeps the processor count") << 10 << jpegs << "shadow" << 8 << 8;
    QTest::newRow("no files") << 16 << QStringList() << "" << 14 << 14;
    QTest::newRow("one HEIC in four: three at once")
        << 16 << QStringList {"a.heic", "b.jpg", "c.jpg", "d.png"} << "" << 14 << 3;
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
    configuration.shadowEnabled = heaviness == QLatin1String("shadow");
    configuration.roundedCornersEnabled = heaviness == QLatin1String("rounded");
    configuration.beveledCornersEnabled = heaviness == QLatin1String("beveled");
    const BatchConcurrency limits = suggestedConcurrencyLimits(
        processors, files(names), configuration, heaviness == QLatin1String("random"));
    QCOMPARE(limits.maxParallelTasks, maxParallelTasks);
    QCOMPARE(limits.maxParallelHEICTasks, maxParallelHEICTasks);
}

QTEST_GUILESS_MAIN(TestBatchConcurrency)
#include "TestBatchConcurrency.moc"
