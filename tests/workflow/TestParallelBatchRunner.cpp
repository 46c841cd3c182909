/*
 * Drives ParallelBatchRunner with a fake engine and checks which files it renders, how many at
 * once, with which configuration, and what its outcome reports. Tests set up a FakeEngine, pass
 * its render function to a runner and call run() with a cancel flag; workers then call back into
 * the engine, which records each call under a mutex for the test to compare. The engine's knobs
 * must be set before run(). Other tests check the semaphore, the per-file configuration and the
 * file access list directly, and the last one writes images with the runner's default engine.
 */
#include "AsyncSemaphore.h"
#include "ImageFixtures.h"
#include "ParallelBatchRunner.h"
#include "ProcessorError.h"
#include "RandomBorderStyleFactory.h"
#include "SecurityScopedAccess.h"
#include "SmartColorApplication.h"
#include "SmartColorPair.h"
#include "VipsRuntime.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/resource.h>
#include <thread>

using Outcome = ParallelBatchRunner::Outcome;
using Status = ParallelBatchRunner::Status;

namespace {

// Builds only a URL. No such file needs to exist, as the fake engine looks at the name and never
// opens the file.
QUrl photo(const QString& name)
{
    return QUrl::fromLocalFile(QStringLiteral("/photos/") + name);
}

// Names count up from zero, so photos(2) gives /photos/img0.jpg and /photos/img1.jpg. Tests rely
// on this to address a file by name in the engine's knobs.
QList<QUrl> photos(int count, const QString& extension = QStringLiteral("jpg"))
{
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i)
        urls.append(photo(QStringLiteral("img%1.%2").arg(i).arg(extension)));
    return urls;
}

// An engine that writes nothing: it records what it was asked to render, how many renders ran at
// once and on which threads, and can hold a render, fail a file or report no output for it.
class FakeEngine
{
public:
    // This and the next three fields are read during renders with no lock shared with the test
    // that sets them, so set them before run() and leave them alone until it returns.
    int sleepMilliseconds = 0;
    QSet<QString> failingNames;
    QHash<QString, int> outputCountByName; // default one output per file
    bool holdFirstRender = false; // until openGate()

    // The returned function captures this engine by pointer, so the engine must outlive the run.
    // The tests declare it before the runner, which destroys it after the runner.
    ParallelBatchRunner::RenderFunction render()
    {
        return [this](const QUrl& file, const BorderConfiguration& configuration) {
            return renderOne(file, configuration);
        };
    }

    // The flag is set before the notify and under the same mutex, so a render that reaches its
    // wait later finds the gate open and does not block.
    void openGate()
    {
        std::lock_guard lock(m_mutex);
        m_gateOpen = true;
        m_changed.notify_all();
    }

    // Holds the files in the order their renders began, including those that went on to fail. A
    // copy is returned under the lock, so a test may ask while workers still run.
    QList<QUrl> started() const
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    // Holds the files whose render returned a report, in the order they finished. A file with zero
    // outputs is listed too, so the size equals the output count only when each file has one
    // output.
    QList<QUrl> written() const
    {
        std::lock_guard lock(m_mutex);
        return m_written;
    }
    // A file that was never rendered yields a default-constructed configuration, not an error.
    BorderConfiguration configurationOf(const QUrl& file) const
    {
        std::lock_guard lock(m_mutex);
        return m_configurations.value(file);
    }
    // Counts a render held at the gate as well, which lets a test wait until one is known to be
    // inside the engine.
    int inFlight() const
    {
        std::lock_guard lock(m_mutex);
        return m_inFlight;
    }
    // The peak is only as telling as the overlap between renders. Without sleepMilliseconds they
    // may finish too fast to meet, so tests that expect parallel renders set a sleep.
    int maxInFlight() const
    {
        std::lock_guard lock(m_mutex);
        return m_maxInFlight;
    }
    QSet<std::thread::id> threads() const
    {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

    // The notice the fake reports for a file it wrote, so notices can be traced back to files.
    static ProcessingNotice noticeFor(const QUrl& file)
    {
        return ProcessingNotice::movedToFallbackTrash(
            file, QUrl(file.toString() + QStringLiteral(".trashed")));
    }

private:
    // Records the start under the lock, sleeps without it, then records the end under the lock
    // again. Holding the lock through the sleep would serialise the renders and make the measured
    // peak meaningless.
    ProcessingReport renderOne(const QUrl& file, const BorderConfiguration& configuration)
    {
        const QString name = QFileInfo(file.path()).fileName();
        {
            std::unique_lock lock(m_mutex);
            // Must be read before the append below, which makes the list non-empty.
            const bool first = m_started.isEmpty();
            m_started.append(file);
            m_configurations.insert(file, configuration);
            m_threads.insert(std::this_thread::get_id());
            // The count is raised first and then compared with the peak, so the render now
            // starting is included: with 1 in flight and a peak of 1, both become 2.
            m_maxInFlight = std::max(m_maxInFlight, ++m_inFlight);
            // Waiting on the condition variable releases the mutex, so other renders and the
            // getters carry on while the first render is held.
            if (first && holdFirstRender)
                m_changed.wait(lock, [this] { return m_gateOpen; });
        }
        // A failing file skips the sleep, so its error arrives while files started beside it are
        // still rendering.
        if (sleepMilliseconds > 0 && !failingNames.contains(name))
            std::this_thread::sleep_for(std::chrono::milliseconds(sleepMilliseconds));
        std::lock_guard lock(m_mutex);
        // Comes before the throw so that a failed render also leaves the in-flight count.
        --m_inFlight;
        if (failingNames.contains(name))
            throw ProcessorError::loadFailed(name);
        ProcessingReport report;
        // A count of 2 for a.jpg gives outputs ending in a.jpg.out0 and a.jpg.out1; a count of 0
        // leaves the list empty, yet the notice below is still reported.
        for (int i = 0; i < outputCountByName.value(name, 1); ++i)
            report.outputs.append(QUrl(file.toString() + QStringLiteral(".out%1").arg(i)));
        report.notices.append(noticeFor(file));
        m_written.append(file);
        return report;
    }

    // Guards all the fields below. It is mutable because the const getters lock it too.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_gateOpen = false;
    QList<QUrl> m_started;
    QList<QUrl> m_written;
    QHash<QUrl, BorderConfiguration> m_configurations;
    QSet<std::thread::id> m_threads;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
};

// The smallest batch the tests need: one white ring 20 pixels wide, with all else left at its
// defaults.
BatchValues plainValues()
{
    BatchValues values;
    values.baseConfiguration.layers
        = {BorderLayer {WidthSpec::pixel(20), Qt::white, QStringLiteral("#FFFFFF")}};
    return values;
}

// Workers finish in no fixed order, so notices are compared as a set of sources. Duplicates
// collapse here; a test that cares about them must also compare the list's size.
QSet<QUrl> noticeSources(const QList<ProcessingNotice>& notices)
{
    QSet<QUrl> sources;
    for (const ProcessingNotice& notice : notices)
        sources.insert(notice.sourceURL);
    return sources;
}

// Gives the text of a ProcessorError, which for the fake's load failure is the file name, and an
// empty string for any other exception. The pointer must not be null, since rethrowing a null one
// is undefined.
QString errorFileName(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ProcessorError& processorError) {
        return processorError.text();
    } catch (...) {
    }
    return {};
}

} // namespace

// Qt Test calls each private slot as a test. A slot ending in _data fills the table for the slot
// of the same name, which then runs once per row.
class TestParallelBatchRunner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void semaphoreServesWaitersInArrivalOrder();
    void semaphoreCountsPermits();
    void oneFileRunsOneWorker();
    void everyFileRendersOnceOffTheCallingThread();
    void heifFilesShareTheirPermits();
    void throttledExtensions_data();
    void throttledExtensions();
    void progressRisesOnlyWithOutputs();
    void lastFilesGetTheIdleProcessors();
    void rendersGiveWayToTheInterface();
    void randomLookFollowsSeedAndPath();
    void smartColoursFollowTheFilesOwnRings_data();
    void smartColoursFollowTheFilesOwnRings();
    void failingFileFailsTheBatchButKeepsWhatWasWritten_data();
    void failingFileFailsTheBatchButKeepsWhatWasWritten();
    void cancelWhileWaitingForHEIFRendersNothingMore();
    void cancelBeforeStartRendersNothing();
    void accessOpensSourceAndDestination_data();
    void accessOpensSourceAndDestination();
    void realEngineWritesEachFile();
};

void TestParallelBatchRunner::semaphoreServesWaitersInArrivalOrder()
{
    AsyncSemaphore semaphore(1);
    // The test takes the only permit itself, so every thread started below has to queue instead of
    // passing straight through.
    semaphore.acquire();
    std::mutex orderMutex;
    QList<int> order;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 5; ++i) {
        waiters.emplace_back([&, i] {
            semaphore.acquire();
            {
                std::lock_guard lock(orderMutex);
                order.append(i);
            }
            semaphore.release();
        });
        // Start the next only once this one waits, so the arrival order is the index order.
        QTRY_COMPARE(semaphore.waiterCount(), i + 1);
    }
    // One release is enough for all five: each waiter hands the permit on when it is done, and the
    // last leaves the value at 1.
    semaphore.release();
    for (std::thread& waiter : waiters)
        waiter.join();
    QCOMPARE(order, (QList<int> {0, 1, 2, 3, 4}));
    QCOMPARE(semaphore.value(), 1);
    QCOMPARE(semaphore.waiterCount(), 0);
}

void TestParallelBatchRunner::semaphoreCountsPermits()
{
    AsyncSemaphore semaphore(2);
    semaphore.acquire();
    semaphore.acquire(); // both without waiting
    QCOMPARE(semaphore.value(), 0);
    semaphore.release();
    semaphore.release();
    semaphore.release(); // a release without a waiter adds a permit
    // The starting count is no ceiling: 2 permits, less 2 acquired, plus 3 released makes 3.
    QCOMPARE(semaphore.value(), 3);
}

// Eight workers are allowed, but a single file needs only one. The file reports two outputs, which
// shows that processedCount counts outputs and not files.
void TestParallelBatchRunner::oneFileRunsOneWorker()
{
    FakeEngine engine;
    engine.outputCountByName.insert(QStringLiteral("img0.jpg"), 2);
    ParallelBatchRunner runner(photos(1), plainValues(), 8, 8, {}, engine.render());
    QCOMPARE(runner.workerCount(), 1);
    const std::atomic_bool cancel {false};
    const Outcome outcome = runner.run(cancel);
    QCOMPARE(outcome.status, Status::completed);
    QVERIFY(!outcome.error);
    QCOMPARE(outcome.processedCount, 2);
    QCOMPARE(outcome.notices, (QList<ProcessingNotice> {FakeEngine::noticeFor(photos(1).first())}));
    QCOMPARE(engine.started(), photos(1));
}

void TestParallelBatchRunner::everyFileRendersOnceOffTheCallingThread()
{
    FakeEngine engine;
    // Keeps each render busy long enough for the workers to overlap.
    engine.sleepMilliseconds = 5;
    const QList<QUrl> urls = photos(10);
    ParallelBatchRunner runner(urls, plainValues(), 4, 4, {}, engine.render());
    QCOMPARE(runner.workerCount(), 4);
    const std::atomic_bool cancel {false};
    const Outcome outcome = runner.run(cancel);

    QCOMPARE(outcome.status, Status::completed);
    QCOMPARE(outcome.processedCount, 10);
    QList<QUrl> started = engine.started();
    // The size and the set are both needed: the size alone would miss one file rendered twice in
    // place of another, and the set alone would miss a file rendered twice on top of the rest.
    QCOMPARE(started.size(), 10);
    QCOMPARE(QSet<QUrl>(started.cbegin(), started.cend()), QSet<QUrl>(urls.cbegin(), urls.cend()));
    QCOMPARE(outcome.notices.size(), 10);
    QCOMPARE(noticeSources(outcome.notices), QSet<QUrl>(urls.cbegin(), urls.cend()));
    // Only an upper bound, because thread scheduling does not promise that all four workers are
    // ever rendering at the same moment.
    QVERIFY(engine.maxInFlight() <= 4);
    QVERIFY(!engine.threads().contains(std::this_thread::get_id()));
}

// Four workers share two permits, so the peak must be exactly 2. The permits keep it from going
// higher, and the 30 ms sleep gives two renders time to meet.
void TestParallelBatchRunner::heifFilesShareTheirPermits()
{
    FakeEngine engine;
    engine.sleepMilliseconds = 30;
    ParallelBatchRunner runner(photos(8, QStringLiteral("heif")), plainValues(), 4, 2, {}, engine.render());
    QCOMPARE(runner.workerCount(), 4);
    QCOMPARE(runner.heicPermits(), 2);
    const std::atomic_bool cancel {false};
    QCOMPARE(runner.run(cancel).processedCount, 8);
    QCOMPARE(engine.maxInFlight(), 2);
}

// The extension is matched without regard to case, and only heic and heif take a permit; hif runs
// as freely as jpg.
void TestParallelBatchRunner::throttledExtensions_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("throttled");
    QTest::newRow("heic") << "heic" << true;
    QTest::newRow("HEIC in capitals") << "HEIC" << true;
    QTest::newRow("Heif in mixed case") << "Heif" << true;
    QTest::newRow("hif is not throttled") << "hif" << false;
    QTest::newRow("jpg is not throttled") << "jpg" << false;
}

void TestParallelBatchRunner::throttledExtensions()
{
    QFETCH(QString, extension);
    QFETCH(bool, throttled);
    FakeEngine engine;
    engine.sleepMilliseconds = 50;
    // Three workers with one permit make the two cases distinct: throttled files go one at a time,
    // while others overlap during their 50 ms sleep.
    ParallelBatchRunner runner(photos(3, extension), plainValues(), 3, 1, {}, engine.render());
    const std::atomic_bool cancel {false};
    QCOMPARE(runner.run(cancel).processedCount, 3);
    if (throttled)
        QCOMPARE(engine.maxInFlight(), 1);
    else
        QVERIFY2(engine.maxInFlight() > 1, qPrintable(QString::number(engine.maxInFlight())));
}

void TestParallelBatchRunner::progressRisesOnlyWithOutputs()
{
    FakeEngine engine;
    engine.sleepMilliseconds = 2;
    // Eight outputs from eight files, of which five have any. If they finished in index order the
    // totals would be 1, 3, 4, 5, 8; other orders give other steps but the same end.
    const QList<int> outputCounts {1, 0, 2, 1, 0, 1, 0, 3};
    for (qsizetype i = 0; i < outputCounts.size(); ++i)
        engine.outputCountByName.insert(QStringLiteral("img%1.jpg").arg(i), outputCounts.at(i));
    std::mutex totalsMutex;
    QList<qint64> totals;
    ParallelBatchRunner runner(
        photos(int(outputCounts.size())), plainValues(), 3, 3,
        [&](qint64 total) {
            // Guards the list in whichever thread the progress callback arrives.
            std::lock_guard lock(totalsMutex);
            totals.append(total);
        },
        engine.render());
    const std::atomic_bool cancel {false};
    const Outcome outcome = runner.run(cancel);

    QCOMPARE(outcome.processedCount, 8);
    QCOMPARE(totals.size(), 5); // one call per file with outputs
    // Strictly rising totals rule out both a repeated value from a file without outputs and an
    // older total delivered after a newer one.
    for (qsizetype i = 1; i < totals.size(); ++i)
        QVERIFY2(totals.at(i) > totals.at(i - 1), "totals must strictly rise");
    QCOMPARE(totals.last(), 8);
}

// Six files go to three workers. Early files split the processors between the workers, and the
// last file gets them all: with 12 processors the first file renders with 4 threads and the last
// with 12.
void TestParallelBatchRunner::lastFilesGetTheIdleProcessors()
{
    QHash<QUrl, int> threadsByFile;
    std::mutex mutex;
    const auto render = [&](const QUrl& file, const BorderConfiguration&) {
        std::lock_guard lock(mutex);
        // The setting belongs to the thread that renders, so it has to be read inside the render
        // function. Asked from the test's thread it would say nothing about the workers.
        threadsByFile.insert(file, VipsRuntime::threadsPerImage());
        return ProcessingReport {};
    };
    const QList<QUrl> files = photos(6);
    ParallelBatchRunner runner(files, plainValues(), 3, 3, {}, render);
    const std::atomic_bool cancel {false};
    QCOMPARE(runner.run(cancel).status, Status::completed);

    // idealThreadCount() may be lower than the worker count. Integer division then gives 0, as in
    // 2 / 3, so the expected share is raised to at least 1.
    const int processors = std::max(1, QThread::idealThreadCount());
    QCOMPARE(threadsByFile.value(files.first()), std::max(1, processors / 3));
    QCOMPARE(threadsByFile.value(files.last()), processors);
    QCOMPARE(VipsRuntime::threadsPerImage(), 0); // this thread never rendered
}

void TestParallelBatchRunner::rendersGiveWayToTheInterface()
{
    // getpriority() can return -1 as a valid niceness, so only errno tells an error from a result,
    // and it must be cleared before the call.
    errno = 0;
    const int interfaceNiceness = getpriority(PRIO_PROCESS, 0);
    QCOMPARE(errno, 0);
    std::mutex mutex;
    QList<int> renderNiceness;
    const auto render = [&](const QUrl&, const BorderConfiguration&) {
        // Asked on the worker itself, since on Linux niceness belongs to each thread. A higher
        // number means a lower priority.
        const int niceness = getpriority(PRIO_PROCESS, 0);
        std::lock_guard lock(mutex);
        renderNiceness.append(niceness);
        return ProcessingReport {};
    };
    ParallelBatchRunner runner(photos(4), plainValues(), 2, 2, {}, render);
    const std::atomic_bool cancel {false};
    QCOMPARE(runner.run(cancel).status, Status::completed);

    QCOMPARE(renderNiceness.size(), 4);
    // A test run already niced that far has no room left below it.
    for (const int niceness : renderNiceness)
        QVERIFY2(niceness > interfaceNiceness || interfaceNiceness >= 10,
            qPrintable(QStringLiteral("render at %1, interface at %2").arg(niceness).arg(interfaceNiceness)));
    // The caller, here the interface's thread, keeps its place.
    QCOMPARE(getpriority(PRIO_PROCESS, 0), interfaceNiceness);
}

// A file's look depends only on the batch's values, its seed and the file's path. Another path or
// a seed one higher must give another look, and the choice of worker must not matter.
void TestParallelBatchRunner::randomLookFollowsSeedAndPath()
{
    BatchValues values = plainValues();
    values.randomizeBorders = true;
    values.randomSeed = 0x1234ABCD5678EF01ULL;
    values.baseAspectPreset = OutputAspectRatioPreset::portrait4x5;
    const QUrl a = photo(QStringLiteral("a.jpg"));
    const QUrl b = photo(QStringLiteral("b.jpg"));

    // The rule the preview uses, so the preview and the batch agree draw for draw.
    const BorderConfiguration expectedA = RandomBorderStyleFactory::randomizedBorderConfiguration(
        values.baseConfiguration, RandomBorderStyleFactory::perFileSeed(values.randomSeed, a.path()),
        values.baseAspectPreset, values.baseAspectMode);
    QCOMPARE(ParallelBatchRunner::configurationForFile(a, values, {}), expectedA);
    QVERIFY(ParallelBatchRunner::configurationForFile(b, values, {}) != expectedA);
    BatchValues reseeded = values;
    reseeded.randomSeed += 1;
    QVERIFY(ParallelBatchRunner::configurationForFile(a, reseeded, {}) != expectedA);

    // Two batches with the same seed give each file the same look, whichever worker takes it.
    for (int run = 0; run < 2; ++run) {
        FakeEngine engine;
        ParallelBatchRunner runner({a, b}, values, 2, 2, {}, engine.render());
        const std::atomic_bool cancel {false};
        QCOMPARE(runner.run(cancel).status, Status::completed);
        QCOMPARE(engine.configurationOf(a), expectedA);
        // The expected look for b comes from the same static function the test has already checked
        // against the factory for a.
        QCOMPARE(engine.configurationOf(b), ParallelBatchRunner::configurationForFile(b, values, {}));
    }
}

// The first photo whose random look has `rings` rings under `seed`, so a case can set a random ring
// count against the batch's own.
QUrl photoWithRandomRings(const BatchValues& values, qsizetype rings)
{
    // The search has no upper limit, so ask only for a ring count that random looks do produce.
    // For a given seed the same photo is found on each run.
    for (int i = 0;; ++i) {
        const QUrl file = photo(QStringLiteral("look%1.jpg").arg(i));
        const BorderConfiguration look = RandomBorderStyleFactory::randomizedBorderConfiguration(
            values.baseConfiguration, RandomBorderStyleFactory::perFileSeed(values.randomSeed, file.path()),
            values.baseAspectPreset, values.baseAspectMode);
        if (look.layers.size() == rings)
            return file;
    }
}

// The ring count of the file's final look decides, not the batch's: two rings take the pair at
// pairIndex, or no colour when the index names no pair, while one ring takes the single mode and
// ignores the index.
void TestParallelBatchRunner::smartColoursFollowTheFilesOwnRings_data()
{
    QTest::addColumn<int>("batchRings");
    QTest::addColumn<bool>("randomize");
    QTest::addColumn<int>("fileRings"); // the random look's; the batch's without random looks
    QTest::addColumn<long long>("pairIndex");
    QTest::addColumn<QString>("expected"); // "pair", "single" or "none"

    QTest::newRow("pair 1 on two rings") << 2 << false << 2 << 1LL << "pair";
    QTest::newRow("pair 26 on two rings") << 2 << false << 2 << 26LL << "pair";
    QTest::newRow("index 27 on two rings colours nothing") << 2 << false << 2 << 27LL << "none";
    QTest::newRow("a negative index on two rings colours nothing") << 2 << false << 2 << -1LL << "none";
    QTest::newRow("index 27 on one ring keeps the single mode") << 1 << false << 1 << 27LL << "single";
    QTest::newRow("random look with two rings on a one-ring batch takes the pair")
        << 1 << true << 2 << 3LL << "pair";
    QTest::newRow("random look with one ring on a two-ring batch takes the single mode")
        << 2 << true << 1 << 3LL << "single";
    QTest::newRow("index 27 on a random look with two rings colours nothing")
        << 1 << true << 2 << 27LL << "none";
}

void TestParallelBatchRunner::smartColoursFollowTheFilesOwnRings()
{
    QFETCH(int, batchRings);
    QFETCH(bool, randomize);
    QFETCH(int, fileRings);
    QFETCH(long long, pairIndex);
    QFETCH(QString, expected);

    BatchValues values;
    // The widths differ, 20 and 21 pixels, so the batch's two rings are not identical layers.
    for (int i = 0; i < batchRings; ++i)
        values.baseConfiguration.layers.append(
            BorderLayer {WidthSpec::pixel(20 + i), Qt::white, QStringLiteral("#FFFFFF")});
    values.randomizeBorders = randomize;
    values.randomSeed = 0x5EED5EED5EED5EEDULL;
    values.smartColorFeatureEnabled = true;
    values.smartColorPairIndex = pairIndex;
    values.smartColorMode = SmartColorMode::intense;
    values.smartColorTarget = SmartColorTarget::both;
    // The values must be complete before this search, because the look it tests depends on the
    // seed and the base configuration.
    const QUrl file = randomize ? photoWithRandomRings(values, fileRings) : photo(QStringLiteral("a.jpg"));

    // Seven colours told apart easily; none is a colour a random look or the batch paints.
    const ColorExtractor::Result colours {QColor(200, 0, 1), QColor(0, 200, 1), QColor(250, 250, 251),
        QColor(5, 5, 6), QColor(0, 0, 201), QColor(100, 100, 101), QColor(200, 0, 201)};
    const auto extract = [&](const QUrl&) -> std::optional<ColorExtractor::Result> { return colours; };
    // An empty extractor leaves smart colours out even though the feature is on, which gives the
    // baseline to compare with.
    const BorderConfiguration uncoloured = ParallelBatchRunner::configurationForFile(file, values, {});
    // Confirms that the file really has the ring count its row names; otherwise the colour check
    // would test another case.
    QCOMPARE(uncoloured.layers.size(), fileRings);
    const BorderConfiguration result = ParallelBatchRunner::configurationForFile(file, values, extract);

    // Starts from the uncoloured look, which is kept as it is for the "none" rows, so a file
    // coloured on just one ring would fail too.
    QList<QColor> expectedColours;
    for (const BorderLayer& layer : uncoloured.layers)
        expectedColours.append(layer.color);
    if (expected == QLatin1String("pair")) {
        // Dereferenced without a test because the "pair" rows use only the indexes 1, 3 and 26,
        // which do name pairs. The first ring takes the primary colour and the second the
        // secondary.
        const SmartColorPair pair = *SmartColorPair::atIndex(pairIndex);
        expectedColours
            = {*extractedColor(colours, pair.primaryMode), *extractedColor(colours, pair.secondaryMode)};
    } else if (expected == QLatin1String("single")) {
        // Replaces each entry but keeps the length, so the ring count is still compared.
        expectedColours.fill(colours.intense);
    }
    QList<QColor> colors;
    for (const BorderLayer& layer : result.layers)
        colors.append(layer.color);
    QCOMPARE(colors, expectedColours);
}

void TestParallelBatchRunner::failingFileFailsTheBatchButKeepsWhatWasWritten_data()
{
    QTest::addColumn<int>("workers");
    QTest::newRow("one worker") << 1;
    QTest::newRow("three workers, the others still rendering") << 3;
}

void TestParallelBatchRunner::failingFileFailsTheBatchButKeepsWhatWasWritten()
{
    QFETCH(int, workers);
    FakeEngine engine;
    // With three workers, img2 fails at once while img0 and img1 are still in their 60 ms sleep,
    // so their results come in after the failure and must still be counted.
    engine.sleepMilliseconds = 60;
    engine.failingNames.insert(QStringLiteral("img2.jpg"));
    const QList<QUrl> urls = photos(5);
    ParallelBatchRunner runner(urls, plainValues(), workers, workers, {}, engine.render());
    const std::atomic_bool cancel {false};
    const Outcome outcome = runner.run(cancel);

    QCOMPARE(outcome.status, Status::failed);
    QCOMPARE(errorFileName(outcome.error), QStringLiteral("img2.jpg"));
    // Whatever reached the disk is reported, also the files that finished after the failure.
    const QList<QUrl> written = engine.written();
    QVERIFY(!written.contains(urls.at(2)));
    // Holds because each file here has the default single output.
    QCOMPARE(outcome.processedCount, written.size());
    QCOMPARE(noticeSources(outcome.notices), QSet<QUrl>(written.cbegin(), written.cend()));
    QVERIFY(written.contains(urls.at(0)));
    QVERIFY(written.contains(urls.at(1)));
    // The failure stops the batch: the last file is never started.
    QVERIFY(!engine.started().contains(urls.at(4)));
    // Only a single worker has a fixed order: img0 and img1 are written, img2 fails, and nothing
    // follows.
    if (workers == 1)
        QCOMPARE(engine.started(), urls.mid(0, 3));
}

// Three workers share one permit, and the first render is held at the gate so that the other two
// are surely queued when the cancel comes.
void TestParallelBatchRunner::cancelWhileWaitingForHEIFRendersNothingMore()
{
    FakeEngine engine;
    engine.holdFirstRender = true;
    const QList<QUrl> urls = photos(3, QStringLiteral("heic"));
    ParallelBatchRunner runner(urls, plainValues(), 3, 1, {}, engine.render());
    std::atomic_bool cancel {false};
    Outcome outcome;
    std::thread batch([&] { outcome = runner.run(cancel); });

    // One file in the engine, the two other workers waiting for its permit.
    QTRY_COMPARE(engine.inFlight(), 1);
    QTRY_COMPARE(runner.heicWaiterCount(), 2);
    // The flag must be set before the gate opens. The other way round, the held render could
    // finish and pass its permit to a waiter that does not yet see the cancel and starts a second
    // render.
    cancel = true;
    engine.openGate();
    // The outcome is written by the batch thread, so it may be read only after this join.
    batch.join();

    QCOMPARE(engine.started().size(), 1);
    QCOMPARE(outcome.status, Status::cancelled);
    QVERIFY(!outcome.error);
    // The file that was in the engine when Stop came is on disk and is reported.
    QCOMPARE(outcome.processedCount, 1);
    QCOMPARE(outcome.notices, (QList<ProcessingNotice> {FakeEngine::noticeFor(engine.started().first())}));
    // The waiting workers were woken and left the queue; otherwise run() could not have returned.
    QCOMPARE(runner.heicWaiterCount(), 0);
}

// The flag is already set when run() begins, so no file reaches the engine and the outcome is
// cancelled, not completed with nothing done.
void TestParallelBatchRunner::cancelBeforeStartRendersNothing()
{
    FakeEngine engine;
    ParallelBatchRunner runner(photos(4), plainValues(), 2, 2, {}, engine.render());
    const std::atomic_bool cancel {true};
    const Outcome outcome = runner.run(cancel);
    QCOMPARE(outcome.status, Status::cancelled);
    QCOMPARE(outcome.processedCount, 0);
    QVERIFY(engine.started().isEmpty());
}

// Each row lists the expected paths in order, the file first and then the folder, if there is one.
// A bookmark that is an absolute path replaces the source's own path; a relative one is passed
// over in favour of it.
void TestParallelBatchRunner::accessOpensSourceAndDestination_data()
{
    QTest::addColumn<std::optional<QByteArray>>("sourceBookmark");
    QTest::addColumn<std::optional<QByteArray>>("folderBookmark");
    QTest::addColumn<std::optional<QUrl>>("outputDirectory");
    QTest::addColumn<bool>("writesIntoSourceFolder");
    QTest::addColumn<QStringList>("expected");
    const std::optional<QByteArray> none;
    const std::optional<QUrl> noFolder;
    QTest::newRow("beside the source: the file and its folder")
        << none << none << noFolder << true << QStringList {"/photos/a.jpg", "/photos"};
    QTest::newRow("custom folder: never the source folder")
        << none << none << std::optional<QUrl>(QUrl::fromLocalFile("/out")) << false
        << QStringList {"/photos/a.jpg", "/out"};
    QTest::newRow("bookmarks are absolute paths")
        << std::optional<QByteArray>("/moved/a.jpg") << std::optional<QByteArray>("/moved") << noFolder
        << true << QStringList {"/moved/a.jpg", "/moved"};
    QTest::newRow("a bookmark that does not resolve falls back")
        << std::optional<QByteArray>("relative/a.jpg") << std::optional<QByteArray>() << noFolder << true
        << QStringList {"/photos/a.jpg", "/photos"};
    QTest::newRow("neither folder: only the file")
        << none << none << noFolder << false << QStringList {"/photos/a.jpg"};
}

void TestParallelBatchRunner::accessOpensSourceAndDestination()
{
    QFETCH(std::optional<QByteArray>, sourceBookmark);
    QFETCH(std::optional<QByteArray>, folderBookmark);
    QFETCH(std::optional<QUrl>, outputDirectory);
    QFETCH(bool, writesIntoSourceFolder);
    QFETCH(QStringList, expected);
    // The extra "." checks that paths are cleaned: /photos/./a.jpg must come out as /photos/a.jpg.
    const QUrl source = QUrl::fromLocalFile(QStringLiteral("/photos/./a.jpg"));
    const SecurityScopedAccess access(
        source, sourceBookmark, folderBookmark, outputDirectory, writesIntoSourceFolder);
    QStringList paths;
    for (const QUrl& url : access.accessedURLs())
        paths.append(url.path());
    QCOMPARE(paths, expected);
}

// No progress callback or render function is passed, so the runner uses its defaults and real
// images are decoded and written.
void TestParallelBatchRunner::realEngineWritesEachFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The outputs get a folder of their own, so the count at the end does not include the two
    // source images.
    const QString outputs = folder.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(outputs));
    const QList<QUrl> urls {QUrl::fromLocalFile(ImageFixtures::jpeg(folder.path(), "a.jpg", 120, 80)),
        QUrl::fromLocalFile(ImageFixtures::jpeg(folder.path(), "b.jpg", 80, 120))};
    BatchValues values = plainValues();
    values.baseConfiguration.outputDirectory = QUrl::fromLocalFile(outputs);
    ParallelBatchRunner runner(urls, values, 2, 2);
    const std::atomic_bool cancel {false};
    const Outcome outcome = runner.run(cancel);
    QCOMPARE(outcome.status, Status::completed);
    QCOMPARE(outcome.processedCount, 2);
    QCOMPARE(QDir(outputs).entryList(QDir::Files).size(), 2);
}

// Runs the tests with a core application only, so no display is needed. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestParallelBatchRunner)
#include "TestParallelBatchRunner.moc"
