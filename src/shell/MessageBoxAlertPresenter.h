#pragma once
// The model's alerts as message boxes. Until the panel exists they are application-modal.

#include "BorderWorkflowModel.h"

BorderWorkflowModel::AlertPresenter messageBoxAlertPresenter();
