#pragma once
// What the batch workers read of a batch's frozen settings: the one place that maps the model's
// snapshot onto the runner's values, so a batch and anyone checking what a batch writes agree.

#include "BorderWorkflowModel.h"
#include "ParallelBatchRunner.h"

ParallelBatchRunner::BatchValues batchValues(const BorderWorkflowModel::ProcessingBatchSnapshot& snapshot);
