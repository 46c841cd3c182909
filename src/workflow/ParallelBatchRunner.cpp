#include "ParallelBatchRunner.h"

#include "BatchConcurrency.h"
#include "BorderProcessor.h"
#include "RandomBorderStyleFactory.h"
#include "SecurityScopedAccess.h"
#include "SmartColorApplication.h"
#include "SmartColorPair.h"
#include "TaskPriority.h"
#include "VipsRuntime.h"

#include <QThread>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Gives a HEIF permit back however the render ends, so a failing file never starves the others.
class HEICPermit
{
public:
    explicit HEICPermit(AsyncSemaphore& semaphore)
        : m_semaphore(semaphore)
    {
        m_semaphore.acquire();
    }
    ~HEICPermit() { m_semaphore.release(); }
    HEICPermit(const HEICPermit&) = delete;
    HEICPermit& operator=(const HEICPermit&) = delete;

private:
    AsyncSemaphore& m_semaphore;
};

// Gives the thread libvips' own thread count back once its worker loop ends, also when the loop ran
// on the batch's own thread.
class ThreadsPerImageReset
{
public:
    ThreadsPerImageReset() = default;
    ~ThreadsPerImageReset() { VipsRuntime::setThreadsPerImage(0); }
    ThreadsPerImageReset(const ThreadsPerImageReset&) = delete;
    ThreadsPerImageReset& operator=(const ThreadsPerImageReset&) = delete;
};

std::optional<QByteArray> bookmark(const QHash<QString, QByteArray>& bookmarks, const QString& path)
{
    const auto found = bookmarks.constFind(path);
    if (found == bookmarks.cend())
        return std::nullopt;
    return *found;
}

} // namespace

ParallelBatchRunner::RenderFunction ParallelBatchRunner::defaultRender()
{
    return [](const QUrl& file, const BorderConfiguration& configuration) {
        return BorderProcessor().processDetailed({file}, configuration);
    };
}

ParallelBatchRunner::ColorExtraction ParallelBatchRunner::defaultColorExtraction()
{
    return [](const QUrl& file) { return ColorExtractor::extract(file); };
}

ParallelBatchRunner::ParallelBatchRunner(QList<QUrl> urls, BatchValues values, int maxParallelTasks,
    int maxParallelHEICTasks, ProgressCounter::Callback onProgress, RenderFunction render,
    ColorExtraction extractColors)
    : m_urls(std::move(urls))
    , m_values(std::move(values))
    , m_workerCount(std::max(1, static_cast<int>(std::min<qsizetype>(m_urls.size(), maxParallelTasks))))
    , m_heicPermits(std::max(1, std::min(m_workerCount, maxParallelHEICTasks)))
    , m_processorCount(std::max(1, QThread::idealThreadCount()))
    , m_render(std::move(render))
    , m_extractColors(std::move(extractColors))
    , m_queue(m_urls)
    , m_heicSemaphore(m_heicPermits)
    , m_progress(std::move(onProgress))
{
}

ParallelBatchRunner::Outcome ParallelBatchRunner::run(const std::atomic_bool& cancelRequested)
{
    m_cancelRequested = &cancelRequested;
    if (m_urls.isEmpty())
        return {};

    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(m_workerCount));
    for (int i = 0; i < m_workerCount; ++i) {
        try {
            workers.emplace_back([this] { runWorker(); });
        } catch (const std::system_error&) {
            // Out of threads: the workers already started share the queue among themselves.
            break;
        }
    }
    if (workers.empty())
        runWorker(); // still off the main thread: run() is called from the batch's own thread
    for (std::thread& worker : workers)
        worker.join();
    return std::move(m_outcome);
}

bool ParallelBatchRunner::shouldStop() const
{
    return m_failed.load() || m_cancelRequested->load();
}

void ParallelBatchRunner::runWorker()
{
    const ThreadsPerImageReset threadsReset;
    // Also when run() falls back to its own thread: that is the batch's, and runs nothing else.
    yieldProcessorsToInterface();
    WorkerResult result;
    try {
        qsizetype filesLeft = 0;
        while (const std::optional<QUrl> file = m_queue.next(&filesLeft)) {
            if (shouldStop())
                throw Stopped {};
            // Decided as the file starts: a render already running keeps the threads it began with.
            VipsRuntime::setThreadsPerImage(vipsThreadsPerRender(m_processorCount, m_workerCount, filesLeft));
            ProcessingReport report;
            if (usesHEICDecoder(*file)) {
                const HEICPermit permit(m_heicSemaphore);
                // The wait for a turn may have outlasted a Stop: rendering now would still write the
                // file and replace or trash its original after the user asked for no more.
                if (shouldStop())
                    throw Stopped {};
                report = renderFile(*file);
            } else {
                report = renderFile(*file);
            }
            // A written file counts even when the batch stops meanwhile: its output and what became
            // of its original are on disk, so the caller must hear about them.
            result.processedCount += report.outputs.size();
            result.notices.append(report.notices);
            m_progress.add(report.outputs.size());
            if (shouldStop())
                throw Stopped {};
        }
    } catch (const Stopped&) {
        finishWorker(std::move(result), {}, true);
        return;
    } catch (...) {
        finishWorker(std::move(result), std::current_exception(), false);
        return;
    }
    finishWorker(std::move(result), {}, false);
}

ProcessingReport ParallelBatchRunner::renderFile(const QUrl& file)
{
    const BorderConfiguration configuration = configurationForFile(file, m_values, m_extractColors);
    const QUrl source = file.adjusted(QUrl::NormalizePathSegments);
    const QUrl folder = source.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
    return withSecurityScopedProcessingAccess(source, bookmark(m_values.sourceBookmarks, source.path()),
        bookmark(m_values.directoryBookmarks, folder.path()), configuration.outputDirectory,
        !configuration.outputDirectory.has_value(), [&] { return m_render(source, configuration); });
}

void ParallelBatchRunner::finishWorker(WorkerResult result, std::exception_ptr error, bool stopped)
{
    std::lock_guard lock(m_outcomeMutex);
    m_outcome.processedCount += result.processedCount;
    m_outcome.notices.append(result.notices);
    if (m_ended || (!error && !stopped))
        return;
    // The first worker to end early decides how the batch ends; the others only stop because of it.
    m_ended = true;
    if (error) {
        m_outcome.status = Status::failed;
        m_outcome.error = error;
        // Set only now, under the lock, so a worker that stops because of it cannot end first and
        // turn the failure into a cancellation.
        m_failed = true;
    } else {
        m_outcome.status = Status::cancelled;
    }
}

BorderConfiguration ParallelBatchRunner::configurationForFile(
    const QUrl& file, const BatchValues& values, const ColorExtraction& extractColors)
{
    // Seeded by the path as queued, not standardized: the preview seeds the same way, so a file
    // looks the same there and in the batch.
    BorderConfiguration configuration = values.randomizeBorders
        ? RandomBorderStyleFactory::randomLookForFile(values.baseConfiguration, values.randomSeed,
            file.path(), {values.baseAspectPreset, values.baseAspectMode, values.aspectChosenByUser})
        : values.baseConfiguration;
    if (!values.smartColorFeatureEnabled)
        return configuration;

    // Read the thumbnail once at most: the pair and the single mode would read the same colours.
    std::optional<std::optional<ColorExtractor::Result>> extracted;
    const auto colors = [&]() -> const std::optional<ColorExtractor::Result>& {
        if (!extracted)
            extracted.emplace(extractColors ? extractColors(file) : std::nullopt);
        return *extracted;
    };

    // A pair colours the two rings this file gets, so a random look's ring count decides. An index
    // the table does not hold colours nothing: falling back to the single mode would paint a look
    // the user never chose.
    if (values.smartColorPairIndex != 0 && configuration.layers.size() >= 2) {
        const std::optional<SmartColorPair> pair = SmartColorPair::atIndex(values.smartColorPairIndex);
        if (!pair)
            return configuration;
        if (const std::optional<ColorExtractor::Result>& result = colors()) {
            if (const std::optional<QColor> color = extractedColor(*result, pair->primaryMode))
                configuration = applySmartColor(configuration, *color, SmartColorTarget::primary);
            if (const std::optional<QColor> color = extractedColor(*result, pair->secondaryMode))
                configuration = applySmartColor(configuration, *color, SmartColorTarget::secondary);
            return configuration;
        }
    }
    if (values.smartColorMode != SmartColorMode::none) {
        if (const std::optional<ColorExtractor::Result>& result = colors()) {
            if (const std::optional<QColor> color = extractedColor(*result, values.smartColorMode))
                configuration = applySmartColor(configuration, *color, values.smartColorTarget);
        }
    }
    return configuration;
}
