/*
 * Pure arithmetic on processor and file counts: one function sets the limits for a whole batch,
 * another divides the processors among the renders still possible.
 */
#include "BatchConcurrency.h"

#include <QFileInfo>

#include <algorithm>

bool usesHEICDecoder(const QUrl& url)
{
    const QString extension = QFileInfo(url.path()).suffix().toLower();
    return extension == QLatin1String("heic") || extension == QLatin1String("heif");
}

int vipsThreadsPerRender(int processorCount, int workerCount, qsizetype filesLeft)
{
    // With 16 processors and 4 workers, 10 files left give 4 renders of 4 threads, and 2 files
    // left give 2 renders of 8. The lower bound of 1 also prevents a division by zero.
    const qsizetype renders = std::clamp<qsizetype>(filesLeft, 1, std::max(1, workerCount));
    return std::max(1, static_cast<int>(processorCount / renders));
}

BatchConcurrency suggestedConcurrencyLimits(int activeProcessorCount, const QList<QUrl>& urls,
    const BorderConfiguration& configuration, bool randomizeBorders)
{
    const bool heavy = randomizeBorders || configuration.shadowEnabled || configuration.roundedCornersEnabled
        || configuration.beveledCornersEnabled;
    // Two processors stay free for the interface and the system.
    const int maxParallelTasks = std::clamp(activeProcessorCount - 2, 4, heavy ? 12 : 16);

    const qsizetype heicCount = std::count_if(urls.cbegin(), urls.cend(), usesHEICDecoder);
    int maxParallelHEICTasks = maxParallelTasks;
    // Of 5 files, 3 HEIF make a majority (6 > 5) and allow 2; exactly half, 2 of 4, still allows 3
    // unless the batch is heavy.
    if (heicCount > 0)
        maxParallelHEICTasks = (heicCount * 2 > urls.size() || heavy) ? 2 : 3;
    return {maxParallelTasks, maxParallelHEICTasks};
}
