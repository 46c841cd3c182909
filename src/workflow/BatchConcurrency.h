#pragma once
// How many files of a batch are rendered at once, and how many of them may be HEIF files, whose
// decoder needs far more memory than the others. Pure; any thread.

#include "BorderConfiguration.h"

#include <QList>
#include <QUrl>

struct BatchConcurrency
{
    int maxParallelTasks = 4;
    int maxParallelHEICTasks = 4;

    friend bool operator==(const BatchConcurrency&, const BatchConcurrency&) = default;
};

// activeProcessorCount is what the machine offers (QThread::idealThreadCount()). Random looks,
// shadows and shaped corners make every render heavier, so such a batch runs fewer at once.
BatchConcurrency suggestedConcurrencyLimits(int activeProcessorCount, const QList<QUrl>& urls,
    const BorderConfiguration& configuration, bool randomizeBorders);

// The libvips threads one render of a batch may use, so that the renders that can still run at once
// share the processors between them: while at least as many files wait as there are workers, each
// render gets an equal share of the processors (at least one thread); the last files of the batch,
// fewer than the workers, share them among fewer renders and so get more threads each. filesLeft
// counts the files not started yet, the one about to start included.
int vipsThreadsPerRender(int processorCount, int workerCount, qsizetype filesLeft);

// True for the extensions heic and heif in any case; hif is not throttled.
bool usesHEICDecoder(const QUrl& url);
