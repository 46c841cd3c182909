#pragma once
// The model's Quick Look: the application's one preview window.

#include "BorderWorkflowModel.h"

BorderWorkflowModel::QuickLookPresenter quickLookWindowPresenter();
