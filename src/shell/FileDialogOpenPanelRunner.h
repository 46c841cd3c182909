#pragma once
// The model's open panels as file dialogs: window-modal on the panel's window (else the active
// window), application-modal when there is neither. While the dialog is up its host window moves
// sideways as far as needed to keep the dialog on screen, and glides back once it has closed.

#include "BorderWorkflowModel.h"

#include <QRectF>

BorderWorkflowModel::OpenPanelRunner fileDialogOpenPanelRunner();

// How far the host window must move sideways so that the dialog on it lies inside the screen's
// visible area inset by 10 on each side; a dialog wider than that area keeps its left edge 10
// inside. 0 when it fits, when the move would be 0.5 or less, or when any rectangle is empty.
double shiftHostWindowToKeepPanelVisible(
    const QRectF& panelFrame, const QRectF& hostFrame, const QRectF& screenVisibleFrame);
