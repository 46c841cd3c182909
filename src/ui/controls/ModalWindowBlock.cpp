/*
 * Searches the application's top-level widgets for a visible modal window that blocks the given
 * widget's window. The reach check adds missing and hidden widgets to that answer.
 */
#include "ModalWindowBlock.h"

#include <QApplication>
#include <QWidget>

namespace ModalWindowBlock {

bool isBlockedByModalWindow(const QWidget* widget)
{
    if (!widget)
        return false;
    const QWidget* window = widget->window();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* modal : windows) {
        if (modal == window || !modal->isVisible() || !modal->isModal() || modal->isAncestorOf(window))
            continue;
        if (modal->windowModality() == Qt::ApplicationModal)
            return true;
        // The whole parent chain counts: if window A owns B and B owns the dialog, both A and B
        // are blocked.
        for (const QWidget* below = modal->parentWidget(); below; below = below->parentWidget()) {
            if (below->window() == window)
                return true;
        }
    }
    return false;
}

bool isOutOfReach(const QWidget* widget)
{
    return !widget || !widget->isVisible() || isBlockedByModalWindow(widget);
}

} // namespace ModalWindowBlock
