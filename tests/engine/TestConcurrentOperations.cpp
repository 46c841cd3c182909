#include "VipsRuntime.h"

#include <QTest>

#include <atomic>
#include <thread>
#include <vector>
#include <vips/vips8>

// libvips operations made and finished on many threads at once, as a batch's workers and the
// preview's renders do: the process must survive it and every result must be whole.
class TestConcurrentOperations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(VipsRuntime::ensureStarted());
        // Every operation is made and freed anew instead of found in the cache.
        vips_cache_set_max(0);
    }

    void resizesOnEightThreadsAtOnce();
};

void TestConcurrentOperations::resizesOnEightThreadsAtOnce()
{
    constexpr int threadCount = 8;
    constexpr int resizesPerThread = 1000;
    std::atomic<int> whole {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&whole] {
            const vips::VImage photo = vips::VImage::black(64, 48, vips::VImage::option()->set("bands", 3))
                                           .cast(VIPS_FORMAT_UCHAR);
            for (int i = 0; i < resizesPerThread; ++i) {
                const double scale = 0.37 + 0.001 * (i % 50);
                try {
                    const vips::VImage small
                        = photo.resize(scale, vips::VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3));
                    size_t bytes = 0;
                    void* pixels = small.write_to_memory(&bytes);
                    g_free(pixels);
                    if (bytes == size_t(small.width()) * size_t(small.height()) * 3)
                        ++whole;
                } catch (const vips::VError&) {
                }
            }
            vips_thread_shutdown();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(whole.load(), threadCount * resizesPerThread);
}

QTEST_GUILESS_MAIN(TestConcurrentOperations)
#include "TestConcurrentOperations.moc"
