#pragma once
// Renders the files of one batch with a pool of worker threads that share a queue of files, a
// semaphore that limits how many HEIF files are decoded at once, and a progress counter. Every input
// is taken by value; the workers touch nothing of the model.

#include "AsyncSemaphore.h"
#include "BatchValues.h"
#include "BorderConfiguration.h"
#include "ColorExtractor.h"
#include "OutputAspectRatioPreset.h"
#include "ProcessingNotice.h"
#include "ProgressCounter.h"
#include "SmartColorMode.h"
#include "SmartColorTarget.h"
#include "URLWorkQueue.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>

class ParallelBatchRunner
{
public:
    // One file with its own configuration in, its report out; throws ProcessorError. Called on the
    // worker threads, several at once.
    using RenderFunction = std::function<ProcessingReport(const QUrl& file, const BorderConfiguration&)>;
    // The file's colours for smart frames, or none when it cannot be read. Called on the worker threads.
    using ColorExtraction = std::function<std::optional<ColorExtractor::Result>(const QUrl& file)>;

    enum class Status {
        completed,
        failed, // a file could not be rendered: see error
        cancelled, // stopped on request
    };

    // What the batch wrote. A failed or cancelled batch still counts every file that was written
    // (also one that finished after the stop), so the caller can add them to its totals and show
    // their notices next to the error.
    struct Outcome
    {
        Status status = Status::completed;
        std::exception_ptr error; // the first error of a failed batch, as the render threw it
        qint64 processedCount = 0; // output files written
        QList<ProcessingNotice> notices; // per worker in the order the workers ended, each in its order
    };

    // The engine's processDetailed on the one file.
    static RenderFunction defaultRender();
    static ColorExtraction defaultColorExtraction();

    // Runs max(1, min(files, maxParallelTasks)) workers; at most max(1, min(workers,
    // maxParallelHEICTasks)) HEIF files are in the engine at once. onProgress gets the rising total of
    // written outputs, from the worker threads, one call at a time.
    ParallelBatchRunner(QList<QUrl> urls, BatchValues values, int maxParallelTasks, int maxParallelHEICTasks,
        ProgressCounter::Callback onProgress = {}, RenderFunction render = defaultRender(),
        ColorExtraction extractColors = defaultColorExtraction());
    ParallelBatchRunner(const ParallelBatchRunner&) = delete;
    ParallelBatchRunner& operator=(const ParallelBatchRunner&) = delete;

    // Blocks until every worker has ended; call it once, from the batch's background thread. Once
    // cancelRequested turns true no further file is started: files already in the engine finish.
    Outcome run(const std::atomic_bool& cancelRequested);

    int workerCount() const { return m_workerCount; }
    int heicPermits() const { return m_heicPermits; }
    // Workers waiting for their turn at a HEIF file right now.
    int heicWaiterCount() const { return m_heicSemaphore.waiterCount(); }

    // The configuration a file is rendered with: the batch's, or its random look seeded by the file's
    // path, with the frames coloured from the file's own colours when smart colours are on.
    static BorderConfiguration configurationForFile(
        const QUrl& file, const BatchValues& values, const ColorExtraction& extractColors);

private:
    struct WorkerResult
    {
        qint64 processedCount = 0;
        QList<ProcessingNotice> notices;
    };
    struct Stopped
    {
    };

    void runWorker();
    bool shouldStop() const;
    ProcessingReport renderFile(const QUrl& file);
    void finishWorker(WorkerResult result, std::exception_ptr error, bool stopped);

    const QList<QUrl> m_urls;
    const BatchValues m_values;
    const int m_workerCount;
    const int m_heicPermits;
    const int m_processorCount;
    const RenderFunction m_render;
    const ColorExtraction m_extractColors;

    URLWorkQueue m_queue;
    AsyncSemaphore m_heicSemaphore;
    ProgressCounter m_progress;

    const std::atomic_bool* m_cancelRequested = nullptr;
    std::atomic_bool m_failed {false};

    std::mutex m_outcomeMutex;
    Outcome m_outcome;
    bool m_ended = false; // the first worker's end reason is the batch's
};
