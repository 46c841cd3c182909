#pragma once
// The model's open panels as file dialogs: window-modal on the panel's window (else the active
// window), application-modal when there is neither. While the dialog is up its host window moves
// sideways as far as needed to keep the dialog on screen, and glides back once it has closed.

#include "BorderWorkflowModel.h"

BorderWorkflowModel::OpenPanelRunner fileDialogOpenPanelRunner();
