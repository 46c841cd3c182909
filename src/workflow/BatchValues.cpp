/*
 * Copies a model's batch snapshot field by field into the value the batch runner takes, without
 * checking or converting anything itself.
 */
#include "BatchValues.h"

// A setting added to both types must be copied here as well; otherwise the runner's value keeps
// whatever its construction gave that field.
ParallelBatchRunner::BatchValues batchValues(const BorderWorkflowModel::ProcessingBatchSnapshot& snapshot)
{
    ParallelBatchRunner::BatchValues values;
    values.baseConfiguration = snapshot.baseConfiguration;
    values.randomizeBorders = snapshot.randomizeBorders;
    values.randomSeed = snapshot.randomSeed;
    values.baseAspectPreset = snapshot.baseAspectPreset;
    values.baseAspectMode = snapshot.baseAspectMode;
    values.aspectChosenByUser = snapshot.aspectChosenByUser;
    values.smartColorFeatureEnabled = snapshot.smartColorFeatureEnabled;
    values.smartColorMode = snapshot.smartColorMode;
    values.smartColorTarget = snapshot.smartColorTarget;
    values.smartColorPairIndex = snapshot.smartColorPairIndex;
    values.sourceBookmarks = snapshot.sourceBookmarks;
    values.directoryBookmarks = snapshot.directoryBookmarks;
    return values;
}
