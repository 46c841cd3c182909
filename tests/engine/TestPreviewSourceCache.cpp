/*
 * Drives the shared cache with loaders that make small pictures, whose width tells which loader
 * ran. The tests use one key for a real temporary file, and the cache is emptied before each of
 * them. They cover two overlapping callers, a loader that throws, and a file that does not exist.
 */
#include "PreviewSourceCache.h"
#include "VipsRuntime.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

// The kept reduced decodes: one decode per file and size, also for callers that come at once.
class TestPreviewSourceCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void callerDuringALoadWaitsForItsPicture();
    void failedLoadReachesItsCallerAndLeavesNothingBehind();
    void unknownFileIsLoadedEveryTime();

private:
    static EngineImage picture(int width);
    QTemporaryDir m_folder;
    PreviewSourceCache::Key m_key;
};

// The file is written and closed before the key is made from it. Its bytes need not be a JPEG, as
// the loaders here do not read them.
void TestPreviewSourceCache::initTestCase()
{
    QVERIFY(VipsRuntime::ensureStarted());
    const QString path = m_folder.filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("bytes that identify the file");
    file.close();
    m_key = PreviewSourceCache::Key::forFile(path, 460, false);
}

// Qt Test runs this before each test function. Without it, a picture kept under m_key by one test
// would answer the next.
void TestPreviewSourceCache::init()
{
    PreviewSourceCache::shared().clear();
}

EngineImage TestPreviewSourceCache::picture(int width)
{
    EngineImage image;
    image.pixels = vips::VImage::black(width, 4, vips::VImage::option()->set("bands", 3)).copy_memory();
    return image;
}

void TestPreviewSourceCache::callerDuringALoadWaitsForItsPicture()
{
    PreviewSourceCache& cache = PreviewSourceCache::shared();
    std::atomic<int> loads {0};
    // firstStarted tells that the first loader is running; firstMayEnd then holds it there, so the
    // overlap does not depend on timing.
    std::promise<void> firstStarted;
    std::promise<void> firstMayEnd;
    std::shared_future<void> mayEnd = firstMayEnd.get_future().share();
    auto first = std::async(std::launch::async, [&] {
        return cache.findOrLoad(m_key, [&] {
            ++loads;
            firstStarted.set_value();
            mayEnd.wait();
            return picture(40);
        });
    });
    // Without this wait the second caller could come first and become the one that loads.
    firstStarted.get_future().wait();
    auto second = std::async(std::launch::async, [&] {
        return cache.findOrLoad(m_key, [&] {
            ++loads;
            return picture(30);
        });
    });
    // Time for the second caller to arrive while the first still decodes; one that decodes on its
    // own ends meanwhile with its own picture, one that waits cannot end yet.
    second.wait_for(std::chrono::milliseconds(100));
    // Must precede first.get(), which would otherwise block forever on the held loader.
    firstMayEnd.set_value();
    QCOMPARE(first.get().width(), 40);
    QCOMPARE(second.get().width(), 40);
    QCOMPARE(loads.load(), 1);
}

void TestPreviewSourceCache::failedLoadReachesItsCallerAndLeavesNothingBehind()
{
    PreviewSourceCache& cache = PreviewSourceCache::shared();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
        cache.findOrLoad(m_key, []() -> EngineImage { throw std::runtime_error("unreadable"); }));
    QVERIFY(!cache.find(m_key));
    // The next caller decodes for itself instead of waiting for the failed one.
    QCOMPARE(cache.findOrLoad(m_key, [] { return picture(20); }).width(), 20);
    // Still 20 wide: the successful load was kept, so the loader for 10 does not run.
    QCOMPARE(cache.findOrLoad(m_key, [] { return picture(10); }).width(), 20);
}

void TestPreviewSourceCache::unknownFileIsLoadedEveryTime()
{
    PreviewSourceCache& cache = PreviewSourceCache::shared();
    // Nothing creates gone.jpg, so both rounds must load and neither may leave a picture.
    const PreviewSourceCache::Key missing
        = PreviewSourceCache::Key::forFile(m_folder.filePath(QStringLiteral("gone.jpg")), 460, false);
    int loads = 0;
    for (int i = 0; i < 2; ++i)
        cache.findOrLoad(missing, [&] {
            ++loads;
            return picture(8);
        });
    QCOMPARE(loads, 2);
    QVERIFY(!cache.find(missing));
}

QTEST_GUILESS_MAIN(TestPreviewSourceCache)
#include "TestPreviewSourceCache.moc"
