#pragma once
// When a text field's loss of focus ends its editing.

#include <Qt>

// A context menu or another window coming to the front takes the focus only for a while: the
// field is still being edited and gets the focus back, so neither ends its editing session.
inline bool isPassingFocusLoss(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}
