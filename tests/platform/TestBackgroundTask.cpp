#include "BackgroundTask.h"
#include "TaskPriority.h"

#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <memory>

class TestBackgroundTask : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resultArrivesOnTheMainThread();
    void workWithoutResultCallsDoneBare();
    void resultIsDroppedWhenTheContextGoesFirst();
    void urgentWorkLeavesTheQueueFirst();
};

void TestBackgroundTask::resultArrivesOnTheMainThread()
{
    QThreadPool pool;
    QObject context;
    QThread* workThread = nullptr;
    QThread* doneThread = nullptr;
    int received = 0;
    runInBackground(
        pool, TaskPriority::utility, &context, [] { return std::make_pair(QThread::currentThread(), 42); },
        [&](std::pair<QThread*, int> result) {
            workThread = result.first;
            received = result.second;
            doneThread = QThread::currentThread();
        });
    QTRY_COMPARE(received, 42);
    QVERIFY(workThread != QThread::currentThread());
    QCOMPARE(doneThread, QThread::currentThread());
}

void TestBackgroundTask::workWithoutResultCallsDoneBare()
{
    QThreadPool pool;
    QObject context;
    std::atomic<bool> worked = false;
    bool done = false;
    runInBackground(
        pool, TaskPriority::background, &context, [&] { worked = true; }, [&] { done = worked; });
    QTRY_VERIFY(done);
}

void TestBackgroundTask::resultIsDroppedWhenTheContextGoesFirst()
{
    QThreadPool pool;
    auto context = std::make_unique<QObject>();
    QSemaphore release;
    bool delivered = false;
    runInBackground(
        pool, TaskPriority::userInitiated, context.get(),
        [&release] {
            release.acquire();
            return 1;
        },
        [&](int) { delivered = true; });
    context.reset();
    release.release();
    QVERIFY(pool.waitForDone(5000));
    // The queued call has arrived by now and must have found the context gone.
    QCoreApplication::processEvents();
    QTest::qWait(20);
    QVERIFY(!delivered);
}

void TestBackgroundTask::urgentWorkLeavesTheQueueFirst()
{
    // One thread, held busy while three tasks queue up behind it in the order least urgent first.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QSemaphore started;
    QSemaphore release;
    pool.start([&] {
        started.release();
        release.acquire();
    });
    started.acquire();
    QObject context;
    QMutex mutex;
    QStringList ran;
    const auto record = [&](const QString& name) {
        return [&, name] {
            const QMutexLocker lock(&mutex);
            ran.append(name);
        };
    };
    runInBackground(pool, TaskPriority::background, &context, record("background"), [] {});
    runInBackground(pool, TaskPriority::utility, &context, record("utility"), [] {});
    runInBackground(pool, TaskPriority::userInitiated, &context, record("userInitiated"), [] {});
    release.release();
    QVERIFY(pool.waitForDone(5000));
    QCOMPARE(ran, QStringList({"userInitiated", "utility", "background"}));
}

QTEST_GUILESS_MAIN(TestBackgroundTask)
#include "TestBackgroundTask.moc"
