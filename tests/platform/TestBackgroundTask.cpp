/*
 * Checks runInBackground(), which runs work on a thread pool and hands its result to a function on
 * the main thread. The tests cover where the answer arrives, the order in which queued work leaves
 * the pool, and the cases where the work is skipped or its answer dropped. Answers arrive as
 * queued events, so a test must let the main thread process events before it looks for one.
 * Semaphores hold the work at known points, so the outcome does not hang on timing.
 */
#include "BackgroundTask.h"
#include "TaskPriority.h"

#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class TestBackgroundTask : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resultArrivesOnTheMainThread();
    void workWithoutResultCallsDoneBare();
    void resultIsDroppedWhenTheContextGoesFirst();
    void urgentWorkLeavesTheQueueFirst();
    void stoppedBeforeItBeginsWorkIsNotRun();
    void workSeesTheStopAndItsAnswerIsDropped();
    void answerArrivesOnlyWhileStillCurrent_data();
    void answerArrivesOnlyWhileStillCurrent();
    void stillCurrentIsAskedOnTheMainThreadAfterTheWork();
    void workWithoutAnAnswerKeepsItsPriority();
};

namespace {

// Delivers the queued answers of work that has ended, without waiting on the clock.
void deliverAnswers(QThreadPool& pool)
{
    // The order of these two steps matters. Once the pool is done, the answers have been posted
    // and a single delivery reaches them; delivering first could miss the answer of work still
    // running. The five seconds are just an upper bound for a pool that hangs.
    QVERIFY(pool.waitForDone(5000));
    QCoreApplication::sendPostedEvents();
}

// A pool of one thread, held busy until releaseAndWait(), so that the work started meanwhile
// queues up behind it; the work record() makes notes the order it ran in.
struct OneBusyThread
{
    OneBusyThread()
    {
        // With a second thread two queued tasks could run side by side, and the noted order would
        // mean nothing.
        pool.setMaxThreadCount(1);
        pool.start([this] {
            started.release();
            release.acquire();
        });
        // Waits until the blocking task really holds the thread. Work started after this point has
        // to queue.
        started.acquire();
    }
    // The returned function keeps a pointer to this object, so the object must stay in place until
    // the work has run. The name is copied into it.
    std::function<void()> record(const QString& name)
    {
        return [this, name] {
            const QMutexLocker lock(&mutex);
            ran.append(name);
        };
    }
    QStringList releaseAndWait()
    {
        release.release();
        // On a timeout the empty list makes the caller's comparison fail, and "ran" is not read
        // while work may still be adding to it. After a finished wait no lock is needed for
        // reading.
        if (!pool.waitForDone(5000))
            return {};
        return ran;
    }

    // Released by the blocking task once it runs; "release" works the other way and lets that task
    // end.
    QSemaphore started;
    QSemaphore release;
    QMutex mutex;
    // Written on the pool's thread under the mutex.
    QStringList ran;
    // Last, so that it is gone before what its work touches.
    QThreadPool pool;
};

} // namespace

void TestBackgroundTask::resultArrivesOnTheMainThread()
{
    QThreadPool pool;
    QObject context;
    QThread* workThread = nullptr;
    QThread* doneThread = nullptr;
    int received = 0;
    // The work returns the thread it ran on together with 42, so both threads can be compared on
    // the main thread without shared variables.
    runInBackground(
        pool, TaskPriority::utility, &context, [] { return std::make_pair(QThread::currentThread(), 42); },
        [&](std::pair<QThread*, int> result) {
            workThread = result.first;
            received = result.second;
            doneThread = QThread::currentThread();
        });
    // Runs the event loop until the answer is in; a plain comparison would come before the queued
    // call.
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
    // "done" copies "worked", so it turns true only if the second function runs after the work.
    // "worked" is atomic because the pool's thread writes it.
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
            // Keeps the work from ending until the context is destroyed; otherwise the answer
            // might already be posted while the context still exists.
            release.acquire();
            return 1;
        },
        [&](int) { delivered = true; });
    context.reset();
    release.release();
    // The queued call must find the context gone.
    deliverAnswers(pool);
    QVERIFY(!delivered);
}

void TestBackgroundTask::urgentWorkLeavesTheQueueFirst()
{
    // Three tasks queue up in the order least urgent first.
    OneBusyThread busy;
    QObject context;
    runInBackground(busy.pool, TaskPriority::background, &context, busy.record("background"), [] {});
    runInBackground(busy.pool, TaskPriority::utility, &context, busy.record("utility"), [] {});
    runInBackground(busy.pool, TaskPriority::userInitiated, &context, busy.record("userInitiated"), [] {});
    // Started in the order background, utility, userInitiated, the tasks must run in the reverse
    // order. A queue that ignored priority would give the starting order.
    QCOMPARE(busy.releaseAndWait(), QStringList({"userInitiated", "utility", "background"}));
}

void TestBackgroundTask::stoppedBeforeItBeginsWorkIsNotRun()
{
    QThreadPool pool;
    QObject context;
    std::stop_source stop;
    // Requested before the work is handed over, so there is no moment at which it could properly
    // begin.
    stop.request_stop();
    std::atomic<bool> worked = false;
    bool done = false;
    runInBackground(
        pool, TaskPriority::utility, &context, [&] { worked = true; }, [&] { done = true; },
        {stop.get_token(), {}});
    // Needed for the two negative checks: without the wait they would also hold if the work simply
    // had not had its turn yet.
    deliverAnswers(pool);
    QVERIFY(!worked);
    QVERIFY(!done);
}

void TestBackgroundTask::workSeesTheStopAndItsAnswerIsDropped()
{
    QThreadPool pool;
    QObject context;
    std::stop_source stop;
    QSemaphore started;
    QSemaphore release;
    std::atomic<bool> sawStop = false;
    bool delivered = false;
    runInBackground(
        pool, TaskPriority::utility, &context,
        [&](std::stop_token token) {
            // The two semaphores fix the order: the work is running, the stop is requested, and
            // then the work looks at its token. The work still returns 7, so there is a real
            // answer to drop.
            started.release();
            release.acquire();
            sawStop = token.stop_requested();
            return 7;
        },
        [&](int) { delivered = true; }, {stop.get_token(), {}});
    started.acquire();
    stop.request_stop();
    release.release();
    deliverAnswers(pool);
    QVERIFY(sawStop);
    QVERIFY(!delivered);
}

void TestBackgroundTask::answerArrivesOnlyWhileStillCurrent_data()
{
    QTest::addColumn<bool>("superseded");
    QTest::newRow("still the newest request") << false;
    QTest::newRow("a newer request came meanwhile") << true;
}

void TestBackgroundTask::answerArrivesOnlyWhileStillCurrent()
{
    QFETCH(bool, superseded);
    QThreadPool pool;
    QObject context;
    // Needs no atomic: the work itself does not touch it, and the check that reads it is asked on
    // the main thread.
    quint64 newest = 1;
    const quint64 mine = newest;
    std::atomic<bool> worked = false;
    std::optional<int> delivered;
    runInBackground(
        pool, TaskPriority::utility, &context,
        [&] {
            worked = true;
            return 3;
        },
        [&](int value) { delivered = value; }, {{}, [&newest, mine] { return newest == mine; }});
    // Comes before any event is processed, so the answer cannot have been delivered yet, even if
    // the work has already ended. "newest" is then 2 while "mine" stays 1, and the check says no.
    if (superseded)
        ++newest;
    deliverAnswers(pool);
    // A stale request still runs: only its answer is dropped.
    QVERIFY(worked);
    QCOMPARE(delivered.has_value(), !superseded);
}

void TestBackgroundTask::stillCurrentIsAskedOnTheMainThreadAfterTheWork()
{
    QThreadPool pool;
    QObject context;
    std::atomic<bool> worked = false;
    // Stays null if the question is never asked, which then fails the thread comparison as well.
    QThread* askedOn = nullptr;
    bool workHadEnded = false;
    runInBackground(
        pool, TaskPriority::background, &context, [&] { worked = true; }, [] {},
        {{}, [&] {
             askedOn = QThread::currentThread();
             workHadEnded = worked;
             return true;
         }});
    deliverAnswers(pool);
    QCOMPARE(askedOn, QThread::currentThread());
    QVERIFY(workHadEnded);
}

void TestBackgroundTask::workWithoutAnAnswerKeepsItsPriority()
{
    OneBusyThread busy;
    // The form without context and answer. The less urgent task is queued first, so plain starting
    // order would give "cleanup" before "write" and fail.
    runInBackground(busy.pool, TaskPriority::background, busy.record("cleanup"));
    runInBackground(busy.pool, TaskPriority::utility, busy.record("write"));
    QCOMPARE(busy.releaseAndWait(), QStringList({"write", "cleanup"}));
}

QTEST_GUILESS_MAIN(TestBackgroundTask)
#include "TestBackgroundTask.moc"
