#pragma once
// The model's alerts as message boxes: window-modal on the panel's window while it is shown,
// otherwise application-modal and above every other window of the application.

#include "BorderWorkflowModel.h"

BorderWorkflowModel::AlertPresenter messageBoxAlertPresenter();
