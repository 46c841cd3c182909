#pragma once
// The model's share menu: the desktop's share menu for the copy, opened under the anchor the tray
// controller gives.

#include "BorderWorkflowModel.h"

BorderWorkflowModel::SharePickerPresenter shareMenuPresenter();
